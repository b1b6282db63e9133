#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "scene/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUITypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterSceneTypes();
}
