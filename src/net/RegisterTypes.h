#pragma once

namespace XFramework {

void RegisterNetTypes();

}  // namespace XFramework
