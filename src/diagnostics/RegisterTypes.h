#pragma once

namespace XFramework {

void RegisterDiagnosticsTypes();

}  // namespace XFramework
