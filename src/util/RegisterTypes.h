#pragma once

namespace XFramework {

void RegisterUtilTypes();

}  // namespace XFramework
