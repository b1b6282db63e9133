#include "ui/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework {

void RegisterUiTypes() {}

}  // namespace XFramework
