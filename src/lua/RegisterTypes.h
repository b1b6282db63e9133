#pragma once

namespace XFramework {

void RegisterLuaTypes();

}  // namespace XFramework
