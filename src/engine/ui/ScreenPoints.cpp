/*
 * Casts a line of sight from a screen point onto a rectangle's plane; each function builds on the
 * one before it, and an empty result passes through.
 */
#include "engine/ui/ScreenPoints.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace Engine {

std::optional<Vector3> ScreenPointToWorld(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    const Ray sight = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, 0}};
    const Vector3 normal = rect.forward();
    // A line parallel to the plane makes the divisor 0, which gives an infinity or NaN for the
    // check below to turn away. With the plane 10 away along its normal and a dot product of 0.5,
    // the distance is 20.
    const float distance = glm::dot(rect.position() - sight.origin, normal) / glm::dot(sight.direction, normal);
    // An overlay has no eye that its plane could lie behind.
    if (!std::isfinite(distance) || (camera && distance < 0)) return std::nullopt;
    return sight.GetPoint(distance);
}

std::optional<Vector2> ScreenPointToLocal(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    const std::optional<Vector3> world = ScreenPointToWorld(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    // The point lies in the rectangle's plane, so dropping its local z loses nothing.
    return Vector2(rect.InverseTransformPoint(*world));
}

bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    const std::optional<Vector2> local = ScreenPointToLocal(rect, screenPoint, camera);
    return local && rect.rect().Contains(*local);
}

}  // namespace Engine
