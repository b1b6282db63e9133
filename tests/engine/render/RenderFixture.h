#pragma once

#include "engine/render/Camera.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"

namespace Testing {

/// An orthographic camera ten units before the origin, looking along z, that shows `halfHeight` world units above
/// and below the middle of the screen and clears it to its background colour.
inline Engine::Camera& OrthographicCamera(float halfHeight) {
    Engine::Camera& camera = Engine::SceneObject::Create("camera").AddComponent<Engine::Camera>();
    camera.transform().SetPosition({0, 0, -10});
    camera.orthographic = true;
    camera.orthographicSize = halfHeight;
    camera.clear = Engine::CameraClear::Color;
    return camera;
}

}  // namespace Testing
