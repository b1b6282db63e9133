/*
 * Gives each test its own Lua VM with a few global helpers. The constructor loads the helpers
 * written in Lua, then adds those that call C++ to step frames. Test scripts go through Run, which
 * turns a script error into a test failure.
 */
#include "support/LuaTest.h"

namespace Testing {
namespace {

// A table whose metatable reads as false is opaque: it is printed with tostring and equals only
// what == accepts. Other tables are walked both ways, so {1, 2} against {1, 2, 3} fails on the
// extra key, and rawget ignores inherited keys. Level 2 blames the calling script's line, and the
// plain find keeps pattern characters literal.
constexpr std::string_view Helpers = R"(
    local function show(value)
        if type(value) ~= "table" or getmetatable(value) == false then return tostring(value) end
        local parts = {}
        for key, item in pairs(value) do parts[#parts + 1] = tostring(key) .. "=" .. show(item) end
        return "{" .. table.concat(parts, ", ") .. "}"
    end

    local function equal(a, b)
        if a == b then return true end
        if type(a) == "number" and type(b) == "number" then return math.abs(a - b) < 1e-4 end
        if type(a) ~= "table" or type(b) ~= "table" then return false end
        for key, item in pairs(a) do
            if not equal(item, rawget(b, key)) then return false end
        end
        for key in pairs(b) do
            if rawget(a, key) == nil then return false end
        end
        return getmetatable(a) ~= false
    end

    function same(actual, expected)
        if not equal(actual, expected) then error("expected " .. show(expected) .. ", got " .. show(actual), 2) end
    end

    function fails(text, f, ...)
        local ok, message = pcall(f, ...)
        if ok then error("expected an error with '" .. text .. "'", 2) end
        if not message:find(text, 1, true) then error("expected '" .. text .. "' in: " .. message, 2) end
    end
)";

}  // namespace

LuaTest::LuaTest() {
    lua.Run(Helpers, "helpers");
    using Step = Engine::Delegate<void(std::optional<int>, std::optional<double>)>;
    Set("step", Step([](std::optional<int> frames, std::optional<double> seconds) {
            StepFrames(frames.value_or(1), seconds.value_or(1.0 / 60));
        }));
    // Steps frames until the function gives true, with a little real time between them for the work of other
    // threads and processes; false after half a minute.
    using Done = Engine::Delegate<bool()>;
    Set("await", Engine::Delegate<bool(Done)>([](const Done& done) { return StepUntil(done); }));
}

// The failure does not end the test: the caller gets an empty value and its next lines still run.
// Eval does not pass through here, so its script errors are not caught.
Engine::Value LuaTest::Run(std::string_view source) {
    try {
        return lua.Run(source, "test");
    } catch (const Engine::ScriptError& error) {
        ADD_FAILURE() << error.what() << "\n" << error.trace();
        return {};
    }
}

}  // namespace Testing
