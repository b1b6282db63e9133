#pragma once

#include <memory>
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

/// The values from an index to the top of the stack. A few are held in place, since a call takes a few.
class StackArguments {
public:
    StackArguments(lua_State* state, int first) {
        const int count = lua_gettop(state) - first + 1;
        if (count <= Few) {
            for (int i = 0; i < count; ++i) {
                ::new (m_few.values + i) Value(ReadValue(state, first + i));
                m_few.count = i + 1;
            }
            m_all = {m_few.values, m_few.count};
            return;
        }
        m_many.reserve(count);
        for (int i = 0; i < count; ++i) m_many.push_back(ReadValue(state, first + i));
        m_all = m_many;
    }
    operator Arguments() const { return m_all; }

private:
    static constexpr int Few = 4;

    /// Values are made in place as they come, and only those are destroyed.
    struct InPlace {
        InPlace() {}
        InPlace(const InPlace&) = delete;
        ~InPlace() { std::destroy_n(values, count); }

        union {
            Value values[Few];
        };
        size_t count = 0;
    };

    InPlace m_few;
    std::vector<Value> m_many;
    Arguments m_all;
};

}  // namespace Engine
