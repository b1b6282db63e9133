#pragma once

#include "engine/script/Bridge.h"

// How Lua sees a described type: a table for the type itself, and a metatable for its instances.
namespace Engine {

/// Places every global type at its namespace path.
void OpenTypes(lua_State* state);

void PushType(lua_State* state, const Type& type);
/// Null when the value at the index is no type.
const Type* TypeAt(lua_State* state, int index);

/// Boxes that own nothing get no finalizer, which makes them much cheaper to collect.
void PushInstanceMetatable(lua_State* state, const Type& type, bool boxesOwn);

}  // namespace Engine
