/*
 * Registers the toolkit's types, then the CountingItem that the tests use.
 */
#include "ScrollListSupport.h"
#include "support/Testing.h"
#include "support/toolkit/ToolkitTypes.h"

void Testing::RegisterTypes() {
    RegisterToolkitTypes();
    CountingItem::Register();
}
