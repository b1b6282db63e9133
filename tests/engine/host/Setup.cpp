/*
 * Gives the test support its type registration: the engine's host types.
 */
#include "engine/host/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() { Engine::RegisterHostTypes(); }
