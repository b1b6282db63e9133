/*
 * Calls each module's registration in a fixed order, the engine's modules before the XFramework
 * ones. A test program can call it from its RegisterTypes, which the test environment runs after
 * registering the base and world types.
 */
#include "support/toolkit/ToolkitTypes.h"

#include "content/RegisterTypes.h"
#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "lua/RegisterTypes.h"
#include "ui/RegisterTypes.h"
#include "util/RegisterTypes.h"

namespace Testing {

void RegisterToolkitTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUITypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterContentTypes();
    XFramework::RegisterLuaTypes();
    XFramework::RegisterUiTypes();
}

}  // namespace Testing
