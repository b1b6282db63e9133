#pragma once

#include <array>
#include <vector>

#include "engine/script/Bridge.h"

// Values on their way to and from the Lua stack.
namespace Engine {

/// The userdata in which Lua holds an object, a struct, a view of a container or a C++ callback.
struct Box {
    /// Tells a box from any other userdata.
    const void* seal;
    /// Of an object or a struct; it stays known after the object's destruction.
    const Type* type;
    Value value;

    /// Null when the value at the index is no box.
    static Box* At(lua_State* state, int index) {
        auto* box = static_cast<Box*>(lua_touserdata(state, index));
        return box && lua_rawlen(state, index) == sizeof(Box) && box->seal == &Seal ? box : nullptr;
    }
    /// The "__gc" of every box that owns something.
    static int Release(lua_State* state);

    static constexpr char Seal = 0;
};

void OpenValues(lua_State* state);

/// Needs no room on the stack beyond what every C function and every visit has.
void PushValue(lua_State* state, const Value& value);
Value ReadValue(lua_State* state, int index);

/// The values from an index to the top of the stack.
class StackArguments {
public:
    StackArguments(lua_State* state, int first) {
        const int count = lua_gettop(state) - first + 1;
        if (count > static_cast<int>(m_few.size())) m_many.resize(count);
        Value* values = m_many.empty() ? m_few.data() : m_many.data();
        for (int i = 0; i < count; ++i) values[i] = ReadValue(state, first + i);
        m_all = {values, static_cast<size_t>(count > 0 ? count : 0)};
    }
    operator Arguments() const { return m_all; }

private:
    std::array<Value, 4> m_few;
    std::vector<Value> m_many;
    Arguments m_all;
};

}  // namespace Engine
