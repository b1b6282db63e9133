#include "lua/SignatureLoader.h"

#include <filesystem>
#include <map>

#include "engine/base/Files.h"
#include "lua/ScriptKey.h"
#include "support/Testing.h"
#include "util/Encoding.h"

using LuaFramework::SignatureLoader;
using testing::HasSubstr;
using testing::ThrowsMessage;
using namespace std::literals;

namespace {

/// A VM whose one loader checks the files that the test lays out.
class SignedScripts : public testing::Test {
protected:
    SignedScripts() {
        const Engine::Ref<SignatureLoader> loader = Engine::New<SignatureLoader>(
            key.PublicKeyText(), SignatureLoader::Source([this](const std::string& name) {
                const auto found = files.find(name);
                return std::pair(skip, found == files.end() ? std::nullopt : std::optional(found->second));
            }));
        vm.AddLoader(static_cast<Engine::LuaVm::Loader>(*loader));
    }

    /// The error of requiring the module; empty when it loads.
    std::string RequireError(const std::string& name) {
        try {
            vm.Run("require('" + name + "')");
            return "";
        } catch (const Engine::ScriptError& error) {
            return error.what();
        }
    }

    Testing::ScriptKey key;
    std::map<std::string, std::string> files;
    bool skip = false;
    Engine::LuaVm vm;
};

TEST(ScriptKeys, TheBlobOfAKeyIsTheOneThatOpensslWrites) {
    for (const int bits : {1024, 2048}) {
        const Testing::ScriptKey key(bits);
        const std::string& path = key.privateKeyPath();
        const std::string written =
            Testing::Shell("openssl rsa -in " + path + " -pubout -outform 'MS PUBLICKEYBLOB' 2>/dev/null");
        EXPECT_EQ(XFramework::ToBase64(written), key.PublicKeyText()) << bits << " bits";
    }
}

TEST_F(SignedScripts, ASignedScriptRunsAndOneChangedByteStopsIt) {
    const std::string signed_ = key.Sign("answer = 42");
    files["Basic/Main"] = signed_;
    EXPECT_EQ(RequireError("Basic/Main"), "");
    EXPECT_EQ(vm.Get("answer").integer(), 42);

    const std::string changing = key.Sign("changed = true");
    for (const size_t position : {size_t{0}, size_t{77}, size_t{127}, size_t{128}, changing.size() - 1}) {
        const std::string name = "Changed/At" + std::to_string(position);
        files[name] = changing;
        files[name][position] ^= 1;
        EXPECT_THAT(RequireError(name), HasSubstr(name + " has invalid signature!"));
    }
    EXPECT_TRUE(vm.Get("changed").IsNil());

    // A file signed by another key is no better.
    files["Stranger"] = Testing::ScriptKey().Sign("changed = true");
    EXPECT_THAT(RequireError("Stranger"), HasSubstr("Stranger has invalid signature!"));
    EXPECT_TRUE(vm.Get("changed").IsNil());
}

TEST_F(SignedScripts, TheSignatureTakesTheFirst128BytesAndMayCoverAnEmptyScript) {
    const std::string empty = key.Sign("");
    ASSERT_EQ(empty.size(), 128u);
    files["Empty"] = empty;
    EXPECT_EQ(RequireError("Empty"), "");
    files["Basic/Main"] = empty.substr(0, 127);
    EXPECT_THAT(RequireError("Basic/Main"), HasSubstr("Basic/Main length less than 128!"));
    files["None"] = "";
    EXPECT_THAT(RequireError("None"), HasSubstr("None length less than 128!"));

    const SignatureLoader loader(key.PublicKeyText());
    EXPECT_EQ(loader.load_and_verify("direct", key.Sign("x = 1")), "x = 1");
    EXPECT_EQ(loader.load_and_verify("direct", std::nullopt), std::nullopt);
    EXPECT_THAT([&] { (void)loader.load_and_verify("direct", "x = 1"); },
                ThrowsMessage<Engine::Error>("direct length less than 128!"));
}

TEST_F(SignedScripts, TheSkipFlagLetsTheBytesPassUnchecked) {
    skip = true;
    files["Plain"] = "plain = 1";
    EXPECT_EQ(RequireError("Plain"), "");
    EXPECT_EQ(vm.Get("plain").integer(), 1);
}

TEST_F(SignedScripts, AModuleThatNoLoaderHasIsAnErrorAndNeverAFileFromTheDisk) {
    std::filesystem::current_path(Testing::ScratchFolder());
    for (const char* path : {"Disk.lua", "Disk/init.lua", "lua/Disk.lua"}) {
        Engine::CreateFolderOf(path);
        Engine::WriteFile(path, "disk = true");
    }
    vm.Run(R"(package.path, package.cpath = "./?.lua;./?/init.lua;./lua/?.lua", "./?.so")");
    const std::string error = RequireError("Disk");
    EXPECT_THAT(error, HasSubstr("module 'Disk' not found"));
    EXPECT_THAT(error, HasSubstr("no script 'Disk'"));
    EXPECT_TRUE(vm.Get("disk").IsNil());
}

TEST(SignatureLoaders, AKeyThatIsNoRsaPublicKeyBlobOf1024BitsIsRefused) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"not Base64!", "not Base64"},
        {XFramework::ToBase64("\x06\x02\x00\x00 a broken blob"sv), "not an RSA public-key blob"},
        {"", "not an RSA public-key blob"},
        {Testing::ScriptKey(2048).PublicKeyText(), "the script key has 2048 bits, not 1024"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT([&] { SignatureLoader loader(each.text); }, ThrowsMessage<Engine::Error>(HasSubstr(each.error)))
            << each.text;
    }
}

}  // namespace
