#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/Physics.h"

/// Raycasts for Lua, with the hit as a further result.
class PhysicsTools {
public:
    static void Describe(Engine::TypeBuilder<PhysicsTools>& type);

    /// Up to 9999 units, against the layers that rays see by default.
    static bool Raycast(Engine::Ray ray, Engine::RaycastHit& hit);
    static bool RaycastLayer(Engine::Ray ray, Engine::RaycastHit& hit, float maxDistance, int layerMask);
};
