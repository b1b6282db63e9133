/*
 * Checks the file, cipher, Base64, MD5, text and texture helpers of FileUtils by their effects on
 * files on disk, on the log and in Lua. SetData encrypts what it stores while SetDataBytes stores
 * the bytes as they are, so stored files are compared with the cipher functions and with openssl
 * run from the shell. FileUtils has static fields, pb_ext and nightCloudTexture, which the last
 * tests change or fill. A test takes the lines already logged before it compares those of its next
 * step.
 */
#include <fmt/core.h>

#include <cstdlib>

#include "FileFixtures.h"
#include "engine/animation/Gradient.h"
#include "engine/assets/Texture.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/LuaTest.h"
#include "util/Encoding.h"
#include "util/FileUtils.h"

using namespace XFramework;
using Engine::LogType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// AES takes keys of 16, 24 or 32 bytes, and there is one constant for each length. Key16 twice
// over has a valid length too, but is not the key of the data files.
const std::string Key16 = "0123456789abcdef";
const std::string Key24 = "0123456789abcdefGHIJKLMN";
const std::string Key32(FileUtils::PrivateKey);

// Joins the strings and checks nothing, so a test can plant or inspect a file without going
// through FileUtils.
std::string InData(std::string_view name) { return Engine::Application::persistentDataPath + "/" + std::string(name); }

/// The command-line tool as a judge of the cipher that shares no code with ours.
std::string CipherOfTheTool(std::string_view input, std::string_view key, std::string_view direction) {
    // The next call overwrites both files, so the result is read into memory before returning.
    const std::string in = Testing::ScratchFolder() + "/judge.in";
    const std::string out = Testing::ScratchFolder() + "/judge.out";
    Engine::WriteFile(in, input);
    // The key length picks the variant: 16 * 8 gives aes-128-ecb and 32 * 8 gives aes-256-ecb. The
    // -K option wants hex digits. By default openssl adds the padding with -e and strips it with
    // -d, so callers pass and get bare text.
    const std::string command =
        fmt::format("openssl enc -aes-{}-ecb {} -K {} -in {} -out {}", key.size() * 8, direction, ToHex(key), in, out);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Engine::ReadFile(out);
}

TEST(DataFiles, EachGenerationReadsBackWhatWasWritten) {
    FileUtils::SetData("a/b.bytes", "x");
    // One byte of text is padded to a whole block of 16.
    EXPECT_EQ(Engine::ReadFile(InData("a/b.bytes")).size(), 16u);
    EXPECT_EQ(FileUtils::GetData("a/b.bytes"), "x");
    EXPECT_EQ(CipherOfTheTool(Engine::ReadFile(InData("a/b.bytes")), FileUtils::PrivateKey, "-d"), "x");

    // Whatever the name, SetData stores cipher bytes, and GetData takes the named file for cipher bytes.
    FileUtils::SetData("plain.txt", "héllo");
    EXPECT_EQ(Engine::ReadFile(InData("plain.txt")), FileUtils::EncryptToBytes("héllo", FileUtils::PrivateKey));
    EXPECT_EQ(FileUtils::GetData("plain.txt"), "héllo");

    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    const std::string raw("\0\x01\xFFraw", 6);
    FileUtils::SetDataBytes("save/p1.v3", raw);
    // TryProtoBytes may rewrite the name it is given, so it needs a variable; a file that is found
    // leaves the name as it was.
    std::string name = "save/p1.v3";
    EXPECT_EQ(FileUtils::TryProtoBytes(name), raw);
    EXPECT_EQ(name, "save/p1.v3");
    EXPECT_EQ(FileUtils::UnGetData("save/p1.v3"), raw);

    // With no .v3 file the result is nullopt and the name now ends in .bytes, the next older
    // format. UnGetData gives the empty string for a missing file and has no such signal.
    name = "save/p2.v3";
    EXPECT_EQ(FileUtils::TryProtoBytes(name), std::nullopt);
    EXPECT_EQ(name, "save/p2.bytes");
    EXPECT_EQ(FileUtils::UnGetData("save/p2.v3"), "");
}

TEST(DataFiles, GetDataFallsBackToTheBase64SiblingAndThenToNothing) {
    const std::string cipher = FileUtils::EncryptToBytes("old save", FileUtils::PrivateKey);
    // The oldest format is Base64 text of the same cipher bytes. A byte order mark in front and a
    // line break behind must not spoil the decoding.
    Engine::WriteFile(InData("a/b.txt"), "\xEF\xBB\xBF" + ToBase64(cipher) + "\r\n");
    // There is no a/b.bytes yet, so GetData turns to a/b.txt. When neither file exists the result
    // is empty text and not an error.
    EXPECT_EQ(FileUtils::GetData("a/b.bytes"), "old save");
    EXPECT_EQ(FileUtils::GetData("a/none.bytes"), "");

    FileUtils::SetData("a/b.bytes", "new save");
    EXPECT_THAT(Testing::TakeLog(LogType::Log), ElementsAre("Delete Old Version:" + InData("a/b.txt")));
    EXPECT_FALSE(FileUtils::ExistsFile(InData("a/b.txt")));
    EXPECT_EQ(FileUtils::GetData("a/b.bytes"), "new save");
}

TEST(DataFiles, DamagedFilesFailAndAreKept) {
    // Cipher text comes in blocks of 16, so 15 bytes fail by their length alone.
    Engine::WriteFile(InData("short.bytes"), std::string(15, 'x'));
    // The length is right here, so the wrong key shows only in the padding that comes out. Key and
    // text are fixed, which makes the outcome the same on each run.
    Engine::WriteFile(InData("foreign.bytes"), FileUtils::EncryptToBytes("secret", Key16 + Key16));
    Engine::WriteFile(InData("broken.txt"), "not base64!");
    // No broken.bytes exists; asking for it leads to broken.txt, whose content then fails as
    // Base64.
    for (const char* name : {"short.bytes", "foreign.bytes", "broken.bytes"}) {
        EXPECT_THROW(FileUtils::GetData(name), Engine::Error) << name;
    }
    EXPECT_TRUE(FileUtils::ExistsFile(InData("short.bytes")));
    EXPECT_TRUE(FileUtils::ExistsFile(InData("foreign.bytes")));
    EXPECT_TRUE(FileUtils::ExistsFile(InData("broken.txt")));
}

TEST(DataFiles, WritingDeletesTheSiblingsOfOlderFormatsOnly) {
    // The formats age from .v3 through .bytes to .txt, and a write deletes the siblings older than
    // its own. The comparison is exact, so .V3 counts as a foreign extension like .dat and deletes
    // nothing.
    const struct {
        const char* written;
        std::vector<std::string> deleted;
    } cases[] = {
        {"p.v3", {"p.bytes", "p.txt"}}, {"p.bytes", {"p.txt"}}, {"p.txt", {}}, {"p.dat", {}}, {"p.V3", {}},
    };
    for (const auto& each : cases) {
        // The round before may have deleted or replaced some of these, so the full set is laid out
        // again.
        for (const char* sibling : {"p.v3", "p.bytes", "p.txt", "p.dat", "p.V3"})
            Engine::WriteFile(InData(sibling), "old");
        // Drops earlier lines, so that the comparison below sees just those of this one write.
        Testing::TakeLog();
        FileUtils::SetDataBytes(each.written, "new");

        std::vector<std::string> lines;
        for (const std::string& sibling : each.deleted) {
            EXPECT_FALSE(FileUtils::ExistsFile(InData(sibling))) << each.written << " kept " << sibling;
            lines.push_back("Delete Old Version:" + InData(sibling));
        }
        // The order counts as well: writing p.v3 reports p.bytes before p.txt. An empty list
        // demands that nothing was logged.
        EXPECT_EQ(Testing::TakeLog(LogType::Log), lines) << each.written;
        EXPECT_EQ(Engine::ReadFile(InData(each.written)), "new");
        // The unrelated file changes only in the round that writes it. The std::string makes this
        // a comparison of text and not of pointers.
        EXPECT_EQ(Engine::ReadFile(InData("p.dat")), each.written == std::string("p.dat") ? "new" : "old");
    }
}

TEST(DataFiles, NamesThatLeaveThePersistentDataFolderAreErrors) {
    // These lie outside the data folder and show afterwards whether one of the names got through.
    Engine::WriteFile(Testing::ScratchFolder() + "/outside.bytes", "keep");
    Engine::CreateFolder(Testing::ScratchFolder() + "/outside");
    // The names "", "." and "./" mean the data folder itself; DeletePath on them would take this
    // file along.
    Engine::WriteFile(InData("keep"), "keep");
    using namespace std::string_literals;
    // The s suffix passes the length on, so "a\0b" keeps its zero byte. Backslashes have to count
    // as separators on each platform, or "..\\outside.bytes" would pass as an ordinary file name.
    for (const std::string& name : {""s, "."s, "./"s, "../outside.bytes"s, "a/../../outside.bytes"s, "/etc/hostname"s,
                                    "..\\outside.bytes"s, "../outside"s, "a\0b"s}) {
        // TryProtoBytes may change its argument, so it works on a copy and the loop's name stays
        // intact for the other calls.
        std::string changed = name;
        EXPECT_THROW(FileUtils::SetData(name, "x"), Engine::Error) << name;
        EXPECT_THROW(FileUtils::SetDataBytes(name, "x"), Engine::Error) << name;
        EXPECT_THROW(FileUtils::GetData(name), Engine::Error) << name;
        EXPECT_THROW(FileUtils::UnGetData(name), Engine::Error) << name;
        EXPECT_THROW(FileUtils::TryProtoBytes(changed), Engine::Error) << name;
        EXPECT_THROW(FileUtils::DeletePath(name), Engine::Error) << name;
    }
    EXPECT_EQ(Engine::ReadFile(Testing::ScratchFolder() + "/outside.bytes"), "keep");
    EXPECT_TRUE(FileUtils::ExistsDir(Testing::ScratchFolder() + "/outside"));
    // The refused writes must not leave even a folder behind, such as the "a" of
    // "a/../../outside.bytes".
    EXPECT_THAT(Testing::ListFolder(Engine::Application::persistentDataPath), ElementsAre("keep"));
}

TEST(DataFiles, DeletePathDeletesAFolderAndLeavesAFile) {
    Engine::WriteFile(InData("saves/one/p.v3"), "x");
    Engine::WriteFile(InData("file"), "x");
    // The result is true for a deleted folder, for a plain file that stays and for a name that
    // does not exist, so it does not tell whether anything was removed.
    EXPECT_TRUE(FileUtils::DeletePath("saves"));
    EXPECT_TRUE(FileUtils::DeletePath("file"));
    EXPECT_TRUE(FileUtils::DeletePath("missing"));
    EXPECT_FALSE(FileUtils::ExistsDir(InData("saves")));
    EXPECT_TRUE(FileUtils::ExistsFile(InData("file")));
}

TEST(DataFiles, AFailedWriteKeepsTheOldFileAndItsSiblings) {
    Engine::WriteFile(InData("p.v3"), "old save");
    Engine::WriteFile(InData("p.txt"), "older save");
    {
        // A write of 5000 bytes fails under this limit. The block ends the limit's life before the
        // files are examined.
        const Testing::FileSizeLimit limit(1000);
        EXPECT_THROW(FileUtils::SetDataBytes("p.v3", std::string(5000, 'n')), Engine::Error);
    }
    // The old content is whole and the .txt sibling is still there, so the siblings may go only
    // after the new file is in place.
    EXPECT_EQ(Engine::ReadFile(InData("p.v3")), "old save");
    EXPECT_EQ(Engine::ReadFile(InData("p.txt")), "older save");

    // A folder standing where the file should go makes the write fail in a second way, with no
    // size limit involved.
    Engine::CreateFolder(InData("q.bytes"));
    Engine::WriteFile(InData("q.txt"), "older save");
    EXPECT_THROW(FileUtils::SetData("q.bytes", "new"), Engine::Error);
    EXPECT_TRUE(FileUtils::ExistsDir(InData("q.bytes")));
    EXPECT_EQ(Engine::ReadFile(InData("q.txt")), "older save");
    // The exact listing also rules out a partial or temporary file left by the failed writes.
    EXPECT_THAT(Testing::ListFolder(Engine::Application::persistentDataPath),
                ElementsAre("p.txt", "p.v3", "q.bytes/", "q.txt"));
}

TEST(Cipher, AgreesWithTheCommandLineToolForEveryKeyLength) {
    const std::string binary("\0\x80\xFF\n\r\x1A", 6);
    for (const std::string& key : {Key16, Key24, Key32}) {
        for (const std::string& plain : {std::string(), std::string("a"), std::string(16, 'z'), binary + binary}) {
            const std::string cipher = FileUtils::EncryptToBytes(plain, key);
            // Padding is always added: 0, 1 and 12 bytes give 16, while a full block of 16 gives
            // 32.
            EXPECT_EQ(cipher.size(), 16 * (plain.size() / 16 + 1));
            EXPECT_EQ(CipherOfTheTool(cipher, key, "-d"), plain) << key.size();
            // The other direction, where the tool encrypts and our code has to read the result.
            EXPECT_EQ(FileUtils::DecryptToBytes(CipherOfTheTool(plain, key, "-e"), key), plain) << key.size();
            EXPECT_EQ(FileUtils::Decrypt(FileUtils::Encrypt(plain, key), key), plain);
            // ECB uses no initial vector, so the same text and key give the same bytes again and
            // the two results can be compared.
            EXPECT_EQ(FileUtils::Encrypt_2(plain, key), ToBase64(cipher));
        }
    }
}

TEST(Cipher, FailuresPropagateOrGiveTheEmptyText) {
    // Empty text is no failure: its one block of padding is 16 bytes, which Base64 turns into 24
    // characters.
    EXPECT_EQ(FileUtils::Encrypt("", Key32).size(), 24u);

    // Encrypt turns a bad key or a missing text into empty text and logs one error for each.
    EXPECT_EQ(FileUtils::Encrypt("text", "0123456789"), "");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("16, 24 or 32")));
    EXPECT_EQ(FileUtils::Encrypt(std::nullopt, Key32), "");
    EXPECT_THAT(Testing::TakeErrors(), testing::SizeIs(1));

    // These forms give the same empty text but log nothing, so a caller has only the result to go
    // by.
    EXPECT_EQ(FileUtils::Encrypt_2("text", "0123456789"), "");
    EXPECT_EQ(FileUtils::Encrypt_2(std::nullopt, Key32), "");
    EXPECT_EQ(FileUtils::Encrypt_Base64(std::nullopt), "");
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());

    const std::string cipher = FileUtils::EncryptToBytes("secret", Key32);
    // The byte functions throw, and so does Decrypt, although Encrypt swallows its errors.
    EXPECT_THROW(FileUtils::EncryptToBytes("text", "short"), Engine::Error);
    EXPECT_THROW(FileUtils::DecryptToBytes(cipher, Key16 + Key16), Engine::Error);
    EXPECT_THROW(FileUtils::DecryptBytes(cipher.substr(0, 15), Key32), Engine::Error);
    EXPECT_THROW(FileUtils::Decrypt(ToBase64(cipher) + "!", Key32), Engine::Error);
}

TEST(Cipher, ConvertAppliesTheDataFileKeyToExactlyTheBytesExtension) {
    const std::string buffer = "entry";
    const std::string cipher = FileUtils::EncryptToBytes(buffer, FileUtils::PrivateKey);
    EXPECT_EQ(FileUtils::ConvertToBytes(buffer, "dir/e.bytes"), cipher);
    EXPECT_EQ(FileUtils::ConvertToExplain(cipher, "dir/e.bytes"), buffer);
    // The match is case-sensitive and looks at the last extension; "bytes" without a dot has none.
    // Other names pass the buffer through unchanged.
    for (const char* name : {"e.BYTES", "e.bytes.txt", "bytes", "e.v3"}) {
        EXPECT_EQ(FileUtils::ConvertToBytes(buffer, name), buffer) << name;
        EXPECT_EQ(FileUtils::ConvertToExplain(buffer, name), buffer) << name;
    }
}

TEST(Base64, TheStandardFormsAndWhatIsNotOne) {
    // One byte left over gives two characters and "==", two bytes give three and "=". The last row
    // yields the digits 62, 63, 62, 63 and so covers both symbols of the alphabet.
    const std::pair<std::string, std::string> forms[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& [bytes, text] : forms) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FileUtils::Encrypt_Base64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    // Blanks, tabs and line breaks are skipped wherever they stand.
    EXPECT_EQ(FromBase64(" Zm9v\r\nYmE=\t"), "fooba");
    // In turn: missing padding, too little of it, a lone digit, text after the padding, a foreign
    // character, the URL alphabet's minus sign, and a digit behind a padding sign.
    for (const char* text : {"Zm9", "Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm-v", "Zg=a"}) {
        EXPECT_THROW(FromBase64(text), Engine::Error) << text;
    }
}

TEST(Md5, OfTheTailOfAFile) {
    const std::string file = Testing::ScratchFolder() + "/f";
    Engine::WriteFile(file, "hello world");
    // The count is taken from the end of the file: 1024 exceeds the 11 bytes and covers them all,
    // 5 covers "world", and 0 gives the hash of no bytes.
    EXPECT_EQ(FileUtils::GetMD5HashFromFile(file, 1024), "5eb63bbbe01eeed093cb22bb8f5acdc3");
    EXPECT_EQ(FileUtils::GetMD5HashFromFile(file, 5), "7d793037a0760186574b0282f2f435e7");
    EXPECT_EQ(FileUtils::GetMD5HashFromFile(file, 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_THAT([&] { FileUtils::GetMD5HashFromFile(file, -1); },
                testing::ThrowsMessage<Engine::Error>(testing::StartsWith("GetMD5HashFromFile() fail,error:")));

    // Longer than one read.
    std::string big;
    // The numbers written one after another do not repeat with a fixed period, so a wrong offset
    // or a buffer hashed twice would change the result.
    for (int i = 0; big.size() < 100000; ++i) big += std::to_string(i);
    Engine::WriteFile(file, big);
    const std::string command = fmt::format("tail -c 70001 {} | openssl md5 > {}.md5", file, file);
    // Stops the test on failure, since the next line needs the file that the command writes.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The tool may print a label before the hash, so only the end of the line is matched.
    EXPECT_THAT(Engine::ReadFile(file + ".md5"), HasSubstr(FileUtils::GetMD5HashFromFile(file, 70001) + "\n"));

    // A missing file gives empty text silently, while an empty file gives empty text and a logged
    // error, unlike a count of 0 on a file with content.
    EXPECT_EQ(FileUtils::GetMD5HashFromFile(Testing::ScratchFolder() + "/missing", 10), "");
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
    Engine::WriteFile(file, "");
    EXPECT_EQ(FileUtils::GetMD5HashFromFile(file, 10), "");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("文空间"));
}

TEST(TextChecks, FullWidthPunctuationAndEmoji) {
    for (const std::string mark :
         {"。", "？", "！", "，", "、", "；", "：", "“",  "”",  "‘",  "’",  "（", "）", "《", "》", "〈",
          "〉", "【", "】", "『", "』", "「", "」", "﹃", "﹄", "〔", "〕", "…",  "—",  "～", "﹏", "￥"}) {
        // The mark stands between a three-byte character and a plain letter, so the search must
        // step through UTF-8 correctly to find it.
        EXPECT_TRUE(FileUtils::CheckChineseSymbol("好" + mark + "a")) << mark;
        EXPECT_FALSE(FileUtils::CheckEmoji(mark)) << mark;
    }
    // "\xE3\x80" is the start of a mark such as "。" with its last byte cut off; it must neither
    // match nor be read past its end.
    for (const char* text : {"", "hello, world!?()", "中文名字", "\xE3\x80", "~-$"}) {
        EXPECT_FALSE(FileUtils::CheckChineseSymbol(text)) << text;
    }
    // Covers a four-byte emoji, two older three-byte symbols, a digit made into a keycap by the
    // code points behind it, and a flag built from two code points.
    for (const char* text : {"我😀", "☀", "⭐", "1\uFE0F\u20E3", "🇨🇳"}) EXPECT_TRUE(FileUtils::CheckEmoji(text)) << text;
    for (const char* text : {"", "plain", "中文名字", "\xF0\x9F"}) EXPECT_FALSE(FileUtils::CheckEmoji(text)) << text;
}

TEST(CloudNightTexture, IsMadeOnceFromTheFirstGradient) {
    const Engine::Gradient night({{0, Engine::Color{0, 0, 1, 1}}, {1, Engine::Color{1, 0, 0, 1}}});
    const Engine::Ref<Engine::Texture> texture = FileUtils::GetCloudNightTexture(night);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->size(), Engine::Vector2(256, 1));
    EXPECT_EQ(texture->wrap, Engine::TextureWrap::Clamp);
    EXPECT_EQ(texture->filter, Engine::TextureFilter::Bilinear);
    // Pixel x shows the gradient at x / 255, so both ends are hit exactly and pixel 51 stands for
    // 0.2.
    EXPECT_EQ(texture->GetPixel(0, 0), night.Evaluate(0));
    EXPECT_EQ(texture->GetPixel(255, 0), night.Evaluate(1));
    // Compared as Color32 because 51 / 255 and 0.2f need not lead to identical floats.
    EXPECT_EQ(Engine::Color32::From(texture->GetPixel(51, 0)), Engine::Color32::From(night.Evaluate(0.2f)));

    // The cached texture wins over the new argument, so a different gradient has no effect once
    // the field is filled.
    EXPECT_EQ(FileUtils::GetCloudNightTexture(Engine::Gradient()), texture);
    EXPECT_EQ(*FileUtils::nightCloudTexture, texture);
}

class FileUtilsInLua : public Testing::LuaTest {};

// In Lua the changed name of TryProtoBytes comes back as a second result, and nullopt as nil. The
// test expects pb_ext to be ".v3" and nightCloudTexture to be nil at its start.
TEST_F(FileUtilsInLua, ReachesTheDataFilesTheCipherAndTheFields) {
    Run(R"(
        local F = XFramework.FileUtils
        F.SetData("a/b.bytes", "x")
        same(F.GetData("a/b.bytes"), "x")
        local bytes, name = F.TryProtoBytes("p.v3")
        same(bytes, nil)
        same(name, "p.bytes")
        F.SetDataBytes("p.v3", "raw")
        same({F.TryProtoBytes("p.v3")}, {"raw", "p.v3"})
        same({F.ConvertToExplain("plain", "e.txt")}, {"plain", "e.txt"})
        fails("persistent-data folder", F.GetData, "../x")

        same(#F.PrivateKey, 32)
        fails("read-only", function() F.PrivateKey = "0123456789abcdef" end)
        same(F.pb_ext, ".v3")
        F.pb_ext = ".v4"
        same(F.pb_ext, ".v4")
        same(F.nightCloudTexture, nil)
        local texture = F.GetCloudNightTexture(Engine.Gradient({{0, Engine.Color(1, 1, 1, 1)}}))
        same(texture.width, 256)
        same(F.nightCloudTexture == texture, true)

        local key = "0123456789abcdef"
        same(F.Decrypt(F.Encrypt("hé", key), key), "hé")
        same(F.Encrypt_2("x", "short"), "")
        same(F.GetFileSize("nothing"), 0)
        same(XFramework.SearchOption.AllDirectories, 1)
        same({F.CheckChineseSymbol("好！"), F.CheckEmoji("😀")}, {true, true})
    )");
    // The assignment in Lua has to reach the C++ field itself and not a copy held by the script.
    EXPECT_EQ(FileUtils::pb_ext, ".v4");
}

}  // namespace
