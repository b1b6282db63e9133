/*
 * Fills the type registry for the scene tests in a single call, engine modules first and the
 * XFramework modules after them. A test that uses types of a further module needs that module's
 * registration added here.
 */
#include "content/RegisterTypes.h"
#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "scene/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUITypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterContentTypes();
    XFramework::RegisterSceneTypes();
}
