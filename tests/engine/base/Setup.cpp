/*
 * Leaves the registration hook empty, as nothing is registered for these tests.
 */
#include "support/Testing.h"

void Testing::RegisterTypes() {}
