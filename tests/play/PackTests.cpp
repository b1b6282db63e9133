/*
 * Runs the pack command on a changed copy of the sample and checks its messages, its package and
 * its update folder. The package is opened as a zip, its table maps bundle names to hashes, and
 * each hash leads to a bundle's bytes. Scripts are checked with the public key found in the same
 * package, and the manifest is loaded through the engine's own bundle loader. Refused packs are
 * also checked for leaving no output behind.
 */
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Zip.h"
#include "engine/base/Files.h"
#include "play/ContentTest.h"
#include "util/Encoding.h"

namespace {

using Engine::ContentFiles;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

using PackTest = Play::ContentTest;

/// The key that the player checks scripts with, read from its text as the player reads it.
std::shared_ptr<EVP_PKEY> PublicKey(const std::string& text) {
    const std::string blob = XFramework::FromBase64(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
    // The call moves the pointer it is given past what it has read, so it gets one of its own. For
    // bytes that are no key blob it returns null, and the caller must check the result before use.
    EVP_PKEY* key = b2i_PublicKey(&bytes, static_cast<long>(blob.size()));
    return std::shared_ptr<EVP_PKEY>(key, &EVP_PKEY_free);
}

/// The script of a signed file when its signature holds.
std::optional<std::string> Verified(const std::shared_ptr<EVP_PKEY>& key, const std::string& signedScript) {
    // A signed file is a 128-byte signature, as a 1024-bit RSA key makes it, followed by the
    // script: 228 bytes hold a script of 100. Without this check a shorter file would make the
    // size subtraction below wrap round. Exactly 128 bytes pass as an empty script, which is not
    // the same as no result.
    if (signedScript.size() < 128) return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    const auto* bytes = reinterpret_cast<const unsigned char*>(signedScript.data());
    // Only 1 means success. A signature that does not match gives 0 and other errors can give
    // negative numbers, so the results cannot be tested as booleans.
    if (EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestVerify(context.get(), bytes, 128, bytes + 128, signedScript.size() - 128) != 1)
        return std::nullopt;
    return signedScript.substr(128);
}

std::map<std::string, std::string> HashesByBundle(const std::string& table) {
    // A name listed twice is kept once, with its first hash. A row that lacks either field makes
    // the parse throw, which fails the test.
    std::map<std::string, std::string> hashes;
    const nlohmann::json document = nlohmann::json::parse(table);
    for (const nlohmann::json& row : document.at("BundleInfoList"))
        hashes.emplace(row.at("BundleName").get<std::string>(), row.at("HashCode").get<std::string>());
    return hashes;
}

// Each mistake stops the pack with one line that names its file and its place, and nothing is written.
/// The bundles of the sample's table: one a folder of its bundles, and the scripts'.
size_t TabledBundles() {
    size_t folders = 0;
    // Counts the direct subfolders of the sample itself, not of the test's copy, so a bundle that
    // a test adds to its copy is not included.
    for (const auto& entry : std::filesystem::directory_iterator(Play::SampleFolder() + "/bundles"))
        folders += entry.is_directory();
    return folders + 1;
}

TEST_F(PackTest, AMistakeIsNamedByItsFileAndPlace) {
    struct Case {
        std::string file;
        std::string content;
        std::string message;
    };
    // This JSON stops where the prefab's value belongs. Each case that uses it appends a reference
    // and then }]}]}, which closes the option, its list, the component, its list and the object.
    const std::string pool = R"({"name": "Menu", "components": [{"type": "XFramework.Service.Pools.Pool",
                                 "_PoolOptions": [{"prefab": )";
    const Case cases[] = {
        {"bundles/ui/Menu.json", R"({"name": "Menu", "components": [{"type": "Engine.Nope"}]})",
         "bundles/ui/Menu.json: components[0].type: there is no type Engine.Nope"},
        {"bundles/ui/Menu.json", R"({"name": "Menu", "children": [{"name": "A", "components":
                                    [{"type": "XFramework.Service.Pools.Pool", "nope": 1}]}]})",
         R"(bundles/ui/Menu.json: children[0].components[0].nope: XFramework.Service.Pools.Pool has no saved field "nope")"},
        {"bundles/ui/Menu.json", pool + R"({"ref": "Menu/Gone"}}]}]})",
         R"(bundles/ui/Menu.json: components[0]._PoolOptions[0].prefab: there is no object "Menu/Gone" in this file)"},
        {"bundles/ui/Menu.json", pool + R"({"asset": "Gone", "bundle": "items"}}]}]})",
         R"(bundles/ui/Menu.json: components[0]._PoolOptions[0].prefab: there is no asset "Gone")"},
        {"bundles/ui/Menu.json", pool + R"({"asset": "Coin", "bundle": "gone"}}]}]})",
         R"(bundles/ui/Menu.json: components[0]._PoolOptions[0].prefab: there is no bundle "gone")"},
        {"bundles/ui/Menu.json", pool + R"({"asset": "play", "bundle": "en"}}]}]})",
         R"(bundles/ui/Menu.json: components[0]._PoolOptions[0].prefab: "en" is a language bundle)"},
        {"scenes/First.json", R"({"roots": [{"name": "A", "components": [{"type": "Engine.Nope"}]}]})",
         "scenes/First.json: roots[0].components[0].type: there is no type Engine.Nope"},
        {"bundles/items/Coin.json", R"({"name": "Coin",)", "bundles/items/Coin.json: not valid JSON"},
        {"resources/Version.txt", "1.202.x.0", "resources/Version.txt: expected 4 numbers between dots"},
        {"scripts/Basic/Notes.txt", "notes", "scripts/Basic/Notes.txt: a Lua module is a .lua file"},
        {"stray.txt", "x", "stray.txt: a content folder holds only the folders"},
        {"bundles/Shop/Item.json", R"({"name": "Item"})", "bundles/Shop/: a bundle's name is written in lower case"},
        {"languages/EN/play.txt", "Play", "languages/EN/: a bundle's name is written in lower case"},
    };
    for (const Case& each : cases) {
        // Takes away the mistake of the case before, which could otherwise be the one that gets
        // reported.
        ResetSource();
        Write(each.file, each.content);
        const Play::Outcome outcome = Pack(Package(), {"--update", Scratch("update")});
        EXPECT_EQ(outcome.status, 1) << each.file;
        EXPECT_THAT(outcome.lines, ElementsAre(HasSubstr(each.message))) << each.file;
        EXPECT_FALSE(Engine::FileExists(Package())) << each.file;
        EXPECT_FALSE(Engine::FolderExists(Scratch("update"))) << each.file;
    }
}

TEST_F(PackTest, TheCommandRefusesWhatItCannotUse) {
    const std::string other = Scratch("other.pem");
    ASSERT_EQ(Play::Run({"openssl", "genrsa", "-out", other, "2048"}).status, 0);
    // One file serves two cases: as text that is no private key, and as a foreign file in a folder
    // named for the update. The last check shows that the refusal left it as it was.
    Engine::WriteFile(Scratch("notes/keep.txt"), "mine");
    struct Case {
        std::vector<std::string> more;
        std::string message;
    };
    const Case cases[] = {
        {{"--key", Scratch("missing.pem")}, "missing.pem"},
        {{"--key", other}, "holds no 1024-bit RSA key"},
        {{"--key", Scratch("notes/keep.txt")}, "holds no private key"},
        {{"--update", Scratch("notes")}, "holds files that are no update"},
    };
    for (const Case& each : cases) {
        std::vector<std::string> arguments{Play::PlayerProgram(), "pack", Source(), "--out", Package()};
        // The test's own key is added only where the case brings none, so that each command line
        // has a single --key.
        if (each.more.front() != "--key") arguments.insert(arguments.end(), {"--key", Key()});
        arguments.insert(arguments.end(), each.more.begin(), each.more.end());
        const Play::Outcome outcome = Play::Run(arguments);
        EXPECT_NE(outcome.status, 0) << each.message;
        EXPECT_THAT(outcome.lines, ElementsAre(HasSubstr(each.message)));
    }
    EXPECT_FALSE(Engine::FileExists(Package()));
    EXPECT_EQ(Engine::ReadFile(Scratch("notes/keep.txt")), "mine");
}

// The package holds what the player reads: the versions, the key, the table, and every bundle of the table under
// the MD5 of its bytes, with the scripts signed by the key.
TEST_F(PackTest, ThePackageHoldsSignedScriptsAndBundlesNamedByTheirHash) {
    const Play::Outcome outcome = Pack(Package());
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    const ContentFiles files = ReadPackage(Package());

    EXPECT_EQ(files.at("resources/Version.txt"), "1.202.1.0\n");
    EXPECT_TRUE(files.contains("scenes/First.json"));
    EXPECT_TRUE(files.contains("assets/Bundles/Bundles_J_1_0"));
    // The host application's Java classes are the player's to take, not the package's.
    for (const auto& [path, bytes] : files) EXPECT_EQ(path.find(".java"), std::string::npos) << path;
    const std::map<std::string, std::string> hashes = HashesByBundle(files.at("resources/InAppBundleInfoSet.txt"));
    EXPECT_THAT(hashes, SizeIs(TabledBundles()));
    for (const auto& [bundle, hash] : hashes) {
        ASSERT_TRUE(files.contains("assets/Bundles/" + hash)) << bundle;
        EXPECT_EQ(XFramework::Md5Hex(files.at("assets/Bundles/" + hash)), hash) << bundle;
    }

    const std::shared_ptr<EVP_PKEY> key = PublicKey(files.at("resources/key_ras.pub"));
    ASSERT_TRUE(key);
    // The script bundle is a zip inside the package's zip, found through its hash. In it,
    // scripts/Basic/Main.lua is named basic_main.lua.bytes, while the script under resources keeps
    // its path; both carry a signature in front.
    const ContentFiles scripts = Engine::ReadZip(files.at("assets/Bundles/" + hashes.at("luascripts")));
    // Verified gives no value when the signature fails, and that equals no file content, so this
    // checks signature and text together.
    EXPECT_EQ(Verified(key, scripts.at("basic_main.lua.bytes")),
              Engine::ReadFile(Source() + "/scripts/Basic/Main.lua"));
    EXPECT_EQ(Verified(key, files.at("resources/Lua/Basic/Log.lua")),
              Engine::ReadFile(Source() + "/resources/Lua/Basic/Log.lua"));
    std::string tampered = scripts.at("basic_main.lua.bytes");
    // The last byte belongs to the script and not to the signature before it, so this shows that
    // the signature covers the text to its end.
    tampered.back() ^= 1;
    EXPECT_EQ(Verified(key, tampered), std::nullopt);
}

// A bundle depends on the bundles that its files refer to, as the manifest bundle tells the player.
TEST_F(PackTest, TheManifestGivesEachBundleItsDependencies) {
    ASSERT_EQ(Pack(Package()).status, 0);
    const ContentFiles files = ReadPackage(Package());
    // The loader takes a path, so the manifest's bytes are written out of the package first. The
    // request is then waited for by stepping frames.
    Engine::WriteFile(Scratch("manifest"), files.at("assets/Bundles/Bundles_J_1_0"));
    const auto request = Engine::AssetBundle::LoadFromFileAsync(Scratch("manifest"));
    ASSERT_TRUE(Testing::StepUntil([&] { return request->isDone(); }));
    ASSERT_TRUE(request->assetBundle()) << request->error();
    const auto manifest = request->assetBundle()->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // The order is part of the check: names are sorted. The language bundle en is not among them,
    // as it comes only with an update.
    EXPECT_THAT(manifest->GetAllAssetBundles(),
                ElementsAre("items", "luascripts", "textassets", "town", "townday", "townnight", "ui"));
    EXPECT_THAT(manifest->GetDirectDependencies("ui"), ElementsAre("items"));
    EXPECT_THAT(manifest->GetDirectDependencies("townnight"), ElementsAre("town"));
    EXPECT_THAT(manifest->GetDirectDependencies("items"), testing::IsEmpty());
    EXPECT_THAT(manifest->GetDirectDependencies("town"), testing::IsEmpty());
}

// The same content gives the same bytes; the update is laid out as the downloaded-bundle folder, with the language
// bundles, which only an update brings.
TEST_F(PackTest, TheSameContentGivesTheSameBytesAndAnUpdateAsTheDownloadedFolder) {
    // The two packs differ only in where they write. Anything that changed from run to run, such
    // as the order of entries, or that took in the output path, would break the comparisons below.
    ASSERT_EQ(Pack(Scratch("one.zip"), {"--update", Scratch("one")}).status, 0);
    ASSERT_EQ(Pack(Scratch("two.zip"), {"--update", Scratch("two")}).status, 0);
    EXPECT_EQ(Engine::ReadFile(Scratch("one.zip")), Engine::ReadFile(Scratch("two.zip")));
    const ContentFiles update = ReadFolder(Scratch("one"));
    EXPECT_EQ(update, ReadFolder(Scratch("two")));

    const ContentFiles package = ReadPackage(Scratch("one.zip"));
    EXPECT_EQ(update.at("Version.txt"), "1.202.1.0\n");
    EXPECT_EQ(update.at("BundleInfoSet.txt"), package.at("resources/InAppBundleInfoSet.txt"));
    EXPECT_EQ(update.at("Bundles_J_1_0"), package.at("assets/Bundles/Bundles_J_1_0"));
    // The same bundle lies under its bare hash in the update and below assets/Bundles/ in the
    // package.
    for (const auto& [bundle, hash] : HashesByBundle(update.at("BundleInfoSet.txt")))
        EXPECT_EQ(update.at(hash), package.at("assets/Bundles/" + hash)) << bundle;
    EXPECT_TRUE(Engine::ReadZip(update.at("Bundles_en/en")).contains("play.txt"));
    // Beside the bundles: the version, the table, the manifest and the language bundle.
    EXPECT_THAT(update, SizeIs(TabledBundles() + 4));

    // A newer update takes the place of the one before.
    Write("resources/Version.txt", "1.202.1.1\n");
    // This folder already holds an update, so it is accepted, unlike the folder with a foreign
    // file in the test above. The old manifest has another name and would not be overwritten, so
    // its absence shows that the old files are removed.
    ASSERT_EQ(Pack(Scratch("one.zip"), {"--update", Scratch("one")}).status, 0);
    EXPECT_EQ(Engine::ReadFile(Scratch("one/Version.txt")), "1.202.1.1\n");
    EXPECT_TRUE(Engine::FileExists(Scratch("one/Bundles_J_1_1")));
    EXPECT_FALSE(Engine::FileExists(Scratch("one/Bundles_J_1_0")));
}

}  // namespace
