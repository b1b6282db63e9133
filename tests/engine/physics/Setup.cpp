/*
 * Registers the physics types and the contact listener that the physics tests add to objects.
 */
#include "Listener.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/RegisterTypes.h"
#include "support/Testing.h"

void Testing::RegisterTypes() {
    Engine::RegisterPhysicsTypes();
    Engine::Register<PhysicsTesting::Listener, Engine::Component>("Test.ContactListener");
}
