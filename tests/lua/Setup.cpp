#include "core/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "lua/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterLuaTypes();
}
