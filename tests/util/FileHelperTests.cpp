/*
 * Checks the file helpers of FileUtils and IOUtility on real files below a scratch folder. Most
 * tests write a small tree, call a helper and compare the folder's listing and the file contents
 * with what is expected. Much of it concerns what must survive: old content after a failed write,
 * a source that lies inside its target, a file copied onto itself.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include "FileFixtures.h"
#include "engine/base/Files.h"
#include "support/Testing.h"
#include "util/FileUtils.h"
#include "util/IOUtility.h"

using namespace XFramework;
using Engine::LogType;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The parts are joined as plain text, so a trailing slash or a \"..\" in the name reaches the
// helper unchanged; several tests depend on that.
std::string At(std::string_view name) { return Testing::ScratchFolder() + "/" + std::string(name); }

/// src holds a.txt, b.png, sub/c.txt and sub/d.png; dst holds old.txt.
class Folders : public testing::Test {
protected:
    Folders() {
        // Each file holds its own relative name, so a copy shows by its content where it came
        // from.
        for (const char* name : {"a.txt", "b.png", "sub/c.txt", "sub/d.png"})
            Engine::WriteFile(At("src/") + name, name);
        Engine::WriteFile(At("dst/old.txt"), "old");
    }
    // In the sorted order of ListFolder, where a folder comes right before what it holds.
    const std::vector<std::string> source = {"a.txt", "b.png", "sub/", "sub/c.txt", "sub/d.png"};
    const std::vector<std::string> target = {"old.txt"};
};

TEST(FileHelpers, WritesCreateTheFolderAndReplaceTheFile) {
    FileUtils::WriteText("first text", At("new/deep/t.txt"));
    FileUtils::WriteData("second", At("new/deep/t.txt"));
    EXPECT_EQ(FileUtils::ReadBytesFromFile(At("new/deep/t.txt")), "second");
    EXPECT_THAT(Testing::ListFolder(At("new")), ElementsAre("deep/", "deep/t.txt"));

    // No path, an empty path, a missing file and a folder all read as no value, and nothing is
    // logged.
    for (const std::optional<std::string>& path : {std::optional<std::string>(), {""}, {At("missing")}, {At("new")}}) {
        EXPECT_EQ(FileUtils::ReadBytesFromFile(path), std::nullopt) << path.value_or("null");
    }
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
}

// A failure must leave the target as it was, whether the target is a folder or the space runs out
// in the middle of the write. The large files are written before the limit is set, since they
// could not be made under it.
TEST_F(Folders, AFailedWriteOrCopyLeavesTheOldContentWhole) {
    Engine::WriteFile(At("big"), std::string(5000, 'n'));
    Engine::WriteFile(At("folder/inner"), "x");
    EXPECT_THROW(FileUtils::WriteData("data", At("folder")), Engine::Error);
    EXPECT_THROW(FileUtils::SafelyCopyFile(At("big"), At("folder")), Engine::Error);
    EXPECT_EQ(FileUtils::ReadBytesFromFile(At("folder/inner")), "x");
    Engine::WriteFile(At("src/sub/big"), std::string(5000, 'n'));
    {
        // 5000 bytes cannot fit into 1000, so the two file writes fail, and the folder copy fails
        // at sub/big. The limit ends with this block.
        const Testing::FileSizeLimit limit(1000);
        EXPECT_THROW(FileUtils::WriteText(std::string(5000, 'n'), At("dst/old.txt")), Engine::Error);
        EXPECT_THROW(FileUtils::SafelyCopyFile(At("big"), At("dst/old.txt")), Engine::Error);
        EXPECT_THROW(FileUtils::CopyDirectory(At("src"), At("dst"), "*", SearchOption::AllDirectories), Engine::Error);
    }
    EXPECT_EQ(FileUtils::ReadBytesFromFile(At("dst/old.txt")), "old");
    EXPECT_EQ(Testing::ListFolder(At("dst")), target);
    // No half-written helper file or folder may stay behind next to the target.
    EXPECT_THAT(Testing::ListFolder(Testing::ScratchFolder()),
                testing::Not(testing::Contains(testing::HasSubstr(".writing"))));
}

TEST(FileHelpers, SafelyCopyFileCopiesAndSkipsAMissingSource) {
    // A missing source is logged, not thrown, and no empty target appears.
    FileUtils::SafelyCopyFile(At("missing"), At("target"));
    EXPECT_THAT(Testing::TakeLog(LogType::Log), ElementsAre("找不到文件" + At("missing")));
    EXPECT_FALSE(FileUtils::ExistsFile(At("target")));

    Engine::WriteFile(At("f"), "content");
    FileUtils::SafelyCopyFile(At("f"), At("copy/f"));
    Engine::WriteFile(At("g"), "other");
    FileUtils::SafelyCopyFile(At("g"), At("copy/f"));
    EXPECT_EQ(Engine::ReadFile(At("copy/f")), "other");
    FileUtils::SafelyCopyFile(At("f"), At("f"));
    // The same file under another spelling, which a comparison of the two texts would not notice.
    // Opening it for writing first would empty the source. The folder \"copy\" exists from the
    // copy above, so the path can be resolved.
    FileUtils::SafelyCopyFile(At("f"), At("copy/../f"));
    EXPECT_EQ(Engine::ReadFile(At("f")), "content");
}

// The target is replaced, not merged: old.txt is gone after each copy. A sub-folder appears only
// when something in it matches, so \"*.txt\" at the top level gives no \"sub/\".
TEST_F(Folders, CopyDirectoryReplacesTheTargetByTheMatchingFiles) {
    const struct {
        const char* pattern;
        SearchOption option;
        std::vector<std::string> copied;
    } cases[] = {
        {"*.txt", SearchOption::TopDirectoryOnly, {"a.txt"}},
        {"*.txt", SearchOption::AllDirectories, {"a.txt", "sub/", "sub/c.txt"}},
        {"*.*", SearchOption::TopDirectoryOnly, {"a.txt", "b.png"}},
        {"?.png", SearchOption::AllDirectories, {"b.png", "sub/", "sub/d.png"}},
        {"*", SearchOption::AllDirectories, source},
    };
    for (const auto& each : cases) {
        // The round before removed this file, so it is written again to show that each copy clears
        // the target.
        Engine::WriteFile(At("dst/old.txt"), "old");
        FileUtils::CopyDirectory(At("src"), At("dst"), each.pattern, each.option);
        EXPECT_EQ(Testing::ListFolder(At("dst")), each.copied) << each.pattern;
    }
    EXPECT_EQ(Engine::ReadFile(At("dst/sub/c.txt")), "sub/c.txt");

    // When nothing matches, the old target goes and no new one is made.
    FileUtils::CopyDirectory(At("src"), At("dst"), "*.jpg", SearchOption::AllDirectories);
    EXPECT_FALSE(FileUtils::ExistsDir(At("dst")));
}

TEST_F(Folders, CopyDirectoryDestroysNothing) {
    // Three spellings of the source as its own target. A replacement by \"*.txt\" would lose the
    // two png files, so the call has to leave the folder alone.
    for (const char* same : {"src", "src/", "src/sub/.."}) {
        FileUtils::CopyDirectory(At(same), At("src"), "*.txt", SearchOption::AllDirectories);
        EXPECT_EQ(Testing::ListFolder(At("src")), source) << same;
    }

    Engine::WriteFile(At("dst/inner/x.txt"), "x");
    // The source lies inside the target, and clearing the target would delete it before or after
    // the copy; the call throws and old.txt stays.
    EXPECT_THROW(FileUtils::CopyDirectory(At("dst/inner"), At("dst"), "*", SearchOption::AllDirectories),
                 Engine::Error);
    EXPECT_THROW(FileUtils::CopyDirectory(At("missing"), At("dst"), "*", SearchOption::AllDirectories), Engine::Error);
    // A source named like the target with \".writing\" added is refused as well.
    Engine::WriteFile(At("dst.writing/x.txt"), "x");
    EXPECT_THROW(FileUtils::CopyDirectory(At("dst.writing"), At("dst"), "*", SearchOption::AllDirectories),
                 Engine::Error);
    EXPECT_EQ(Testing::ListFolder(At("dst")), (std::vector<std::string>{"inner/", "inner/x.txt", "old.txt"}));

    // Into a folder of its own: the copy is not copied again.
    for (int round = 0; round < 2; ++round) {
        FileUtils::CopyDirectory(At("src"), At("src/copy"), "*", SearchOption::AllDirectories);
    }
    EXPECT_EQ(Testing::ListFolder(At("src/copy")), source);
    EXPECT_EQ(Engine::ReadFile(At("src/copy/a.txt")), "a.txt");
}

// A missing source gives false, while a taken target throws, even when it is the source itself.
// Both files keep their content then.
TEST(FileHelpers, RenameFileMovesOntoAFreeNameOnly) {
    EXPECT_FALSE(FileUtils::RenameFile(At("missing"), At("target"), true));

    Engine::WriteFile(At("one"), "1");
    Engine::WriteFile(At("two"), "2");
    EXPECT_THROW(FileUtils::RenameFile(At("one"), At("two"), true), Engine::Error);
    EXPECT_THROW(FileUtils::RenameFile(At("one"), At("one"), false), Engine::Error);
    EXPECT_EQ(Engine::ReadFile(At("one")), "1");
    EXPECT_EQ(Engine::ReadFile(At("two")), "2");

    // The origin is gone with either value of the flag. Each round moves the file there and back,
    // so the next one starts from the same state.
    for (const bool deleteOrigin : {true, false}) {
        EXPECT_TRUE(FileUtils::RenameFile(At("one"), At("moved"), deleteOrigin));
        EXPECT_FALSE(FileUtils::ExistsFile(At("one")));
        EXPECT_TRUE(FileUtils::RenameFile(At("moved"), At("one"), deleteOrigin));
    }
    EXPECT_EQ(Engine::ReadFile(At("one")), "1");
}

TEST_F(Folders, FolderAndFileHelpers) {
    // Resetting empties a folder that exists and creates one that does not.
    FileUtils::ResetDirectory(At("src"));
    FileUtils::ResetDirectory(At("fresh"));
    EXPECT_THAT(Testing::ListFolder(At("src")), IsEmpty());
    EXPECT_TRUE(FileUtils::ExistsDir(At("fresh")));

    FileUtils::MakeSureDirExist(At("made/here"));
    // Only the folders above the last name are made; \"file\" itself is not.
    FileUtils::MakeSureFileDirExists(At("other/here/file"));
    EXPECT_TRUE(FileUtils::ExistsDir(At("made/here")));
    EXPECT_TRUE(FileUtils::ExistsDir(At("other/here")));
    EXPECT_FALSE(FileUtils::ExistsFile(At("other/here")));
    EXPECT_FALSE(FileUtils::ExistsDir(At("dst/old.txt")));
    EXPECT_TRUE(FileUtils::ExistsFile(At("dst/old.txt")));

    // Without the recursive flag a folder that still holds something is not deleted. An empty one
    // goes, and a missing one is ignored.
    EXPECT_THROW(FileUtils::SafelyDeleteDir(At("dst"), false), std::exception);
    FileUtils::SafelyDeleteDir(At("made/here"), false);
    FileUtils::SafelyDeleteDir(At("dst"), true);
    FileUtils::SafelyDeleteDir(At("missing"), false);
    EXPECT_FALSE(FileUtils::ExistsDir(At("made/here")));
    EXPECT_FALSE(FileUtils::ExistsDir(At("dst")));

    Engine::WriteFile(At("f"), "x");
    Engine::WriteFile(At("g"), "x");
    FileUtils::SafelyDeleteFile(At("f"));
    FileUtils::ResetFile(At("g"));
    FileUtils::SafelyDeleteFile(At("missing"));
    // A folder passed as a file is left in place, without an exception.
    FileUtils::SafelyDeleteFile(At("fresh"));
    EXPECT_FALSE(FileUtils::ExistsFile(At("f")));
    EXPECT_FALSE(FileUtils::ExistsFile(At("g")));
    EXPECT_TRUE(FileUtils::ExistsDir(At("fresh")));
}

TEST(FileHelpers, GetFileSizeReachesBeyondTwoGibibytes) {
    EXPECT_EQ(FileUtils::GetFileSize(At("missing")), 0);
    Engine::WriteFile(At("small"), "12345");
    EXPECT_EQ(FileUtils::GetFileSize(At("small")), 5);

    // 5 GiB and 7 bytes is 5368709127; cut to 32 bits it would read 1073741831. The 5 is widened
    // before the shift because the result does not fit an int.
    constexpr int64_t Size = (int64_t{5} << 30) + 7;
    {
        const int file = open(At("sparse").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        // Growing a file this way writes no data, so a file system with sparse files spends hardly
        // any space on it.
        const bool grown = ftruncate(file, Size) == 0;
        close(file);
        struct stat status {};
        stat(At("sparse").c_str(), &status);
        // st_blocks counts units of 512 bytes. More than 1 MiB in use means that the space was
        // really taken, and the test is skipped.
        if (!grown || status.st_blocks * 512 > 1 << 20) GTEST_SKIP() << "the scratch folder has no sparse files";
    }
    EXPECT_EQ(FileUtils::GetFileSize(At("sparse")), Size);
}

TEST_F(Folders, CopyDirJoinsTheRestOfEachPathToTheTargetAndFilters) {
    // What follows the source text in each path is appended to the target text as it stands:
    // \"sub/c.txt\" after \"dst/pre-\" gives \"dst/pre-sub/c.txt\". Unlike CopyDirectory, this
    // keeps old.txt.
    IOUtility::CopyDir(At("src/"), At("dst/pre-"), "*.txt", SearchOption::AllDirectories);
    EXPECT_EQ(Testing::ListFolder(At("dst")),
              (std::vector<std::string>{"old.txt", "pre-a.txt", "pre-sub/", "pre-sub/c.txt"}));

    Engine::WriteFile(At("dst/a.txt"), "old");
    // Here neither folder ends in a slash, so the rest is \"/a.txt\" and the two still join
    // correctly. The filter returns true for a file to copy, and an existing file is overwritten.
    IOUtility::CopyDir(At("src"), At("dst"), "*", SearchOption::TopDirectoryOnly,
                       [](const std::filesystem::directory_entry& file) { return file.path().extension() != ".png"; });
    EXPECT_EQ(Engine::ReadFile(At("dst/a.txt")), "a.txt");
    EXPECT_FALSE(IOUtility::ExistFile(At("dst/b.png")));

    EXPECT_THROW(IOUtility::CopyDir(At("missing"), At("dst"), "*", SearchOption::AllDirectories), Engine::Error);
}

TEST_F(Folders, IOUtilityDeletesFilesAndFolders) {
    EXPECT_EQ(IOUtility::GetFileDir(At("src/sub/c.txt")), At("src/sub"));
    EXPECT_THROW(IOUtility::DeleteFile(At("src/sub")), Engine::Error);
    IOUtility::DeleteFile(At("src/a.txt"));
    // Deleting a file that is already gone does nothing, whereas the folder above throws.
    IOUtility::DeleteFile(At("src/a.txt"));
    IOUtility::DeleteFileSafe(At("src/b.png"));
    IOUtility::DeleteDir(At("src/sub"));
    EXPECT_THAT(Testing::ListFolder(At("src")), IsEmpty());

    // This makes the folder \"made\" but no file in it, so the listing below shows \"too/\" alone.
    IOUtility::CheckFileDir(At("made/file"));
    IOUtility::ClearDir(At("dst"));
    IOUtility::CreateDir(At("made/too"));
    EXPECT_THAT(Testing::ListFolder(At("made")), ElementsAre("too/"));
    // ListFolder throws for a missing folder, so this also shows that ClearDir keeps the folder
    // itself.
    EXPECT_THAT(Testing::ListFolder(At("dst")), IsEmpty());
}

}  // namespace
