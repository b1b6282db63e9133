#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "support/Testing.h"
#include "ui/RegisterTypes.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterUiTypes();
}
