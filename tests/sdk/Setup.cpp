/*
 * Supplies the test support's registration hook: host types go first, then core, util and SDK
 * types.
 */
#include "core/RegisterTypes.h"
#include "engine/host/RegisterTypes.h"
#include "sdk/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterHostTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    SDKS::RegisterSdkTypes();
}
