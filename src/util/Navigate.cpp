/*
 * Moves a transform toward a point by at most one step per call and registers this for Lua.
 */
#include "util/Navigate.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/Transform.h"

namespace Performance {
namespace {

/// Closer than this in squared distance is there.
constexpr float Arrived = 1e-10f;

}  // namespace

bool Navigate::MoveTo(Engine::Transform& transform, Engine::Vector3 dst, float step) {
    const Engine::Vector3 position = transform.position();
    const Engine::Vector3 offset = dst - position;
    // The squared limit 1e-10 is a distance of 0.00001, tested before the move and without a
    // square root.
    if (glm::dot(offset, offset) < Arrived) return true;
    transform.SetPosition(Engine::MoveTowards(position, dst, step));
    return false;
}

void Navigate::Describe(Engine::TypeBuilder<Navigate>& type) { type.Constructor<>().Static("MoveTo", &MoveTo); }

}  // namespace Performance
