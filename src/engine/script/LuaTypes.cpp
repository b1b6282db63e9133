/*
 * Gives Lua a table for a described type and a metatable for its instances. A registry table leads
 * from a type's address to its Lua table and back, and OpenTypes has to create it before PushType
 * or TypeAt look into it. Access to a member goes through PushMember, which remembers per
 * metatable what a key stood for; the caller then hands out a method, reads or writes a field, or
 * turns to the type's indexer. Calls end in StackResults, which leaves the results on the Lua
 * stack and counts them.
 */
#include "engine/script/LuaTypes.h"

#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/script/LuaValues.h"

namespace Engine {
namespace {

// Its address is the key of a table in the registry that goes from types to their tables and back.
const char TypeTables = 0;

// One string serves twice: as the name of the static method to find on the type, and as the
// metatable key under which it is stored.
constexpr const char* Operators[] = {"__add", "__sub", "__mul", "__div", "__unm"};

/// Pushes the results of a call. A method that returns its receiver, as chained setters do, needs no look-up.
class StackResults final : public Results {
public:
    explicit StackResults(lua_State* state, const Object* receiver = nullptr) : m_state(state), m_receiver(receiver) {}

    void Add(Value value) override {
        // Slot 1 holds the receiver's own userdata during the call, so copying that slot replaces
        // the trip through the object cache.
        if (m_receiver && value.object().Get() == m_receiver)
            lua_pushvalue(m_state, 1);
        else
            PushValue(m_state, value);
        ++count;
    }
    void AddReceiver(Object& receiver) override {
        // Add does its own counting, so this branch must return before the increment below.
        if (&receiver != m_receiver) return Add(Ref<Object>(receiver));
        lua_pushvalue(m_state, 1);
        ++count;
    }

    // Becomes the return value of the C function, by which Lua takes that many values from the top
    // of the stack. A push without an increment would lose a result.
    int count = 0;

private:
    lua_State* m_state;
    const Object* m_receiver;
};

// The upvalue holds a bare address, not a copy, so what it points to must outlive the closure.
template <class T>
const T& Upvalue(lua_State* state, int index) {
    return *static_cast<const T*>(lua_touserdata(state, lua_upvalueindex(index)));
}

void PushPointer(lua_State* state, const void* pointer) { lua_pushlightuserdata(state, const_cast<void*>(pointer)); }

int Invoke(lua_State* state, const Overloads& overloads, Receiver receiver, Arguments arguments) {
    StackResults results(state, receiver.object);
    overloads.Invoke(receiver, arguments, results);
    return results.count;
}

// Gives 1 because the field's value is on top; the field pointer that PushMember left below it is
// not part of the result.
int GetField(lua_State* state, const Field& field, Receiver receiver) {
    StackResults results(state, receiver.object);
    field.Get(receiver, results);
    return 1;
}

// Works only where the key is at index 2, as in "__index" and "__newindex". Key "speed" on a type
// named "Car" gives "Car.speed".
std::string MemberLabel(lua_State* state, const Type& type) {
    return fmt::format("{}.{}", type.name(), ReadValue(state, 2).ToString());
}

[[noreturn]] void ThrowUnknownMember(lua_State* state, const Type& type) {
    throw Error("{}: there is no such member", MemberLabel(state, type));
}

// A struct box is exempt, as having no object is normal for it. A box that Box::Release has
// emptied holds nil and counts as gone.
bool IsGone(const Box& box) { return !box.value.object() && box.value.kind() != Value::Kind::Struct; }

int CallMethod(lua_State* state) {
    const auto& [type, overloads] = Upvalue<Bridge::Methods>(state, 1);
    Box* box = Box::At(state, 1);
    // Unlike a metamethod, a method can be called by a script with anything in front, as in
    // a.Move(5). The type is null in boxes of views and callbacks, so it is tested before IsA.
    if (!box || !box->type || !box->type->IsA(*type)) {
        throw CastError("{}: expected a {} before the arguments; call it with ':'", overloads.label, type->name());
    }
    if (IsGone(*box)) throw DeadObjectError("{}: the object has been destroyed", overloads.label);
    // Skips the receiver: for car:Move(3, 4) the slots are car, 3, 4 and the arguments 3 and 4.
    // CallStatic has no receiver and starts at 1.
    const StackArguments arguments(state, 2);
    return Invoke(state, overloads, Receiver::Of(box->value), arguments);
}

int CallStatic(lua_State* state) {
    return Invoke(state, Upvalue<Bridge::Methods>(state, 1).overloads, {}, StackArguments(state, 1));
}

/// Pushes nothing, and gives false, when the type has no such method.
bool PushMethods(lua_State* state, const Type& type, std::string_view name, bool isStatic) {
    Overloads overloads = type.FindMethods(name, isStatic);
    if (overloads.methods.empty()) return false;
    // The closure keeps only an address, so the overloads move into the bridge first; a pointer to
    // the local variable would dangle on return.
    PushPointer(state, &Bridge::Of(state).Keep({&type, std::move(overloads)}));
    lua_pushcclosure(state, isStatic ? &Shielded<CallStatic> : &Shielded<CallMethod>, 1);
    return true;
}

// "__index" and "__newindex" have two upvalues: the type, and a table of the members that have been asked for so
// far. A method stands there as its function, a field as a pointer to its description.

/// Pushes the member that the key at index 2 names, and gives its Lua type: nil when there is none.
int PushMember(lua_State* state, bool isStatic) {
    // A copy of the key is used up by the look-up, so slot 2 stays as it is for error labels and
    // for the indexer.
    lua_pushvalue(state, 2);
    const int known = lua_rawget(state, lua_upvalueindex(2));
    // A key that is no string, such as the 5 in grid[5], cannot name a member and leaves with nil.
    // Whenever the result is LUA_TNIL, exactly one nil lies on top, which UseIndexer relies on.
    if (known != LUA_TNIL || lua_type(state, 2) != LUA_TSTRING) return known;

    const Type& type = Upvalue<Type>(state, 1);
    const std::string_view name = TextAt(state, 2);
    const Field* field = type.FindField(name);
    // A private field, or one from the other side (static asked of an instance, or the reverse),
    // is passed over, and the name is tried as a method.
    if (field && field->isPublic && field->isStatic == isStatic)
        PushPointer(state, field);
    else if (!PushMethods(state, type, name, isStatic))
        return LUA_TNIL;
    // Only a member that was found is remembered; an unknown name is searched for again each time.
    lua_pushvalue(state, 2);
    lua_pushvalue(state, -2);
    lua_rawset(state, lua_upvalueindex(2));
    return lua_type(state, -1);
}

// Valid only right after PushMember has given LUA_TLIGHTUSERDATA.
const Field& FieldOnTop(lua_State* state) { return *static_cast<const Field*>(lua_touserdata(state, -1)); }

/// Metatables are out of the scripts' reach, so a metamethod's first argument is one of its own boxes.
Box& LiveBox(lua_State* state) {
    Box& box = *static_cast<Box*>(lua_touserdata(state, 1));
    if (IsGone(box)) throw DeadObjectError("{}: the object has been destroyed", MemberLabel(state, *box.type));
    return box;
}

/// For a key that names no member.
int UseIndexer(lua_State* state, Box& box, std::string_view indexer) {
    // Takes off the nil of PushMember, which would otherwise be read as a last argument. After
    // that, grid[5] passes 5, and grid[5] = 7 passes 5 and 7.
    lua_pop(state, 1);
    const Overloads overloads = box.type->FindMethods(indexer);
    const StackArguments arguments(state, 2);
    if (!overloads.Choose(arguments)) ThrowUnknownMember(state, *box.type);
    return Invoke(state, overloads, Receiver::Of(box.value), arguments);
}

int GetOnInstance(lua_State* state) {
    Box& box = LiveBox(state);
    const int member = PushMember(state, false);
    // Lua makes the call itself afterwards, which then arrives in CallMethod.
    if (member == LUA_TFUNCTION) return 1;
    if (member == LUA_TNIL) return UseIndexer(state, box, Special::IndexGetter);
    return GetField(state, FieldOnTop(state), Receiver::Of(box.value));
}

int SetOnInstance(lua_State* state) {
    Box& box = LiveBox(state);
    const int member = PushMember(state, false);
    if (member == LUA_TFUNCTION) throw Error("{} is a method and cannot be set", MemberLabel(state, *box.type));
    if (member == LUA_TNIL) return UseIndexer(state, box, Special::IndexSetter);
    const Value value = ReadValue(state, 3);
    FieldOnTop(state).Set(Receiver::Of(box.value), value);
    return 0;
}

// Lua turns to "__index" only for keys absent from the table, so enumerators and nested types are
// found without coming here.
int GetOnType(lua_State* state) {
    const int member = PushMember(state, true);
    if (member == LUA_TNIL) ThrowUnknownMember(state, Upvalue<Type>(state, 1));
    return member == LUA_TFUNCTION ? 1 : GetField(state, FieldOnTop(state), {});
}

int SetOnType(lua_State* state) {
    // Methods and unknown names are refused alike, since only a field comes as light userdata.
    if (PushMember(state, true) != LUA_TLIGHTUSERDATA) {
        throw Error("{}: there is no such field", MemberLabel(state, Upvalue<Type>(state, 1)));
    }
    FieldOnTop(state).Set({}, ReadValue(state, 3));
    return 0;
}

int Construct(lua_State* state) {
    // Slot 1 is the type's table that was called, so the constructor's arguments start at 2.
    PushValue(state, Upvalue<Type>(state, 1).Construct(StackArguments(state, 2)));
    return 1;
}

int ToText(lua_State* state) {
    PushText(state, ReadValue(state, 1).ToString());
    return 1;
}

int Equal(lua_State* state) {
    lua_pushboolean(state, ReadValue(state, 1) == ReadValue(state, 2));
    return 1;
}

// The metamethods share the two upvalues, and with them one table of known members. An entry with
// a null function is stored as false, so "__metatable" makes getmetatable give false and
// setmetatable fail.
void PushMetatable(lua_State* state, const Type& type, const luaL_Reg* metamethods) {
    lua_createtable(state, 0, 8);
    PushPointer(state, &type);
    lua_newtable(state);
    luaL_setfuncs(state, metamethods, 2);
}

/// Turns the table on top of the stack into the type's own.
void BecomeType(lua_State* state, const Type& type) {
    static constexpr luaL_Reg metamethods[] = {
        {"__index", &Shielded<GetOnType>}, {"__newindex", &Shielded<SetOnType>},
        {"__call", &Shielded<Construct>},  {"__tostring", &Shielded<ToText>},
        {"__metatable", nullptr},          {nullptr, nullptr},
    };
    // Has to come before the metatable is set: lua_setfield respects "__newindex", which would
    // send each new name to SetOnType.
    for (const auto& [name, value] : type.enumerators()) {
        lua_pushinteger(state, value);
        lua_setfield(state, -2, name.c_str());
    }
    PushMetatable(state, type, metamethods);
    lua_setmetatable(state, -2);

    // Two entries are made: the type's address leads to the table for PushType, and the table
    // leads to the address for TypeAt.
    lua_rawgetp(state, LUA_REGISTRYINDEX, &TypeTables);
    lua_pushvalue(state, -2);
    lua_rawsetp(state, -2, &type);
    lua_pushvalue(state, -2);
    PushPointer(state, &type);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

/// Pushes the table at a dotted path from the globals, making what is missing of it.
void PushNamespace(lua_State* state, std::string_view path) {
    lua_pushglobaltable(state);
    for (const std::string_view name : Split(path, '.')) {
        PushText(state, name);
        // Raw access matters, because a table on the way may already be a type whose "__index"
        // throws for unknown names. A value that is no table is replaced.
        if (lua_rawget(state, -2) != LUA_TTABLE) {
            lua_pop(state, 1);
            lua_newtable(state);
            PushText(state, name);
            lua_pushvalue(state, -2);
            // The stack is parent, new table, name, new table, so the parent is at -4. One copy of
            // the table stays for the next step.
            lua_rawset(state, -4);
        }
        lua_remove(state, -2);
    }
}

}  // namespace

void OpenTypes(lua_State* state) {
    lua_newtable(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &TypeTables);
    for (const Type* type : Type::All()) {
        // The others get their table when PushType first meets them.
        if (!type->isGlobal()) continue;
        PushNamespace(state, type->fullName());
        BecomeType(state, *type);
        lua_pop(state, 1);
    }
}

void PushType(lua_State* state, const Type& type) {
    lua_rawgetp(state, LUA_REGISTRYINDEX, &TypeTables);
    if (lua_rawgetp(state, -1, &type) == LUA_TNIL) {
        lua_pop(state, 1);
        lua_newtable(state);
        BecomeType(state, type);
    }
    lua_remove(state, -2);
}

const Type* TypeAt(lua_State* state, int index) {
    if (!lua_istable(state, index)) return nullptr;
    // The pushes below would shift a negative index: -1 would then mean the registry's table
    // instead of the caller's value.
    index = lua_absindex(state, index);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &TypeTables);
    lua_pushvalue(state, index);
    lua_rawget(state, -2);
    const auto* type = static_cast<const Type*>(lua_touserdata(state, -1));
    lua_pop(state, 2);
    return type;
}

void PushInstanceMetatable(lua_State* state, const Type& type, bool boxesOwn) {
    static constexpr luaL_Reg metamethods[] = {
        {"__index", &Shielded<GetOnInstance>},
        {"__newindex", &Shielded<SetOnInstance>},
        {"__tostring", &Shielded<ToText>},
        {"__eq", &Shielded<Equal>},
        {"__metatable", nullptr},
        {nullptr, nullptr},
    };
    int& metatable = Bridge::Of(state).InstanceMetatable(type);
    if (metatable != LUA_NOREF) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, metatable);
        return;
    }
    PushMetatable(state, type, metamethods);
    // "__gc" must be in place before the metatable is given to a box, or Lua does not mark that
    // box for finalization.
    if (boxesOwn) {
        lua_pushcfunction(state, &Box::Release);
        lua_setfield(state, -2, "__gc");
    }
    for (const char* name : Operators) {
        // Taken as static, so that both operands are arguments and the instance may stand on
        // either side, as in 2 * v.
        if (PushMethods(state, type, name, true)) lua_setfield(state, -2, name);
    }
    // luaL_ref pops what it stores, so a copy goes in and the original stays for the caller.
    lua_pushvalue(state, -1);
    metatable = luaL_ref(state, LUA_REGISTRYINDEX);
}

}  // namespace Engine
