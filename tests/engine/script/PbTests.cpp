/*
 * Tests the pb module against protoc itself: the same message is encoded by both, and the bytes
 * must agree. For each test the fixture writes the schemas to the scratch folder, has protoc turn
 * them into a descriptor set and a reference message, and gives both to Lua before loading the
 * module. The tests then cover defaults, proto2 rules, error messages, nesting depth and repeated
 * loading. They need protoc on the PATH, and the helpers report a failure that their callers have
 * to check for.
 */
#include <unistd.h>

#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/script/Modules.h"
#include "support/LuaTest.h"

namespace {

/// The schema of the tests, and the proto2 file that it imports. Both are named on protoc's command line.
std::string Schema() { return Engine::ReadFile(XF_PB_SCHEMAS "/demo.proto"); }
std::string Legacy() { return Engine::ReadFile(XF_PB_SCHEMAS "/legacy.proto"); }

/// The same message twice: as protoc's text format, and as the table that a script writes for it.
constexpr std::string_view SampleText = R"(
    i32: -2147483648  i64: -9223372036854775808  u32: 4294967295  u64: 18446744073709551615
    s64: -9223372036854775808  f32: 4294967295  f64: 18446744073709551615  sf64: -9223372036854775808
    ratio: 0.5  exact: 0.1  flag: true  name: "\303\251\346\274\242"  data: "\000\377"  mood: LOUD
    at { x: -1 y: 9223372036854775807 }
    path { x: 1 }  path { x: 2 y: 3 }
    ids: [1, -1, 9007199254740993]
    places { key: "a" value { x: 1 } }  places { key: "b" value { y: 2 } }
    labels { key: -5 value: "minus" }  labels { key: 7 value: "seven" }
    moods: [LOUD, CALM]
    count: 7
    weights: [1.5, -0.25]
)";
// Lua integers are signed, so the largest unsigned 64-bit value is written as -1, which has the
// same 64 bits. Enum values appear both by name and by number, as the encoder takes either.
constexpr std::string_view SampleTable = R"(
    sample = {
        i32 = -2147483648, i64 = math.mininteger, u32 = 4294967295, u64 = -1,
        s64 = math.mininteger, f32 = 4294967295, f64 = -1, sf64 = math.mininteger,
        ratio = 0.5, exact = 0.1, flag = true, name = "é漢", data = "\0\255", mood = "LOUD",
        at = {x = -1, y = math.maxinteger},
        path = {{x = 1}, {x = 2, y = 3}},
        ids = {1, -1, (1 << 53) + 1},
        places = {a = {x = 1}, b = {y = 2}},
        labels = {[-5] = "minus", [7] = "seven"},
        moods = {"LOUD", 0},
        count = 7,
        weights = {1.5, -0.25},
    }
)";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

/// Runs protoc from the PATH with the proto folder as its import path.
void Protoc(const std::string& arguments) {
    std::string protoc;
    for (const std::string_view folder : Engine::Split(std::getenv("PATH") ? std::getenv("PATH") : "", ':')) {
        const std::string candidate = std::string(folder) + "/protoc";
        // The first match wins, as a shell would have it.
        if (protoc.empty() && access(candidate.c_str(), X_OK) == 0) protoc = candidate;
    }
    // A failed ASSERT leaves this function but not its caller, so callers have to look at
    // HasFatalFailure before they use what protoc should have written.
    ASSERT_FALSE(protoc.empty()) << "protoc is not on the PATH; it comes with the package protobuf-compiler";
    const std::string command = protoc + " -I" + Quoted(Testing::ScratchFolder()) + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string InScratch(const std::string& name) { return Testing::ScratchFolder() + "/" + name; }

/// Writes the .proto files and gives their descriptor set, as `protoc -o` writes it.
std::string DescriptorSet(std::string_view source) {
    Engine::WriteFile(InScratch("demo.proto"), source);
    Engine::WriteFile(InScratch("legacy.proto"), Legacy());
    // Both files are named because protoc leaves imported files out of the set unless they are
    // asked for.
    Protoc("-o" + Quoted(InScratch("demo.pb")) + " " + Quoted(InScratch("demo.proto")) + " " +
           Quoted(InScratch("legacy.proto")));
    // Gives an empty string if protoc wrote nothing, so that the failure already recorded is the
    // one reported.
    return Engine::FileExists(InScratch("demo.pb")) ? Engine::ReadFile(InScratch("demo.pb")) : "";
}

std::string Hex(std::string_view bytes) {
    std::string hex;
    // Taken as unsigned, so that a byte such as 0xff prints as "ff" and not as a negative number.
    for (const unsigned char byte : bytes) hex += fmt::format("{:02x} ", byte);
    return hex;
}

class LuaPb : public Testing::LuaTest {
protected:
    // This work is done here and not in the constructor because ASSERT needs a function that
    // returns void. The order matters: encoding the sample needs the demo.proto that DescriptorSet
    // wrote, and pb can be required only once it has been added.
    void SetUp() override {
        Set("descriptorSet", DescriptorSet(Schema()));
        ASSERT_FALSE(HasFatalFailure());
        Engine::WriteFile(InScratch("sample.txt"), SampleText);
        Protoc("--encode=demo.Sample " + Quoted(InScratch("demo.proto")) + " < " + Quoted(InScratch("sample.txt")) +
               " > " + Quoted(InScratch("sample.bin")));
        ASSERT_FALSE(HasFatalFailure());
        Set("judged", Engine::ReadFile(InScratch("sample.bin")));

        lua.AddModule("pb", &Engine::OpenPb);
        Run("pb = require('pb'); assert(pb.load(descriptorSet))");
        Run(SampleTable);
    }
};

TEST_F(LuaPb, EncodesAsProtocDoesAndReadsWhatProtocWrote) {
    // Compared as hex so that a difference can be read. Lua tables have no set order, so the
    // encoder must order fields and map entries as protoc does.
    EXPECT_EQ(Hex(Eval<std::string>("pb.encode('demo.Sample', sample)")), Hex(Eval<std::string>("judged")));
    // The sample leaves out some zero fields and gives one enum value as a number. Decoding fills
    // in the zeros and gives names, so the table is brought into that form first, after its
    // original form has been encoded above.
    Run(R"(
        sample.moods[2], sample.path[1].y, sample.places.a.y, sample.places.b.x = "CALM", 0, 0, 0
        local decoded = pb.decode("demo.Sample", judged)
        same(decoded, sample)
        for _, name in ipairs {"i64", "u64", "f64", "sf64", "count"} do assert(math.type(decoded[name]) == "integer") end
        same(pb.decode(".demo.Sample", pb.encode(".demo.Sample", decoded)), sample)
    )");
}

TEST_F(LuaPb, AbsentFieldsReadAsTheirDefaults) {
    // The fields at, count, word and account are missing from the expected table: they get no
    // entry when absent, while the others get a zero, an empty text or an empty table. In "\112\5"
    // the key is 14 * 8 + 0, field 14 as a varint, with the value 5. The enum has no name for 5,
    // so the number itself comes back, and pb.enum gives nil for it. Loading the same set again
    // succeeds.
    Run(R"(
        same(pb.decode("demo.Sample", ""), {
            i32 = 0, i64 = 0, u32 = 0, u64 = 0, s64 = 0, f32 = 0, f64 = 0, sf64 = 0, ratio = 0, exact = 0,
            flag = false, name = "", data = "", mood = "CALM", path = {}, ids = {}, places = {}, labels = {}, moods = {},
            weights = {},
        })
        same(pb.decode("demo.Sample", pb.encode("demo.Sample", {word = "hi", i32 = 0})).word, "hi")
        same(pb.decode("demo.Sample", "\112\5").mood, 5)
        same({pb.enum("demo.Mood", "LOUD"), pb.enum(".demo.Mood", 4), pb.enum("demo.Mood", 5)}, {4, "LOUD"})
        same({pb.load(descriptorSet)}, {true})
    )");
}

TEST_F(LuaPb, Proto2FieldsHaveTheirDeclaredDefaultsAndClosedEnums) {
    // "\8\1" is field 1 with the value 1, which is enough since id is the one field that must be
    // present; the others take the defaults that their schema declares. An unknown enum number is
    // refused here, where demo.Mood lets one through on decoding.
    Run(R"(
        same(pb.decode("legacy.Account", "\8\1"), {id = 1, level = "HIGH", score = 42, raw = ""})
        same(pb.decode("demo.Sample", pb.encode("demo.Sample", {account = {id = -1}})).account.id, -1)
        fails("legacy.Account lacks id", pb.encode, "legacy.Account", {score = 1})
        fails("legacy.Account lacks id", pb.decode, "legacy.Account", "")
        fails("legacy.Account.level takes a value of legacy.Level, and 3 is none", pb.encode, "legacy.Account",
              {id = 1, level = 3})
        same(pb.decode("legacy.Account", pb.encode("legacy.Account", {id = 1, raw = "\255"})).raw, "\255")
    )");
    // Proto2 text that is not UTF-8 passes with a warning, and encoding and decoding it together
    // log just one.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                testing::ElementsAre(testing::HasSubstr("legacy.Account.raw")));
}

TEST_F(LuaPb, MistakesAreErrorsThatNameTheTypeAndTheField) {
    // An error names the innermost type, as demo.Point.x does for a fault inside path. 1e39 is
    // above the largest 32-bit float, about 3.4e38, and {1, nil, 3} has a gap and so is no list.
    // For the truncated input, atBytes is the key 122, the length 2, the key 8 and the value 2,
    // which is 1 in zigzag form; without its last byte, x has a key but no value. "\122\9" and
    // "\106\5abc" promise more bytes than follow.
    Run(R"(
        for _, case in ipairs {
            {"no message type 'demo.Nope'", "demo.Nope", {}},
            {"demo.Sample has no field 'nope'", "demo.Sample", {nope = 1}},
            {"demo.Sample takes field names, not a number", "demo.Sample", {1}},
            {"demo.Sample.i32 takes an integer, not a string", "demo.Sample", {i32 = "1"}},
            {"demo.Sample.i32 takes an integer, not 1.5", "demo.Sample", {i32 = 1.5}},
            {"2147483648 is out of the range of demo.Sample.i32", "demo.Sample", {i32 = 1 << 31}},
            {"-1 is out of the range of demo.Sample.u32", "demo.Sample", {u32 = -1}},
            {"out of the range of demo.Sample.ratio", "demo.Sample", {ratio = 1e39}},
            {"demo.Sample.flag takes a boolean, not a number", "demo.Sample", {flag = 1}},
            {"demo.Sample.name takes UTF-8 text", "demo.Sample", {name = "\255"}},
            {"demo.Sample.data takes a string, not a table", "demo.Sample", {data = {}}},
            {"demo.Point.x takes an integer, not a string", "demo.Sample", {path = {{x = 1}, {x = "2"}}}},
            {"demo.Sample.path takes a list", "demo.Sample", {path = {x = 1}}},
            {"demo.Sample.ids takes a list", "demo.Sample", {ids = {1, nil, 3}}},
            {"demo.Sample.at takes a table, not a number", "demo.Sample", {at = 1}},
            {"demo.Sample.PlacesEntry.key takes a string, not a number", "demo.Sample", {places = {{x = 1}}}},
            {"demo.Sample.mood takes a value of demo.Mood, and 'SAD' is none", "demo.Sample", {mood = "SAD"}},
            {"demo.Sample.moods takes an enum name or number, not a boolean", "demo.Sample", {moods = {true}}},
        } do
            fails(case[1], pb.encode, case[2], case[3])
        end

        local atBytes = pb.encode("demo.Sample", {at = {x = 1}})
        for _, case in ipairs {
            {"no message type 'demo.Nope'", "demo.Nope", ""},
            {"the bytes of demo.Sample do not decode", "demo.Sample", "\255"},
            {"the bytes of demo.Point do not decode at field x", "demo.Sample", atBytes:sub(1, -2)},
            {"the bytes of demo.Sample do not decode at field at", "demo.Sample", atBytes .. "\122\9"},
            {"the bytes of demo.Sample do not decode at field data", "demo.Sample", "\106\5abc"},
            {"demo.Sample.name holds text that is not UTF-8", "demo.Sample", "\98\1\255"},
        } do
            fails(case[1], pb.decode, case[2], case[3])
        end
        fails("no enum type 'demo.Point'", pb.enum, "demo.Point", 1)
        fails("takes a name or an integer of demo.Mood, not a table", pb.enum, "demo.Mood", {})
    )");
}

TEST_F(LuaPb, NestingIsBoundedTheSameWayBothWays) {
    // chain(n) hangs n nodes below the root, and 100 is the last depth allowed. The encoder
    // refuses to write anything deeper, so the test wraps the deepest message by hand: key 10 is
    // field 1 with a length, followed by that length as a varint, seven bits per byte from the
    // lowest, with 0x80 marking that more follow. A length of 236 becomes the bytes 236 and 1.
    Run(R"(
        local function chain(depth)
            local node = {}
            for _ = 1, depth do node = {next = node} end
            return node
        end
        local deepest = pb.encode("demo.Node", chain(100))
        assert(pb.decode("demo.Node", deepest))
        fails("demo.Node nests deeper than 100", pb.encode, "demo.Node", chain(101))
        local loop = {}
        loop.next = loop
        fails("demo.Node nests deeper than 100", pb.encode, "demo.Node", loop)

        local length, varint = #deepest, ""
        repeat
            varint = varint .. string.char((length & 0x7f) | (length > 0x7f and 0x80 or 0))
            length = length >> 7
        until length == 0
        fails("demo.Node.next nests deeper than 100", pb.decode, "demo.Node", "\10" .. varint .. deepest)
    )");
}

TEST_F(LuaPb, LoadingSaysWhatItCouldNotLoad) {
    // Overwrites the schema in the scratch folder with one where x has another wire encoding. Were
    // the text to replace not found, the set would equal the loaded one, load would succeed and
    // the test would fail.
    Set("changed", DescriptorSet(Engine::ReplaceAll(Schema(), "sint32 x = 1;", "int32 x = 1;")));
    // load reports trouble through its results instead of raising an error. A file that is already
    // loaded with another content is refused, and demo.Point must still work afterwards.
    Run(R"(
        local ok, message = pb.load("\255\255")
        assert(not ok and message:find("not a descriptor set"), message)
        ok, message = pb.load(changed)
        assert(not ok and message:find("demo.proto: .*already"), message)
        same(pb.decode("demo.Point", pb.encode("demo.Point", {x = -1})).x, -1)
    )");
}

}  // namespace
