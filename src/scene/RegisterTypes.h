#pragma once

namespace XFramework {

void RegisterSceneTypes();

}  // namespace XFramework
