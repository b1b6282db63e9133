/*
 * Publishes the physics types under their "Engine." names, with the base each component derives
 * from, and hooks Physics::StepContacts to the frame's Contacts phase, so running this function
 * once sets up both.
 */
#include "engine/physics/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/world/Frame.h"

namespace Engine {

void RegisterPhysicsTypes() {
    Register<Collision>("Engine.Collision");
    Register<RaycastHit>("Engine.RaycastHit");
    Register<Physics>("Engine.Physics");
    Register<Collider, Component>("Engine.Collider");
    Register<BoxCollider, Collider>("Engine.BoxCollider");
    Register<SphereCollider, Collider>("Engine.SphereCollider");
    Register<NavMeshAgent, Component>("Engine.NavMeshAgent");
    Frame::On(Frame::Phase::Contacts, &Physics::StepContacts);
}

}  // namespace Engine
