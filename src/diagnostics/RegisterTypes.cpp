#include "diagnostics/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework {

void RegisterDiagnosticsTypes() {}

}  // namespace XFramework
