/*
 * Gives the test support its type registration: the engine's asset types.
 */
#include "engine/assets/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() { Engine::RegisterAssetTypes(); }
