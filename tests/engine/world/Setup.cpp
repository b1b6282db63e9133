/*
 * Registers the probe components under the `Test.` names by which the Lua scripts reach them, such
 * as `Test.Probe`.
 */
#include "Probes.h"
#include "engine/meta/TypeBuilder.h"
#include "support/Testing.h"

void Testing::RegisterTypes() {
    Engine::Register<Probes::Probe, Engine::Component>("Test.Probe");
    Engine::Register<Probes::Clock, Engine::Component>("Test.Clock");
    Engine::Register<Probes::Linker, Engine::Component>("Test.Linker");
    Engine::Register<Probes::Still, Engine::Component>("Test.Still");
}
