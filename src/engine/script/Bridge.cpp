/*
 * Carries calls and errors between C++ and Lua, and decides when the Lua state is freed. C++
 * enters through a `Visit`, and Lua calls C++ through `Shield`, which notes the calling thread for
 * visits made meanwhile. `Close` only forbids new visits; the state goes once the last running one
 * ends. An error keeps its first traceback however often it crosses between the languages.
 */
#include "engine/script/Bridge.h"

#include "engine/base/Error.h"

namespace Engine {
namespace {

constexpr std::string_view TracebackHeading = "\nstack traceback:";
constexpr int WorkingSlots = 16;

/// Replaces the error on top of the stack by its text and a traceback. An error that has already passed through
/// C++ keeps the traceback of the place where it was raised.
void AddTraceback(lua_State* state, lua_State* failed, int level) {
    if (!lua_isstring(state, -1)) lua_pushfstring(state, "an error with a %s value", luaL_typename(state, -1));
    if (TextAt(state, -1).find(TracebackHeading) == std::string_view::npos) {
        luaL_traceback(state, failed, lua_tostring(state, -1), level);
    }
}

// Runs before the failed call's stack is unwound, so the traceback still shows where the error
// arose.
int HandleError(lua_State* state) {
    if (!lua_isstring(state, 1)) luaL_callmeta(state, 1, "__tostring");
    AddTraceback(state, state, 1);
    return 1;
}

class CurrentThread {
public:
    CurrentThread(lua_State*& slot, lua_State* state) : m_slot(slot), m_former(std::exchange(slot, state)) {}
    ~CurrentThread() { m_slot = m_former; }

private:
    lua_State*& m_slot;
    lua_State* m_former;
};

lua_State* OpenThread(const Bridge& bridge, lua_State* current) {
    if (!bridge.isOpen()) throw Error("the Lua VM has been closed");
    Reserve(current, WorkingSlots);
    return current;
}

}  // namespace

// The count rises last, so a constructor that throws leaves it unchanged.
Bridge::Visit::Visit(Bridge& bridge)
    : state(OpenThread(bridge, bridge.m_current)), m_bridge(bridge.shared_from_this()), m_top(lua_gettop(state)) {
    ++bridge.m_visits;
}

Bridge::Visit::~Visit() {
    // Must come before `FreeIfIdle`, which may close the state.
    lua_settop(state, m_top);
    --m_bridge->m_visits;
    m_bridge->FreeIfIdle();
}

Bridge::Bridge() : m_main(luaL_newstate()), m_current(m_main) {
    if (!m_main) throw std::bad_alloc();
    *static_cast<Bridge**>(lua_getextraspace(m_main)) = this;
    // A new thread copies the main thread's extra space, so the pointer must be stored by now for
    // `Of` to work on it.
    m_spare = lua_newthread(m_main);
    luaL_ref(m_main, LUA_REGISTRYINDEX);
}

Bridge::~Bridge() { Close(); }

void Bridge::Close() {
    m_open = false;
    FreeIfIdle();
}

void Bridge::FreeIfIdle() {
    if (!m_open && m_visits == 0 && m_main) {
        // The pointer is cleared first, so a finalizer that leads back here cannot close the state
        // twice.
        lua_close(std::exchange(m_main, nullptr));
        // Only the closed state's functions pointed at these; a bridge that outlives it by a holder need not.
        m_methods.clear();
        m_instanceMetatables.clear();
    }
}

void Bridge::Unpin(int reference) {
    if (m_open) luaL_unref(m_spare, LUA_REGISTRYINDEX, reference);
}

int Bridge::Shield(lua_State* state, lua_CFunction body) {
    try {
        const CurrentThread current(Of(state).m_current, state);
        return body(state);
    } catch (const ScriptError& error) {
        lua_settop(state, 0);
        PushText(state, error.trace().empty() ? error.what() : error.what() + ("\n" + error.trace()));
    } catch (const std::exception& error) {
        lua_settop(state, 0);
        luaL_where(state, 1);
        lua_pushstring(state, error.what());
        lua_concat(state, 2);
    }
    // `lua_error` does not return and may skip destructors, so it waits until the exception and
    // `current` are gone.
    return lua_error(state);
}

void CallProtected(lua_State* state, int arguments, int results) {
    // With 2 arguments and a top of 5, the function is at 3. The handler takes that place and
    // moves the function to 4.
    const int handler = lua_gettop(state) - arguments;
    lua_pushcfunction(state, &HandleError);
    lua_insert(state, handler);
    if (lua_pcall(state, arguments, results, handler) != LUA_OK) ThrowScriptError(state, state);
    lua_remove(state, handler);
}

void ThrowScriptError(lua_State* state, lua_State* failed) {
    AddTraceback(state, failed, 0);
    const std::string_view text = TextAt(state, -1);
    const size_t heading = text.find(TracebackHeading);
    // "boom\nstack traceback:..." becomes the message "boom" and a trace without the line break,
    // which `Shield` puts back.
    throw ScriptError(std::string(text.substr(0, heading)), std::string(text.substr(heading + 1)));
}

void Reserve(lua_State* state, int slots) {
    if (!lua_checkstack(state, slots)) throw Error("the Lua stack is full");
}

}  // namespace Engine
