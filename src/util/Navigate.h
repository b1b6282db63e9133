#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Engine {
class Transform;
}

namespace Performance {

/// Straight-line movement toward a point, one step a call, for Lua.
class Navigate {
public:
    static void Describe(Engine::TypeBuilder<Navigate>& type);

    /// True, and nothing moves, once the transform stands on `dst`. Otherwise it moves at most `step` toward it (a
    /// negative step moves away) and the result is false, also when this step arrives.
    static bool MoveTo(Engine::Transform& transform, Engine::Vector3 dst, float step);
};

}  // namespace Performance
