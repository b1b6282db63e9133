#include "lua/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework {

// The script loaders serve the VM's host alone; Lua never sees them.
void RegisterLuaTypes() {}

}  // namespace XFramework
