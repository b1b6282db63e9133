#pragma once

namespace XFramework {

void RegisterUiTypes();

}  // namespace XFramework
