/*
 * Describes colliders and collisions to Lua and saved data, and ties colliders to the physics
 * world. Enabling adds a collider there and disabling removes it. The setters of the shape store
 * their value first and then call `Reshape`, which hands over only the collider itself.
 */
#include "engine/physics/Collider.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/World.h"

namespace Engine {

void Collision::Describe(TypeBuilder<Collision>& type) {
    type.Property("collider", [](const Collision& self) { return self.collider.Get(); })
        .ReadOnly("contacts", &Collision::contacts);
}

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Saved("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Saved("center", &Collider::center, &Collider::SetCenter);
}

void Collider::SetCenter(Vector3 center) {
    m_center = center;
    Reshape();
}

void Collider::OnEnable() { PhysicsWorld::Add(*this); }

void Collider::OnDisable() { PhysicsWorld::Remove(*this); }

void Collider::Reshape() {
    // A setter may run before the collider is enabled, as when saved data is loaded; without a
    // body the new value just waits in its member.
    if (m_body) PhysicsWorld::Reshape(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Saved("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vector3 size) {
    m_size = size;
    Reshape();
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Saved("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    Reshape();
}

}  // namespace Engine
