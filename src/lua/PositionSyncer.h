#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/world/Transform.h"

namespace LuaFramework {

/// Keeps its object at a target's position plus an offset, late in each frame. A locked axis stays where it is.
/// It also draws debug lines for scripts.
class PositionSyncer : public Engine::Component {
public:
    enum class LockAxis : int32_t { None = 0, X = 1, Y = 2, Z = 4 };

    static void Describe(Engine::TypeBuilder<PositionSyncer>& type);

    /// A red line from the ray's origin to ten thousand times its direction, for `duration` seconds.
    static void Draw(Engine::Ray ray, float duration);
    /// For this frame.
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color);
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration);

    Engine::Ref<Engine::Transform> target;
    /// A set of axes.
    LockAxis lockAxis = LockAxis::None;
    Engine::Vector3 offset;

private:
    void LateUpdate() override;

    Engine::Vector3 position;
};

}  // namespace LuaFramework
