#include "net/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework {

void RegisterNetTypes() {}

}  // namespace XFramework
