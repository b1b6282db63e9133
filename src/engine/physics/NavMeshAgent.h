#pragma once

#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace Engine {

/// Walks its object in a straight line to a destination, at a steady speed, in the frame's updates.
class NavMeshAgent final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshAgent>& type);

    /// Units a second.
    float speed = 3.5f;
    /// It stops this close to the destination.
    float stoppingDistance = 0;
    bool isStopped = false;

    Vector3 destination() const { return m_destination; }
    /// Starts a walk there; false when the agent is not on an active, enabled component.
    bool SetDestination(Vector3 target);
    void ResetPath();
    /// Puts the object at `position` at once and forgets the walk.
    bool Warp(Vector3 position);

    /// Paths are straight, and so never pending.
    bool pathPending() const { return false; }
    float remainingDistance() const;
    Vector3 velocity() const { return m_velocity; }

private:
    void Update() override;
    void OnDisable() override;

    Vector3 m_destination{0, 0, 0};
    Vector3 m_velocity{0, 0, 0};
    bool m_hasPath = false;
};

}  // namespace Engine
