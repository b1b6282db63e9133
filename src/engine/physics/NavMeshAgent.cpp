/*
 * Moves an object straight toward a target, one step per update. `SetDestination` starts the walk,
 * `Update` carries it on, and arriving, warping or disabling ends it through `ResetPath`. A
 * stopped agent keeps its path and walks on once `isStopped` is cleared.
 */
#include "engine/physics/NavMeshAgent.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Transform.h"

namespace Engine {

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    type.Saved("speed", &NavMeshAgent::speed)
        .Saved("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Property("destination", &NavMeshAgent::destination,
                  [](NavMeshAgent& self, Vector3 target) { self.SetDestination(target); })
        .Property("velocity", &NavMeshAgent::velocity);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) return false;
    m_destination = target;
    m_hasPath = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    m_hasPath = false;
    m_velocity = Vector3(0, 0, 0);
}

bool NavMeshAgent::Warp(Vector3 position) {
    transform().SetPosition(position);
    ResetPath();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return m_hasPath ? glm::distance(transform().position(), m_destination) : 0.0f;
}

void NavMeshAgent::Update() {
    if (!m_hasPath || isStopped) {
        m_velocity = Vector3(0, 0, 0);
        return;
    }
    const Vector3 from = transform().position();
    const float left = glm::distance(from, m_destination) - stoppingDistance;
    const float dt = Time::deltaTime();
    if (left <= 0) return ResetPath();
    // At speed 3.5 a frame of 0.1 s gives a step of 0.35, but 0.2 when only 0.2 is left, so the
    // agent doesn't overshoot. A negative speed counts as 0.
    const float step = std::min(std::max(speed, 0.0f) * dt, left);
    const Vector3 to = from + Normalized(m_destination - from) * step;
    transform().SetPosition(to);
    m_velocity = dt > 0 ? (to - from) / dt : Vector3(0, 0, 0);
    // This comes after the velocity is set, so the arriving step leaves a velocity of zero.
    if (step >= left) ResetPath();
}

void NavMeshAgent::OnDisable() { ResetPath(); }

}  // namespace Engine
