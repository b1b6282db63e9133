#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Engine {

class Collider;
class Transform;

/// What a ray hit, and where.
struct RaycastHit {
    static void Describe(TypeBuilder<RaycastHit>& type);

    Ref<Collider> collider;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

/// Queries against the colliders of every scene, and which layers touch one another.
class Physics {
public:
    static void Describe(TypeBuilder<Physics>& type);

    /// Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = ~0;

    /// The nearest collider on a layer of `layerMask` within `maxDistance` along the ray; triggers count.
    static bool Raycast(Ray ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    /// Every such collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(Ray ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);

    /// Moves every collider to where its object now stands. Queries and contacts do this once a frame and once a
    /// fixed step by themselves; call it after moving something that a query in the same frame must see.
    static void SyncTransforms();

    /// Finds the contacts that began, stayed and ended since the last fixed step, and tells the objects.
    static void StepContacts();
};

}  // namespace Engine
