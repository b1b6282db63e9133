#pragma once

#include <lua.hpp>

#include <deque>
#include <memory>
#include <vector>

#include "engine/meta/Type.h"

// The inside of the Lua bridge. Only this folder includes it.
namespace Engine {

/// One Lua state, shared by its `LuaVm` and by everything that holds a value of it.
class Bridge : public std::enable_shared_from_this<Bridge> {
public:
    /// The methods behind one Lua function, and the type that their receiver must have.
    struct Methods {
        const Type* receiver;
        Overloads overloads;
    };

    /// A stay in the VM from C++. It leaves the stack as it found it, and keeps the state open until it ends.
    class Visit {
    public:
        explicit Visit(Bridge& bridge);
        ~Visit();
        lua_State* const state;

    private:
        std::shared_ptr<Bridge> m_bridge;
        int m_top;
    };

    static Bridge& Of(lua_State* state) { return **static_cast<Bridge**>(lua_getextraspace(state)); }

    Bridge();
    ~Bridge();

    bool isOpen() const { return m_open; }
    void Close();

    /// Lets go of a value in the registry. Safe at any moment, also inside a finalizer.
    void Unpin(int reference);
    const Methods& Keep(Methods methods) { return m_methods.emplace_back(std::move(methods)); }
    /// Where the registry holds the metatable of the type's instances; LUA_NOREF until it does.
    int& InstanceMetatable(const Type& type) {
        if (type.id() >= m_instanceMetatables.size()) m_instanceMetatables.resize(type.id() + 1, LUA_NOREF);
        return m_instanceMetatables[type.id()];
    }

    /// Runs a C function for Lua: an exception that leaves it becomes a Lua error.
    static int Shield(lua_State* state, lua_CFunction body);

private:
    void FreeIfIdle();

    lua_State* m_main;
    /// The thread that last called into C++. Callbacks run on it, so that Lua counts the C stack's true depth.
    lua_State* m_current;
    /// A thread that never runs, and so always has room on its stack.
    lua_State* m_spare;
    bool m_open = true;
    int m_visits = 0;
    std::deque<Methods> m_methods;
    // Every box is given one of these, so it is found without a look-up in Lua's tables.
    std::vector<int> m_instanceMetatables;
};

/// `Shielded<Body>` is `Body` as a function that may throw.
template <lua_CFunction Body>
int Shielded(lua_State* state) {
    return Bridge::Shield(state, Body);
}

/// Calls the function below the arguments; a Lua error is thrown as a `ScriptError` with its traceback.
void CallProtected(lua_State* state, int arguments, int results);
/// Throws the error on top of the stack, with the traceback of `failed` unless it has one.
[[noreturn]] void ThrowScriptError(lua_State* state, lua_State* failed);
/// Throws when the stack cannot grow by that much.
void Reserve(lua_State* state, int slots);

inline void PushText(lua_State* state, std::string_view text) { lua_pushlstring(state, text.data(), text.size()); }
/// The string at the index, valid while it stays there.
inline std::string_view TextAt(lua_State* state, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

}  // namespace Engine
