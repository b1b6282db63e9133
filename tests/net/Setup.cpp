/*
 * Defines the hook that registers the engine's and the framework's types for the tests of the net
 * folder.
 */
#include "core/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/web/RegisterTypes.h"
#include "net/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterWebTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterNetTypes();
}
