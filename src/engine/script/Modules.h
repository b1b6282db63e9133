#pragma once

struct lua_State;

// The native modules that a host can hand to `LuaVm::AddModule`.
namespace Engine {

int OpenCjson(lua_State* state);
int OpenPb(lua_State* state);

}  // namespace Engine
