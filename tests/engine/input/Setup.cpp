/*
 * Registers the asset, render and input types for the input tests, and their own PinchListener
 * component under a test name.
 */
#include "PinchListener.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterInputTypes();
    Engine::Register<InputTesting::PinchListener, Engine::Component>("Test.PinchListener");
}
