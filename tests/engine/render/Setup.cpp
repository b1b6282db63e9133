/*
 * Registers the asset types, then the render types, for the tests.
 */
#include "engine/assets/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterRenderTypes();
}
