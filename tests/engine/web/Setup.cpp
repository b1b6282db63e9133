/*
 * Gives the test support code the engine's web types to register.
 */
#include "engine/web/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() { Engine::RegisterWebTypes(); }
