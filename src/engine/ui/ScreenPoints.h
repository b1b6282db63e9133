#pragma once

#include <optional>

#include "engine/world/RectTransform.h"

// From the screen to the plane of a rectangle, as seen through a camera; through none on an overlay canvas.
// There is no point when the line of sight misses the plane.
namespace Engine {

class Camera;

std::optional<Vector3> ScreenPointToWorld(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
std::optional<Vector2> ScreenPointToLocal(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);

}  // namespace Engine
