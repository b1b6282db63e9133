#include "core/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework {

void RegisterCoreTypes() {}

}  // namespace XFramework
