/*
 * Checks the cjson module from Lua: which values survive a round trip, when a table becomes an
 * array or an object, and which input is refused with what message. The fixture adds the module to
 * the VM before the script requires it. Expected texts are compared exactly, so number formats and
 * key order count as behaviour too.
 */
#include "engine/script/Modules.h"
#include "support/LuaTest.h"

namespace {

class LuaCjson : public Testing::LuaTest {
public:
    LuaCjson() {
        lua.AddModule("cjson", &Engine::OpenCjson);
        Run("cjson = require('cjson')");
    }
};

TEST_F(LuaCjson, IntegersFloatsAndNullSurviveARoundTrip) {
    // A whole float is written as "3.0" so that decoding gives a float again. On reading, a number
    // beyond 64 signed bits or with an exponent becomes a float, even if it is whole. JSON null
    // becomes cjson.null, because a nil could not be stored in a table.
    Run(R"(
        for _, n in ipairs {math.maxinteger, math.mininteger, (1 << 53) + 1, 0, -1, 3.0, 0.1, -2.5e-300, 1e300} do
            local back = cjson.decode(cjson.encode(n))
            assert(back == n and math.type(back) == math.type(n), tostring(n))
        end
        same({cjson.encode(3.0), cjson.encode(3)}, {"3.0", "3"})
        local big = cjson.decode('[9007199254740993, -9223372036854775808, 18446744073709551615, 1e2]')
        same({big[1], big[2], math.type(big[3]), math.type(big[4])}, {(1 << 53) + 1, math.mininteger, "float", "float"})

        local document = cjson.decode('{"a": null, "b": [null, true, false], "c": {}}')
        assert(document.a == cjson.null and document.b[1] == cjson.null and document.b[3] == false)
        same(cjson.encode(document), '{"a":null,"b":[null,true,false],"c":{}}')
        same({cjson.encode(nil), cjson.encode(cjson.null)}, {"null", "null"})
    )");
}

TEST_F(LuaCjson, TablesWithKeysOneToNAreArraysAndAllOthersObjects) {
    // An empty table is an object, and so is a list with a gap or with one extra named key.
    // Integer keys turn into strings and stay strings when read back. Lua iterates keys in no set
    // order, so the encoder has to order them for these texts to match.
    Run(R"(
        for _, case in ipairs {
            {{}, "{}"},
            {{1, "two", {3}}, '[1,"two",[3]]'},
            {{x = 1, [2] = "b"}, '{"2":"b","x":1}'},
            {{[1] = "a", [3] = "c"}, '{"1":"a","3":"c"}'},
            {{[-1] = 0, [0] = 0}, '{"-1":0,"0":0}'},
            {{"a", n = 1}, '{"1":"a","n":1}'},
            {{s = 'quote " slash \\ line\n nul\0 é漢😀'}, '{"s":"quote \\" slash \\\\ line\\n nul\\u0000 é漢😀"}'},
        } do
            same(cjson.encode(case[1]), case[2])
        end
        same(cjson.decode('{"1": "a", "list": [1, 2], "nested": {"k": [{}]}}'),
             {["1"] = "a", list = {1, 2}, nested = {k = {{}}}})
        same(cjson.decode(' "é漢" '), "é漢")
    )");
}

TEST_F(LuaCjson, WhatJsonCannotHoldOrReadIsAnError) {
    // nest(n) builds n tables, one inside the other, so 1000 is the last depth allowed. A table
    // that appears twice side by side is fine; only one that contains itself is an error. Columns
    // count from 1 and point at the first character that does not fit: '[1, 2' has five
    // characters, so its missing end is column 6.
    Run(R"(
        local function nest(depth)
            local t = {}
            for _ = 2, depth do t = {t} end
            return t
        end
        assert(cjson.decode(cjson.encode(nest(1000))))
        fails("deeper than 1000", cjson.encode, nest(1001))
        fails("deeper than 1000", cjson.decode, string.rep("[", 1001) .. string.rep("]", 1001))
        fails("deeper than 1000", cjson.decode, string.rep('{"a":', 100000))

        local loop = {1, {}}
        loop[2].back = loop
        local shared = {}
        assert(cjson.encode({shared, shared}) == "[{},{}]")
        for _, case in ipairs {
            {"contains itself", loop},
            {"NaN or an infinite", 0 / 0},
            {"NaN or an infinite", {x = math.huge}},
            {"NaN or an infinite", -math.huge},
            {"cannot encode a function", {print}},
            {"key that is a boolean", {[true] = 1}},
            {"key that is a fraction", {[1.5] = 1}},
            {"not valid UTF-8", "\255"},
            {"not valid UTF-8", {["\192\128"] = 1}},
            {"not valid UTF-8", "\237\160\128"},
        } do
            fails(case[1], cjson.encode, case[2])
        end

        for _, case in ipairs {
            {"line 1, column 6", '[1, 2'},
            {"line 2, column 3", '{"a":\n 1x}'},
            {"line 1, column 4", '[1]]'},
            {"column 1", ''},
            {"ill-formed UTF-8", '"\255"'},
            {"line 1, column 4: a NUL", '[1]\0junk'},
            {"line 2, column 1: a NUL", '"a"\n\0'},
        } do
            fails(case[1], cjson.decode, case[2])
        end
        fails("string expected", cjson.decode, {})
    )");
}

}  // namespace
