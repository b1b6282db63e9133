#pragma once

namespace Engine {

class Collider;

/// Keeps the enabled colliders in the collision world and their contacts. Physics.cpp holds it, beside the queries.
class PhysicsWorld {
public:
    static void Add(Collider& collider);
    /// Takes the collider out; what it touched hears that the contacts ended.
    static void Remove(Collider& collider);
    /// The collider's shape or centre changed.
    static void Reshape(Collider& collider);
};

}  // namespace Engine
