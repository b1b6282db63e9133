#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>

#include "FileFixtures.h"
#include "engine/assets/Zip.h"
#include "engine/base/Files.h"
#include "support/LuaTest.h"
#include "util/FileUtils.h"
#include "util/ZipUtility.h"

using namespace XFramework;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace {

std::string Scratch(std::string_view name) { return Testing::ScratchFolder() + "/" + std::string(name); }

/// Runs a shell command in the scratch folder.
void Shell(const std::string& command) {
    const std::string line = fmt::format("cd '{}' && {}", Testing::ScratchFolder(), command);
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

std::string Enciphered(std::string_view plain) { return FileUtils::EncryptToBytes(plain, FileUtils::PrivateKey); }

void WriteTree(const std::string& root) {
    Engine::CreateFolder(root + "/a");
    Engine::WriteFile(root + "/a/x.txt", "hello");
    Engine::WriteFile(root + "/b/y.bytes", "plain data");
}

int CountedUnZip(const std::string& zip, const std::string& target) {
    int calls = 0;
    ZipUtility::UnZip(zip, target, [&] { ++calls; });
    return calls;
}

std::vector<std::string> Names(const std::string& zip, int codePage = 850) {
    const Engine::ZipReader reader(zip, codePage);
    std::vector<std::string> names;
    for (const Engine::ZipEntry& entry : reader.entries()) names.push_back(entry.name);
    return names;
}

/// A stored entry's data starts after its local header, whose name and extra field have given lengths.
size_t DataOffset(const std::string& archive) {
    const auto u16 = [&](size_t at) {
        return static_cast<uint8_t>(archive[at]) | static_cast<uint8_t>(archive[at + 1]) << 8;
    };
    return 30 + u16(26) + u16(28);
}

TEST(ZipUtility, ArchivesOfTheCommandLineToolUnpackFlatOrWithTheirFolders) {
    WriteTree(Scratch("tree"));
    // The second archive is written to a pipe, so its sizes stand only after the data and in the directory.
    Shell("cd tree && zip -q -r ../t.zip a b/y.bytes && zip -q - a/x.txt a b/y.bytes | cat > ../streamed.zip");
    EXPECT_THAT(Names(Scratch("t.zip")), ElementsAre("a/", "a/x.txt", "b/y.bytes"));

    for (const char* zip : {"t.zip", "streamed.zip"}) {
        SCOPED_TRACE(zip);
        EXPECT_EQ(ZipUtility::GetZipFileCount(Scratch(zip)), 3);
        const std::string flat = Scratch(std::string(zip) + ".flat");
        EXPECT_EQ(CountedUnZip(Scratch(zip), flat), 3);
        EXPECT_THAT(Testing::ListFolder(flat), ElementsAre("x.txt", "y.bytes"));
        EXPECT_EQ(Engine::ReadFile(flat + "/y.bytes"), "plain data");

        const std::string kept = Scratch(std::string(zip) + ".kept");
        std::vector<std::string> heard;
        ZipUtility::UnZipDir(Scratch(zip), kept, [&](std::string result) { heard.push_back(result); });
        EXPECT_THAT(heard, ElementsAre("success"));
        EXPECT_THAT(Testing::ListFolder(kept), ElementsAre("a/", "a/x.txt", "b/", "b/y.bytes"));
        EXPECT_EQ(Engine::ReadFile(kept + "/a/x.txt"), "hello");
        EXPECT_EQ(Engine::ReadFile(kept + "/b/y.bytes"), Enciphered("plain data"));
    }
    EXPECT_THAT(Testing::TakeLog(), testing::Contains(HasSubstr("zipPath===>")));
}

TEST(ZipUtility, PackedTreesUnpackWithTheCommandLineToolAndComeBackEnciphered) {
    const std::string device = Scratch("device");
    Engine::WriteFile(device + "/save/p1.bytes", Enciphered("progress"));
    Engine::WriteFile(device + "/save/p2.txt", "notes");
    Engine::WriteFile(device + "/top.json", "{}");
    Engine::CreateFolder(device + "/empty");

    std::vector<std::string> heard;
    const auto note = [&](std::string path) { heard.push_back(path); };
    ZipUtility::CreateZip(device, Scratch("all.zip"), std::nullopt, note);
    ZipUtility::CreateZip(device + "/", Scratch("slash.zip"), std::vector<std::string>{}, note);
    ZipUtility::CreateZip(device, Scratch("filtered.zip"), std::vector<std::string>{"p1", "top.json"}, note);
    EXPECT_THAT(heard, ElementsAre(Scratch("all.zip"), Scratch("slash.zip"), Scratch("filtered.zip")));

    EXPECT_THAT(Names(Scratch("all.zip")), UnorderedElementsAre("save/p1.bytes", "save/p2.txt", "top.json"));
    EXPECT_EQ(Names(Scratch("slash.zip")), Names(Scratch("all.zip")));
    // Only the name without its extension is compared.
    EXPECT_THAT(Names(Scratch("filtered.zip")), UnorderedElementsAre("save/p2.txt", "top.json"));

    Shell("unzip -q all.zip -d judged && unzip -tq all.zip > /dev/null");
    EXPECT_EQ(Engine::ReadFile(Scratch("judged/save/p1.bytes")), "progress");
    EXPECT_EQ(Engine::ReadFile(Scratch("judged/top.json")), "{}");

    ZipUtility::UnZipDir(Scratch("all.zip"), Scratch("restored"), nullptr);
    EXPECT_EQ(Engine::ReadFile(Scratch("restored/save/p1.bytes")), Engine::ReadFile(device + "/save/p1.bytes"));
    EXPECT_EQ(Engine::ReadFile(Scratch("restored/save/p2.txt")), "notes");

    // An empty folder gives an archive without entries, which the tool reads as such.
    ZipUtility::CreateZip(device + "/empty", Scratch("none.zip"), std::nullopt, nullptr);
    EXPECT_EQ(ZipUtility::GetZipFileCount(Scratch("none.zip")), 0);
    Shell("unzip -l none.zip 2>&1 | grep -q 'zipfile is empty'");
}

TEST(ZipUtility, AnArchiveWrittenIntoTheFolderThatItPacksLeavesItselfOut) {
    const std::string device = Scratch("device");
    Engine::WriteFile(device + "/a.txt", "a");
    ZipUtility::CreateZip(device, device + "/backup.zip", std::nullopt, nullptr);
    ZipUtility::CreateZip(device, device + "/backup.zip", std::nullopt, nullptr);
    EXPECT_THAT(Names(device + "/backup.zip"), ElementsAre("a.txt"));
}

TEST(ZipUtility, NamesAreReadAndWrittenInTheCodePageUnlessMarkedAsUtf8) {
    const std::string zip = Scratch("names.zip");
    auto writer = Engine::New<Engine::ZipWriter>(zip, 936);
    writer->Add("中文.txt", "gbk");
    // The code page cannot spell this one, so it goes in UTF-8.
    writer->Add("ÿ€.txt", "utf-8");
    writer->Finish();
    EXPECT_THAT(Names(zip, 936), ElementsAre("中文.txt", "ÿ€.txt"));
    EXPECT_THAT(Names(zip, 850), ElementsAre(testing::Ne("中文.txt"), "ÿ€.txt"));

    ZipUtility::code = 936;
    EXPECT_EQ(CountedUnZip(zip, Scratch("out")), 2);
    EXPECT_THAT(Testing::ListFolder(Scratch("out")), UnorderedElementsAre("中文.txt", "ÿ€.txt"));
    ZipUtility::code = 1;
    EXPECT_THROW(ZipUtility::GetZipFileCount(zip), Engine::Error);
}

TEST(ZipUtility, NoNameWritesOutsideTheTargetFolder) {
    const std::string zip = Scratch("evil.zip");
    const std::string target = Scratch("deep/target");
    Engine::CreateFolder(target);
    auto make = [&](const std::string& name) {
        auto writer = Engine::New<Engine::ZipWriter>(zip, 850);
        writer->Add(name, "evil");
        writer->Finish();
    };
    // Flat extraction keeps the last part of a name and so stays inside, except for names that end in a step out.
    for (const char* name : {"../../evil.txt", "/tmp/evil.txt"}) {
        make(name);
        EXPECT_EQ(CountedUnZip(zip, target), 1) << name;
        EXPECT_EQ(Engine::ReadFile(target + "/evil.txt"), "evil");
        std::filesystem::remove(target + "/evil.txt");
    }
    for (const char* name : {"a/..", "..", "a\\..\\..\\evil.txt"}) {
        make(name);
        EXPECT_THROW(CountedUnZip(zip, target), Engine::Error) << name;
    }
    for (const char* name : {"../../evil.txt", "/tmp/evil.txt", "a/../../evil.txt", "a\\..\\..\\evil.txt"}) {
        make(name);
        std::vector<std::string> heard;
        ZipUtility::UnZipDir(zip, target, [&](std::string result) { heard.push_back(result); });
        EXPECT_THAT(heard, ElementsAre("fail")) << name;
        EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("unzip error: the entry")));
    }
    EXPECT_THAT(Testing::ListFolder(Scratch("deep")), ElementsAre("target/"));
}

TEST(ZipUtility, DamagedDataFailsTheExtractionAndKeepsTheFileThatItWouldReplace) {
    // Small entries are checked in memory, large ones in a draft beside the target.
    for (const size_t size : {size_t{16}, size_t{3} << 20}) {
        SCOPED_TRACE(size);
        Engine::WriteFile(Scratch("x.txt"), std::string(size, 'o'));
        Shell("rm -f stored.zip && zip -q -0 stored.zip x.txt");
        Engine::WriteFile(Scratch("x.txt"), "newer");
        std::string damaged = Engine::ReadFile(Scratch("stored.zip"));
        damaged[DataOffset(damaged) + size - 3] ^= 0x20;
        Engine::WriteFile(Scratch("damaged.zip"), damaged);

        EXPECT_THROW(CountedUnZip(Scratch("damaged.zip"), Testing::ScratchFolder()), Engine::Error);
        EXPECT_EQ(Engine::ReadFile(Scratch("x.txt")), "newer");

        std::vector<std::string> heard;
        ZipUtility::UnZipDir(Scratch("damaged.zip"), Scratch("kept"),
                             [&](std::string result) { heard.push_back(result); });
        EXPECT_THAT(heard, ElementsAre("fail"));
        EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("unzip error")));
        EXPECT_THAT(Testing::ListFolder(Testing::ScratchFolder()),
                    UnorderedElementsAre("data/", "damaged.zip", "kept/", "stored.zip", "x.txt"));
    }
    EXPECT_EQ(CountedUnZip(Scratch("stored.zip"), Testing::ScratchFolder()), 1);
    EXPECT_EQ(Engine::ReadFile(Scratch("x.txt")), std::string(size_t{3} << 20, 'o'));
}

TEST(ZipUtility, ADeclaredSizeThatTheDataDoesNotFillIsAnError) {
    Engine::WriteFile(Scratch("x.txt"), std::string(1000, 'x'));
    Shell("zip -q big.zip x.txt");
    std::string archive = Engine::ReadFile(Scratch("big.zip"));
    // The uncompressed size, in the local header and in the directory: almost 4 GB.
    const size_t directory = archive.rfind("PK\1\2");
    for (const size_t at : {size_t{22}, directory + 24}) archive.replace(at, 4, "\x00\xff\xff\xf0", 4);
    Engine::WriteFile(Scratch("big.zip"), archive);

    EXPECT_THROW(CountedUnZip(Scratch("big.zip"), Scratch("out")), Engine::Error);
    EXPECT_FALSE(Engine::FileExists(Scratch("out/x.txt")));
    ZipUtility::UnZipDir(Scratch("big.zip"), Scratch("kept"), nullptr);
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("does not match its size")));
}

TEST(ZipUtility, MissingAndBrokenArchives) {
    EXPECT_THROW(ZipUtility::GetZipFileCount(Scratch("missing.zip")), Engine::Error);
    EXPECT_THROW(CountedUnZip(Scratch("missing.zip"), Scratch("out")), Engine::Error);
    EXPECT_THROW(ZipUtility::CreateZip(Scratch("nothing"), Scratch("a.zip"), std::nullopt, nullptr), Engine::Error);

    // The callback hears of a missing archive before the log does.
    std::vector<std::string> heard;
    ZipUtility::UnZipDir(Scratch("missing.zip"), Scratch("out"), [&](std::string result) {
        heard.push_back(result + " " + std::to_string(Testing::TakeErrors().size()));
    });
    EXPECT_THAT(heard, ElementsAre("fail 0"));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("没有此文件路径：" + Scratch("missing.zip")));

    Engine::WriteFile(Scratch("junk.zip"), "not an archive at all");
    EXPECT_THROW(ZipUtility::GetZipFileCount(Scratch("junk.zip")), Engine::Error);
    EXPECT_THROW(ZipUtility::UnZipDir(Scratch("junk.zip"), Scratch("out"), nullptr), Engine::Error);
}

class ZipUtilityInLua : public Testing::LuaTest {};

TEST_F(ZipUtilityInLua, ReachesEveryOperationAndTheCodePage) {
    WriteTree(Scratch("tree"));
    Engine::WriteFile(Scratch("tree/b/y.bytes"), Enciphered("plain data"));
    Set("root", Testing::ScratchFolder());
    Run(R"(
        local Z = XFramework.ZipUtility
        same(Z.code, 850)
        Z.code = 936
        same(Z.code, 936)
        local heard = {}
        Z.CreateZip(root .. "/tree", root .. "/t.zip", {"nothing"}, function(path) heard[#heard + 1] = path end)
        same(heard, {root .. "/t.zip"})
        same(Z.GetZipFileCount(root .. "/t.zip"), 2)
        local calls = 0
        Z.UnZip(root .. "/t.zip", root .. "/flat", function() calls = calls + 1 end)
        same(calls, 2)
        Z.UnZipDir(root .. "/t.zip", root .. "/kept", function(result) heard[#heard + 1] = result end)
        same(heard[2], "success")

        local writer = Engine.ZipWriter(root .. "/part.zip", 850)
        Z.CreateZipFiles(root .. "/tree/a", writer, #root + 1, nil)
        writer:Finish()
        same(Z.GetZipFileCount(root .. "/part.zip"), 1)
        fails("missing.zip", Z.GetZipFileCount, root .. "/missing.zip")
    )");
    EXPECT_EQ(Engine::ReadFile(Scratch("flat/x.txt")), "hello");
    EXPECT_THAT(Names(Scratch("part.zip")), ElementsAre("tree/a/x.txt"));
}

}  // namespace
