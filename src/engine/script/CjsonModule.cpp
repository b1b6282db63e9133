#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/script/Bridge.h"
#include "engine/script/Modules.h"

// JSON for scripts. Integers stay 64-bit integers both ways and a float stays a float, so ids survive a round trip.
// A table whose keys are 1..n is an array; any other table, the empty one too, is an object.
namespace Engine {
namespace {

using Json = nlohmann::json;

/// Deeper nesting is an error, in both directions, so that neither the C stack nor the Lua stack runs out.
constexpr size_t MaxDepth = 1000;

/// What JSON's null is in Lua: a light userdata that is not nil, so that it can stand in a table.
void PushNull(lua_State* state) { lua_pushlightuserdata(state, nullptr); }
bool IsNull(lua_State* state, int index) {
    return lua_islightuserdata(state, index) && lua_touserdata(state, index) == nullptr;
}

/// The message of a library exception without its bracketed code.
std::string Plain(const std::exception& error) {
    const std::string_view text = error.what();
    const size_t end = text.starts_with('[') ? text.find("] ") : std::string_view::npos;
    return std::string(end == std::string_view::npos ? text : text.substr(end + 2));
}

/// Reads a Lua value as a JSON document. Tables are read raw: their metamethods are not called.
class Encoder {
public:
    explicit Encoder(lua_State* state) : m_state(state) {}

    Json Read(int index, size_t depth = 0) {
        switch (lua_type(m_state, index)) {
            case LUA_TNIL: return nullptr;
            case LUA_TBOOLEAN: return lua_toboolean(m_state, index) != 0;
            case LUA_TNUMBER: return ReadNumber(index);
            case LUA_TSTRING: return ReadText(index);
            case LUA_TTABLE: return ReadTable(index, depth);
            case LUA_TLIGHTUSERDATA:
                if (IsNull(m_state, index)) return nullptr;
                break;
        }
        throw Error("cjson.encode: cannot encode a {}", luaL_typename(m_state, index));
    }

private:
    Json ReadNumber(int index) {
        if (lua_isinteger(m_state, index)) return static_cast<int64_t>(lua_tointeger(m_state, index));
        const double number = lua_tonumber(m_state, index);
        if (!std::isfinite(number)) throw Error("cjson.encode: cannot encode NaN or an infinite number");
        return number;
    }

    std::string ReadText(int index) {
        std::string text(TextAt(m_state, index));
        if (!IsValidUtf8(text)) throw Error("cjson.encode: a string is not valid UTF-8");
        return text;
    }

    Json ReadTable(int index, size_t depth) {
        if (depth >= MaxDepth) throw Error("cjson.encode: tables nest deeper than {} levels", MaxDepth);
        const void* table = lua_topointer(m_state, index);
        if (!m_path.insert(table).second) throw Error("cjson.encode: a table contains itself");
        Reserve(m_state, 3);
        index = lua_absindex(m_state, index);
        const size_t length = ListLength(index);
        Json result = length > 0 ? ReadArray(index, length, depth) : ReadObject(index, depth);
        m_path.erase(table);
        return result;
    }

    /// The n of a table whose keys are exactly 1..n, or 0.
    size_t ListLength(int index) {
        size_t count = 0;
        lua_Integer highest = 0;
        bool onlyPositions = true;
        for (lua_pushnil(m_state); lua_next(m_state, index); lua_pop(m_state, 1)) {
            ++count;
            if (lua_isinteger(m_state, -2) && lua_tointeger(m_state, -2) > 0)
                highest = std::max(highest, lua_tointeger(m_state, -2));
            else
                onlyPositions = false;
        }
        return onlyPositions && static_cast<size_t>(highest) == count ? count : 0;
    }

    Json ReadArray(int index, size_t length, size_t depth) {
        Json array = Json::array();
        for (size_t i = 1; i <= length; ++i) {
            lua_rawgeti(m_state, index, static_cast<lua_Integer>(i));
            array.push_back(Read(-1, depth + 1));
            lua_pop(m_state, 1);
        }
        return array;
    }

    Json ReadObject(int index, size_t depth) {
        Json object = Json::object();
        for (lua_pushnil(m_state); lua_next(m_state, index); lua_pop(m_state, 1)) {
            // Looking at a number key as text would change it under lua_next.
            std::string key;
            if (lua_isinteger(m_state, -2))
                key = std::to_string(lua_tointeger(m_state, -2));
            else if (lua_type(m_state, -2) == LUA_TSTRING)
                key = ReadText(-2);
            else
                throw Error("cjson.encode: cannot encode a table key that is a {}", KeyKind());
            object[key] = Read(-1, depth + 1);
        }
        return object;
    }

    const char* KeyKind() { return lua_type(m_state, -2) == LUA_TNUMBER ? "fraction" : luaL_typename(m_state, -2); }

    lua_State* m_state;
    /// The tables that enclose the value being read.
    std::unordered_set<const void*> m_path;
};

/// Builds Lua values straight from the parser's events. The open containers are on the Lua stack, each object with
/// the key that waits for its value above it.
class Decoder : public nlohmann::json_sax<Json> {
public:
    explicit Decoder(lua_State* state) : m_state(state) {}

    const std::string& error() const { return m_error; }

    bool null() override {
        PushNull(m_state);
        return Place();
    }
    bool boolean(bool value) override {
        lua_pushboolean(m_state, value);
        return Place();
    }
    bool number_integer(number_integer_t value) override {
        lua_pushinteger(m_state, value);
        return Place();
    }
    /// Beyond the integers Lua holds, a number is a float, as it is in Lua's own source text.
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<lua_Integer>::max()))
            lua_pushnumber(m_state, static_cast<lua_Number>(value));
        else
            lua_pushinteger(m_state, static_cast<lua_Integer>(value));
        return Place();
    }
    bool number_float(number_float_t value, const string_t&) override {
        lua_pushnumber(m_state, value);
        return Place();
    }
    bool string(string_t& value) override {
        PushText(m_state, value);
        return Place();
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& value) override {
        PushText(m_state, value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        m_error = "cjson.decode: " + Plain(error);
        return false;
    }

private:
    struct Container {
        bool array;
        lua_Integer length;
    };

    bool Open(bool array) {
        if (m_open.size() >= MaxDepth) {
            m_error = fmt::format("cjson.decode: the text nests deeper than {} levels", MaxDepth);
            return false;
        }
        Reserve(m_state, 3);
        lua_newtable(m_state);
        m_open.push_back({array, 0});
        return true;
    }

    bool Close() {
        m_open.pop_back();
        return Place();
    }

    /// Puts the value on top of the stack into the container below it. The outermost value stays on the stack.
    bool Place() {
        if (m_open.empty()) return true;
        Container& container = m_open.back();
        if (container.array)
            lua_rawseti(m_state, -2, ++container.length);
        else
            lua_rawset(m_state, -3);
        return true;
    }

    lua_State* m_state;
    std::vector<Container> m_open;
    std::string m_error;
};

/// The parser takes a NUL byte for the end of the text, and would read "[1]\0junk" as [1]. JSON has no place for one.
void RejectNul(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return;
    const size_t lineStart = text.rfind('\n', nul);
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(nul), '\n');
    const size_t column = nul - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    throw Error("cjson.decode: parse error at line {}, column {}: a NUL byte", line, column);
}

int Encode(lua_State* state) {
    luaL_checkany(state, 1);
    const Json document = Encoder(state).Read(1);
    try {
        PushText(state, document.dump());
    } catch (const Json::exception& error) {
        throw Error("cjson.encode: " + Plain(error));
    }
    return 1;
}

int Decode(lua_State* state) {
    luaL_checkstring(state, 1);
    const std::string_view text = TextAt(state, 1);
    RejectNul(text);
    Decoder decoder(state);
    if (!Json::sax_parse(text, &decoder)) throw Error(decoder.error());
    return 1;
}

}  // namespace

int OpenCjson(lua_State* state) {
    const luaL_Reg functions[] = {{"encode", &Shielded<Encode>}, {"decode", &Shielded<Decode>}, {nullptr, nullptr}};
    luaL_newlib(state, functions);
    PushNull(state);
    lua_setfield(state, -2, "null");
    return 1;
}

}  // namespace Engine
