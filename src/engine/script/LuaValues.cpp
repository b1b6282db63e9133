/*
 * Carries values between C++ and the Lua stack. Simple values are copied; objects, structs,
 * container views and C++ callbacks travel inside a Box, while Lua's functions and tables reach
 * C++ as wrappers that hold the original through a Pin. Both directions unwrap what the other has
 * wrapped, so a value that makes the round trip is not wrapped twice. OpenValues has to run before
 * objects or views are pushed, since it makes the object cache and the metatable that PushObject
 * and PushBox fetch from the registry.
 */
#include "engine/script/LuaValues.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/script/LuaTypes.h"

namespace Engine {
namespace {

// Their addresses are keys in the registry.
const char ObjectCache = 0;
// Equal in value to the one above, but a separate object with an address of its own, so the two
// keys differ.
const char ViewMetatable = 0;

/// Keeps a Lua value from the collector for as long as C++ holds it.
class Pin {
public:
    // luaL_ref pops its value, so it is given a copy and the caller's stack stays as it was.
    Pin(lua_State* state, int index)
        : m_bridge(Bridge::Of(state).shared_from_this()), m_identity(lua_topointer(state, index)) {
        lua_pushvalue(state, index);
        m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
    }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;
    // The pin shares ownership of the bridge, so there is still a bridge to call when the LuaVm
    // itself is gone.
    ~Pin() { m_bridge->Unpin(m_reference); }

    Bridge& bridge() const { return *m_bridge; }
    /// The values of a closed VM equal nothing but themselves, although their addresses are in use again.
    const void* identity() const { return m_bridge->isOpen() ? m_identity : this; }

    /// In any other VM the value is nil.
    void Push(lua_State* state) const {
        // A reference is a plain integer; in the registry of another VM the same number would name
        // an unrelated value.
        if (&Bridge::Of(state) == m_bridge.get() && m_bridge->isOpen())
            lua_rawgeti(state, LUA_REGISTRYINDEX, m_reference);
        else
            lua_pushnil(state);
    }

private:
    std::shared_ptr<Bridge> m_bridge;
    const void* m_identity;
    int m_reference;
};

// Runs a Lua coroutine one yield at a time. The pin keeps the thread from the collector while C++
// holds the raw pointer to it.
class LuaSteps final : public Function::Steps {
public:
    /// For the new thread on top of the stack.
    explicit LuaSteps(lua_State* state) : m_pin(state, -1), m_thread(lua_tothread(state, -1)) {}

    // An empty optional means the end, whereas a Value holding nil is a step that yielded nothing
    // or nil.
    std::optional<Value> Next() override {
        if (!m_pin.bridge().isOpen()) return {};
        const Bridge::Visit visit(m_pin.bridge());
        int count = 0;
        const int status = lua_resume(m_thread, visit.state, 0, &count);
        // The function has returned, which ends the steps; its return values are not reported.
        if (status == LUA_OK) return {};
        if (status != LUA_YIELD) {
            // The error lies on the coroutine's own stack and is moved over to the visiting state
            // before it is thrown.
            lua_xmove(m_thread, visit.state, 1);
            ThrowScriptError(visit.state, m_thread);
        }
        if (count == 0) return Value();
        // Only the first yielded value counts. After yield(7, 8, 9) the count is 3, two values are
        // popped and 7 is moved, which leaves none of them on the thread for the next resume.
        lua_pop(m_thread, count - 1);
        lua_xmove(m_thread, visit.state, 1);
        return ReadValue(visit.state, -1);
    }

private:
    Pin m_pin;
    lua_State* m_thread;
};

struct LuaFunction final : Function {
    LuaFunction(lua_State* state, int index) : pin(state, index) {}

    Value Call(Arguments arguments) override {
        if (!IsAlive()) return {};
        const Bridge::Visit visit(pin.bridge());
        const int count = static_cast<int>(arguments.size());
        // Room for the function and its arguments, plus the usual minimum that PushValue needs to
        // work in.
        Reserve(visit.state, count + LUA_MINSTACK);
        pin.Push(visit.state);
        for (const Value& argument : arguments) PushValue(visit.state, argument);
        CallProtected(visit.state, count, 1);
        return ReadValue(visit.state, -1);
    }

    std::unique_ptr<Steps> Begin() override {
        const Bridge::Visit visit(pin.bridge());
        // The function goes onto the new thread's stack, while the thread itself stays on top of
        // the visiting state, where LuaSteps expects it. No script code runs until the first Next.
        pin.Push(lua_newthread(visit.state));
        return std::make_unique<LuaSteps>(visit.state);
    }

    bool IsAlive() const override { return pin.bridge().isOpen(); }
    // Each reading of a Lua function makes a new wrapper, so equality compares the pinned values
    // instead of the wrappers.
    bool SameAs(const Function& other) const override {
        const auto* same = dynamic_cast<const LuaFunction*>(&other);
        return same && pin.identity() == same->pin.identity();
    }

    Pin pin;
};

// Lua raises an error when nil or NaN is used as a key for storing.
bool IsKey(const Value& key) { return !key.IsNil() && !(key.IsNumeric() && std::isnan(key.number())); }

/// Sets an entry of the table on top of the stack; a key that Lua cannot hold sets nothing.
void SetEntry(lua_State* state, const Value& key, const Value& value) {
    if (!IsKey(key)) return;
    PushValue(state, key);
    PushValue(state, value);
    // A key that passed the check can still turn into nil when pushed, such as a destroyed object
    // or a function of another VM.
    if (lua_isnil(state, -2))
        lua_pop(state, 2);
    else
        lua_rawset(state, -3);
}

/// A table, read without its metamethods. It also carries the values that C++ can only hand back: threads and
/// foreign userdata.
struct LuaTable final : Collection {
    LuaTable(lua_State* state, int index) : pin(state, index) {}

    Value Get(const Value& key) const override {
        const Bridge::Visit visit(pin.bridge());
        PushTable(visit.state);
        PushValue(visit.state, key);
        lua_rawget(visit.state, -2);
        return ReadValue(visit.state, -1);
    }

    void Set(const Value& key, const Value& value) override {
        const Bridge::Visit visit(pin.bridge());
        PushTable(visit.state);
        SetEntry(visit.state, key, value);
    }

    size_t Length() const override {
        const Bridge::Visit visit(pin.bridge());
        PushTable(visit.state);
        return lua_rawlen(visit.state, -1);
    }

    Value::Map Entries() const override {
        const Bridge::Visit visit(pin.bridge());
        PushTable(visit.state);
        Value::Map entries;
        // The key stays on the stack for lua_next, and only the value is popped. ReadValue must
        // not convert the key in place, as turning a number into a string there would confuse the
        // walk.
        for (lua_pushnil(visit.state); lua_next(visit.state, -2); lua_pop(visit.state, 1)) {
            entries.emplace_back(ReadValue(visit.state, -2), ReadValue(visit.state, -1));
        }
        return entries;
    }

    const void* identity() const override { return pin.identity(); }

    void PushTable(lua_State* state) const {
        pin.Push(state);
        // Threads and foreign userdata end here: they can be handed back to Lua but not read or
        // written.
        if (!lua_istable(state, -1)) throw CastError("expected a table, got {}", luaL_typename(state, -1));
    }

    Pin pin;
};

// Lua frees the memory without running C++ destructors, so a value that owns something depends on
// "__gc". Views and callbacks have no type and share one metatable.
void PushBox(lua_State* state, const Type* type, const Value& value) {
    ::new (lua_newuserdatauv(state, sizeof(Box), 0)) Box{&Box::Seal, type, value};
    if (type)
        PushInstanceMetatable(state, *type, !value.IsPlain());
    else
        lua_rawgetp(state, LUA_REGISTRYINDEX, &ViewMetatable);
    lua_setmetatable(state, -2);
}

/// One object is one userdata for as long as Lua holds it.
void PushObject(lua_State* state, const Value& value) {
    // An object that no longer exists reaches Lua as nil.
    if (!value.object()) return lua_pushnil(state);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &ObjectCache);
    if (lua_rawgetp(state, -1, value.object().identity()) == LUA_TNIL) {
        lua_pop(state, 1);
        PushBox(state, &TypeOf(*value.object()), value);
        // One copy goes into the cache and the other is the result. The stack is cache, box, box,
        // which puts the cache at -3.
        lua_pushvalue(state, -1);
        lua_rawsetp(state, -3, value.object().identity());
    }
    lua_remove(state, -2);
}

void PushEntries(lua_State* state, const Value::Map& entries) {
    // Nested lists and maps come back here through PushValue, so each level reserves its own room.
    Reserve(state, LUA_MINSTACK);
    lua_createtable(state, 0, 0);
    for (const auto& [key, value] : entries) SetEntry(state, key, value);
}

int CallDelegate(lua_State* state) {
    const Value& callback = Box::At(state, lua_upvalueindex(1))->value;
    // The box may already have been emptied by its finalizer; the call then gives no results.
    if (callback.IsNil()) return 0;
    PushValue(state, callback.function()->Call(StackArguments(state, 1)));
    return 1;
}

void PushFunction(lua_State* state, const Value& value) {
    // A function that came from Lua goes back as itself, so it stays equal to the original in the
    // script.
    if (const auto* own = dynamic_cast<const LuaFunction*>(value.function().get())) return own->pin.Push(state);
    PushBox(state, nullptr, value);
    lua_pushcclosure(state, &Shielded<CallDelegate>, 1);
}

Value ReadFunction(lua_State* state, int index) {
    // The C function's address marks a wrapped C++ callback, whose original is then taken from the
    // first upvalue.
    if (lua_tocfunction(state, index) != &Shielded<CallDelegate>) {
        return std::shared_ptr<Function>(std::make_shared<LuaFunction>(state, index));
    }
    lua_getupvalue(state, index, 1);
    Value callback = Box::At(state, -1)->value;
    lua_pop(state, 1);
    return callback;
}

Collection& ViewAt(lua_State* state, int index) {
    const Box* box = Box::At(state, index);
    // Objects and structs are boxes as well, so the kind is checked too.
    if (!box || box->value.kind() != Value::Kind::Collection) throw CastError("expected a container");
    return box->value.collection();
}

int GetInView(lua_State* state) {
    PushValue(state, ViewAt(state, 1).Get(ReadValue(state, 2)));
    return 1;
}

int SetInView(lua_State* state) {
    ViewAt(state, 1).Set(ReadValue(state, 2), ReadValue(state, 3));
    return 0;
}

int LengthOfView(lua_State* state) {
    PushValue(state, ViewAt(state, 1).Length());
    return 1;
}

int NextEntry(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    // A missing key becomes nil, with which lua_next starts at the first entry.
    lua_settop(state, 2);
    return lua_next(state, 1) ? 2 : 0;
}

/// Walks the entries as they are now.
int PairsOfView(lua_State* state) {
    // Gives the loop its step function and a table of copied entries, so changes to the container
    // during the loop do not disturb the walk.
    lua_pushcfunction(state, &NextEntry);
    PushEntries(state, ViewAt(state, 1).Entries());
    return 2;
}

int SameView(lua_State* state) {
    lua_pushboolean(state, ReadValue(state, 1) == ReadValue(state, 2));
    return 1;
}

}  // namespace

int Box::Release(lua_State* state) {
    // Another finalizer may still reach this userdata, so it stays a valid box.
    if (Box* box = At(state, 1)) box->value = Value();
    return 0;
}

void OpenValues(lua_State* state) {
    lua_newtable(state);
    lua_newtable(state);
    // Weak values let Lua collect a box that scripts have dropped. Lua clears such entries before
    // it runs the finalizers, so the cache does not hand out a box that Release has emptied.
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &ObjectCache);

    static constexpr luaL_Reg viewMethods[] = {
        {"__index", &Shielded<GetInView>},  {"__newindex", &Shielded<SetInView>},
        {"__len", &Shielded<LengthOfView>}, {"__pairs", &Shielded<PairsOfView>},
        {"__eq", &Shielded<SameView>},      {"__gc", &Box::Release},
        {"__metatable", nullptr},           {nullptr, nullptr},
    };
    lua_newtable(state);
    luaL_setfuncs(state, viewMethods, 0);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &ViewMetatable);
}

void PushValue(lua_State* state, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Nil: return lua_pushnil(state);
        case Value::Kind::Bool: return lua_pushboolean(state, value.flag());
        case Value::Kind::Integer: return lua_pushinteger(state, value.integer());
        case Value::Kind::Number: return lua_pushnumber(state, value.number());
        case Value::Kind::String: return PushText(state, value.string());
        case Value::Kind::Object: return PushObject(state, value);
        case Value::Kind::Struct: return PushBox(state, &value.type(), value);
        case Value::Kind::Type: return PushType(state, value.type());
        // Copied into a new table, so a script's changes to it do not reach the C++ value.
        case Value::Kind::List:
        case Value::Kind::Map: return PushEntries(state, value.Entries());
        case Value::Kind::Function: return PushFunction(state, value);
        case Value::Kind::Collection:
            // A wrapped Lua table returns as the original; a C++ container becomes a view, through
            // which reads and writes reach the container.
            if (const auto* own = dynamic_cast<const LuaTable*>(&value.collection())) return own->pin.Push(state);
            return PushBox(state, nullptr, value);
    }
}

Value ReadValue(lua_State* state, int index) {
    // Integers come first: they are the arguments of most calls, and this spares a look at the type.
    if (lua_isinteger(state, index)) return lua_tointeger(state, index);
    switch (lua_type(state, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return lua_toboolean(state, index) != 0;
        // Floats arrive here even when whole: 3 is read as an integer and 3.0 as a number.
        case LUA_TNUMBER: return lua_tonumber(state, index);
        case LUA_TSTRING: return std::string(TextAt(state, index));
        case LUA_TFUNCTION: return ReadFunction(state, index);
        default:
            if (const Box* box = Box::At(state, index)) return box->value;
            // Has to precede the last case, since a type is also a table and would otherwise be
            // wrapped as an ordinary one.
            if (const Type* type = TypeAt(state, index)) return *type;
            return std::shared_ptr<Collection>(std::make_shared<LuaTable>(state, index));
    }
}

}  // namespace Engine
