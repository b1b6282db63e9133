#include "engine/web/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void RegisterWebTypes() {}

}  // namespace Engine
