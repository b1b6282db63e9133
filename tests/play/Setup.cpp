/*
 * Implements the tests' type registration hook by forwarding to the shell's registration.
 */
#include "app/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() { XFramework::RegisterShellTypes(); }
