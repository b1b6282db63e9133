/*
 * Registers the engine's asset, animation, physics and render types, followed by the core and util
 * types of XFramework, for the test programs.
 */
#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterRenderTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
}
