/*
 * Tests the Tools helpers: channel lookups, MD5 digests of text and files, recursive file
 * listings, and shortcuts on scene objects. The file tests build real files and folders under the
 * scratch folder, and the channel test swaps the mounted resources to change the version text.
 * Expected digests are written out as constants instead of being computed.
 */
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/base/Files.h"
#include "engine/meta/TypeBuilder.h"
#include "support/Testing.h"
#include "util/Tools.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;
using XFramework::Tools;

namespace {

constexpr std::string_view Fox = "The quick brown fox jumps over the lazy dog";
constexpr std::string_view FoxMd5 = "9e107d9d372bb6826bd81d3542a419d6";
constexpr std::string_view EmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";

struct Marker : Engine::Component {};

class ToolsTest : public testing::Test {
public:
    // GoogleTest runs this once for a suite before its first test, and also for the FileListing
    // suite, which inherits it.
    static void SetUpTestSuite() { Engine::Register<Marker, Engine::Component>("Tests.Marker").Hidden(); }
};

// The match is on the whole text, with no trimming and no reading as a number: "202" is official,
// while "0202" and "202 " belong to neither set.
TEST_F(ToolsTest, ChannelCodesBelongToTheirSetsByExactText) {
    struct Case {
        const char* channel;
        bool overseas;
        bool official;
    };
    const Case cases[] = {
        {"200", true, false},   {"305", true, false},   {"207", true, false},  {"202", false, true},
        {"304", false, true},   {"218", false, true},   {"999", false, false}, {"", false, false},
        {"0202", false, false}, {"202 ", false, false},
    };
    for (const auto& [channel, overseas, official] : cases) {
        EXPECT_EQ(Tools::isOverseas(channel), overseas) << channel;
        EXPECT_EQ(Tools::isGuanFang(channel), official) << channel;
    }
    // The build's own channel comes from the packaged version text, "202" without one.
    EXPECT_FALSE(Tools::isOverseas());
    // The channel is the second dotted part, here 305, which is in the overseas set. The answer
    // changes after each mount, so it is not kept from the first call. A version without a second
    // part, such as "1", throws.
    Engine::Resources::Mount({{"Version.txt", "1.305.7"}});
    EXPECT_TRUE(Tools::isOverseas());
    Engine::Resources::Mount({{"Version.txt", "1"}});
    EXPECT_THROW(Tools::isOverseas(), Engine::Error);
    EXPECT_EQ(Tools::OHash.size(), 6u);
    EXPECT_EQ(Tools::GHash.size(), 8u);
}

TEST_F(ToolsTest, Md5HelpersGiveTheirOwnSlicesOfTheDigest) {
    EXPECT_EQ(Tools::Md5Sum(Fox), FoxMd5);
    EXPECT_EQ(Tools::Md5Sum(""), EmptyMd5);
    // MD5String gives the middle 16 of the 32 hex digits, from the ninth on, in upper case, while
    // Md5Sum gives the whole digest in lower case.
    EXPECT_EQ(Tools::MD5String(Fox), "372BB6826BD81D35");
    EXPECT_EQ(Tools::MD5String(""), "8F00B204E9800998");
    // Each character beyond ASCII counts as one "?", however many bytes it takes.
    EXPECT_EQ(Tools::Md5Sum("h\xC3\xA9llo \xF0\x9F\x98\x80"), Tools::Md5Sum("h?llo ?"));
    // MD5String does not turn characters beyond ASCII into "?", so here the two texts give
    // different digests.
    EXPECT_NE(Tools::MD5String("h\xC3\xA9llo"), Tools::MD5String("h?llo"));
}

TEST_F(ToolsTest, Md5FileGivesTheDigestAndTheSizeAndWrapsFailures) {
    const std::string path = Testing::ScratchFolder() + "/fox.txt";
    Engine::WriteFile(path, Fox);
    int64_t size = 0;
    EXPECT_EQ(Tools::MD5File(path, size), FoxMd5);
    EXPECT_EQ(size, static_cast<int64_t>(Fox.size()));

    // Reusing "size", which still holds 43 from the first file, shows that an empty file sets it
    // to 0 and does not leave it untouched.
    Engine::WriteFile(path, "");
    EXPECT_EQ(Tools::MD5File(path, size), EmptyMd5);
    EXPECT_EQ(size, 0);

    // The catch block checks the message as well as the type: the cause, "cannot open", must
    // follow the helper's own prefix.
    try {
        Tools::MD5File(path + ".missing", size);
        ADD_FAILURE() << "a missing file gave a digest";
    } catch (const Engine::Error& error) {
        EXPECT_THAT(error.what(), StartsWith("md5file() fail, error:cannot open"));
    }
}

class FileListing : public ToolsTest {
protected:
    FileListing() {
        // The tree holds a file beside its .meta, a name with a backslash, nested folders, and a
        // folder with nothing but .meta files.
        for (const char* file : {"a.txt", "a.txt.meta", "back\\slash.txt", "sub/b.txt", "sub/deeper/c.txt",
                                 "onlymeta/x.meta", "onlymeta/.meta"}) {
            Engine::WriteFile(root + file, "x");
        }
        Engine::CreateFolder(root + "empty");
        // The link leads from sub back to the root. A walk that followed it would list files again
        // under sub/loop, and the expected lists have none there.
        std::filesystem::create_directory_symlink(root, root + "sub/loop");
    }

    // Members are initialised before the constructor body runs, so the body can already use this
    // path. It ends in a slash, which the key for the root folder keeps.
    const std::string root = Testing::ScratchFolder() + "/tree/";
};

TEST_F(FileListing, FilesAreCollectedDepthFirstWithoutMetaFiles) {
    // The flag true empties the list first, so "stale" must be gone.
    std::vector<std::string> files{"stale"};
    Tools::RecursiveFilePath(root, files, true);
    ASSERT_EQ(files.size(), 4u);
    // A folder's own files come before those of its subfolders. The order of files within one
    // folder is left open, so the first two are compared as a set. The backslash in the name comes
    // back as a slash.
    EXPECT_THAT(std::vector(files.begin(), files.begin() + 2),
                testing::UnorderedElementsAre(root + "a.txt", root + "back/slash.txt"));
    EXPECT_THAT(std::vector(files.begin() + 2, files.end()),
                ElementsAre(root + "sub/b.txt", root + "sub/deeper/c.txt"));

    // The flag false appends: the four entries stay and the two files under sub are added again,
    // making six.
    Tools::RecursiveFilePath(root + "sub", files, false);
    EXPECT_EQ(files.size(), 6u);
}

TEST_F(FileListing, FoldersWithAnyFileGetAnEntryOnce) {
    std::map<std::string, std::vector<std::string>> folders{{"stale", {}}};
    // A folder gets an entry if it holds a file directly, even when the file is a .meta that is
    // left out of the list. So "onlymeta" appears with an empty list and "empty" does not appear.
    Tools::RecursiveDirFilePath(root, folders, true);
    EXPECT_THAT(folders,
                ElementsAre(Pair(root, testing::UnorderedElementsAre(root + "a.txt", root + "back/slash.txt")),
                            Pair(root + "onlymeta", IsEmpty()), Pair(root + "sub", ElementsAre(root + "sub/b.txt")),
                            Pair(root + "sub/deeper", ElementsAre(root + "sub/deeper/c.txt"))));

    // Without clearing, the map still has a key for sub, and meeting the same folder twice is an
    // error.
    EXPECT_THROW(Tools::RecursiveDirFilePath(root + "sub", folders, false), Engine::Error);
    std::vector<std::string> files;
    EXPECT_THROW(Tools::RecursiveFilePath(root + "missing", files, true), Engine::Error);
}

TEST_F(ToolsTest, SceneObjectHelpers) {
    Engine::SceneObject& top = Engine::SceneObject::Create("top");
    Engine::SceneObject& leaf =
        Engine::SceneObject::Create("leaf", &Engine::SceneObject::Create("mid", &top.transform()).transform());
    leaf.SetActive(false);

    // The first call adds the missing component and the second finds it, so the object ends up
    // with exactly one.
    Marker& marker = Tools::GetComponentSafe<Marker>(leaf);
    EXPECT_EQ(&Tools::GetComponentSafe<Marker>(leaf), &marker);
    EXPECT_EQ(leaf.GetComponents<Marker>().size(), 1u);

    // The path is relative to the given object and reaches the inactive leaf. A missing component,
    // a missing child and a null starting object all give null, with no error.
    EXPECT_EQ(Tools::Get<Marker>(&top, "mid/leaf"), &marker);
    EXPECT_EQ(Tools::Get<Marker>(&top, "mid"), nullptr);
    EXPECT_EQ(Tools::Get<Marker>(&top, "mid/nothing"), nullptr);
    EXPECT_EQ(Tools::Get<Marker>(nullptr, "mid/leaf"), nullptr);

    Engine::Transform& transform = leaf.transform();
    transform.SetLocalPosition({1, 2, 3});
    transform.SetLocalEulerAngles({0, 90, 0});
    transform.SetLocalScale({2, 2, 2});
    Tools::Reset(transform);
    EXPECT_EQ(transform.localPosition(), Engine::Vector3());
    EXPECT_EQ(transform.localRotation(), Engine::Quaternion());
    EXPECT_EQ(transform.localScale(), Engine::Vector3(1));
}

}  // namespace
