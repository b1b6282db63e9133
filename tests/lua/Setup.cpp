#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "lua/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUITypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterLuaTypes();
}
