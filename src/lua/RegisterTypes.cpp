#include "lua/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "lua/LuaManager.h"

namespace XFramework {

// The script loaders serve the host alone; Lua never sees them.
void RegisterLuaTypes() { Engine::Register<LuaFramework::LuaManager, Engine::Component>("LuaFramework.LuaManager"); }

}  // namespace XFramework
