/*
 * Registers the script-visible types these tests need: engine assets first, then core, util and
 * content types.
 */
#include "content/RegisterTypes.h"
#include "core/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "support/Testing.h"
#include "util/RegisterTypes.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterContentTypes();
}
