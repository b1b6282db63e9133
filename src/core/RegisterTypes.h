#pragma once

namespace XFramework {

void RegisterCoreTypes();

}  // namespace XFramework
