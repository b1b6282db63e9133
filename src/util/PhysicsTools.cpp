/*
 * Passes raycasts on to the engine's physics, either with a fixed length and the default layers or
 * with both chosen by the caller.
 */
#include "util/PhysicsTools.h"

#include "engine/meta/TypeBuilder.h"

namespace {

constexpr float RayLength = 9999;

}  // namespace

bool PhysicsTools::Raycast(Engine::Ray ray, Engine::RaycastHit& hit) {
    return Engine::Physics::Raycast(ray, hit, RayLength, Engine::Physics::DefaultRaycastLayers);
}

bool PhysicsTools::RaycastLayer(Engine::Ray ray, Engine::RaycastHit& hit, float maxDistance, int layerMask) {
    return Engine::Physics::Raycast(ray, hit, maxDistance, layerMask);
}

// The lambdas take the hit as a pointer, the form of a further result in this binding, and hand it
// on as a reference.
void PhysicsTools::Describe(Engine::TypeBuilder<PhysicsTools>& type) {
    type.Constructor<>()
        .Static("Raycast", [](Engine::Ray ray, Engine::RaycastHit* hit) { return Raycast(ray, *hit); })
        .Static("RaycastLayer", [](Engine::Ray ray, Engine::RaycastHit* hit, float maxDistance, int layerMask) {
            return RaycastLayer(ray, *hit, maxDistance, layerMask);
        });
}
