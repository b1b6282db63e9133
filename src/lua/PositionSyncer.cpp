#include "lua/PositionSyncer.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/render/DebugLines.h"

namespace LuaFramework {
namespace {

bool Locks(PositionSyncer::LockAxis set, PositionSyncer::LockAxis axis) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(axis)) != 0;
}

}  // namespace

void PositionSyncer::Describe(Engine::TypeBuilder<PositionSyncer>& type) {
    using Engine::Color;
    using Engine::Vector3;
    type.Saved("target", &PositionSyncer::target)
        .Saved("lockAxis", &PositionSyncer::lockAxis)
        .Saved("offset", &PositionSyncer::offset)
        .Static("Draw", &Draw)
        .Static("DrawLine", Engine::Overload<Vector3, Vector3, Color>(&DrawLine))
        .Static("DrawLine", Engine::Overload<Vector3, Vector3, Color, float>(&DrawLine));
}

void PositionSyncer::Draw(Engine::Ray ray, float duration) {
    // Scripts draw towards the scaled direction itself, not to a point along the ray.
    Engine::DebugLines::Draw(ray.origin, ray.direction * 10000.0f, Engine::Color{1, 0, 0, 1}, duration);
}

void PositionSyncer::DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color) {
    Engine::DebugLines::Draw(start, end, color);
}

void PositionSyncer::DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration) {
    Engine::DebugLines::Draw(start, end, color, duration);
}

void PositionSyncer::LateUpdate() {
    if (!target) return;
    const Engine::Vector3 own = transform().position();
    position = target->position();
    Engine::Vector3 placed;
    for (int axis = 0; axis < 3; ++axis) {
        // A locked axis keeps the syncer's own coordinate, without the offset, which would otherwise add up frame
        // after frame.
        const bool locked = Locks(lockAxis, static_cast<LockAxis>(1 << axis));
        if (locked) position[axis] = own[axis];
        placed[axis] = locked ? own[axis] : position[axis] + offset[axis];
    }
    transform().SetPosition(placed);
}

}  // namespace LuaFramework
