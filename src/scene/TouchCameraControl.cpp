/*
 * Moves the main camera from touch input in three stages. While one finger moves, `Drag` shifts
 * the camera and records the direction and speed of the last step. Once no touches are left,
 * `Glide` uses that record to carry the camera on, measuring its slowdown from the time of the
 * lift. `LateUpdate` then brings the position back inside fixed bounds, whichever of the two moved
 * it. With two or more fingers down the camera neither drags nor glides.
 */
#include "scene/TouchCameraControl.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/DebugLines.h"
#include "engine/world/Transform.h"

using namespace Engine;

namespace {

/// Slower drags, in pixels a second, leave no fling behind.
constexpr float FlingSpeed = 100;
/// World units that a pixel a second of fling moves the camera in a second.
constexpr float FlingScale = 0.05f;
// Corner first, then size: x runs from -40 to 40 and y from -8 to 60. These limits are separate
// from `mapWidth` and `mapLength`, which affect only the editor's outline.
constexpr Rect Bounds = {-40, -8, 80, 68};

std::string VectorText(Vector3 v) {
    return "(" + FloatToText(v.x) + ", " + FloatToText(v.y) + ", " + FloatToText(v.z) + ")";
}

}  // namespace

void TouchCameraControl::Describe(TypeBuilder<TouchCameraControl>& type) {
    type.Saved("moveSensitivityX", &TouchCameraControl::moveSensitivityX)
        .Saved("invertMoveX", &TouchCameraControl::invertMoveX)
        .Saved("inertiaDuration", &TouchCameraControl::inertiaDuration)
        .Saved("maxZoom", &TouchCameraControl::maxZoom)
        .Saved("mapWidth", &TouchCameraControl::mapWidth)
        .Saved("mapLength", &TouchCameraControl::mapLength);
}

void TouchCameraControl::Start() {
    _camera = Camera::main();
    // Lowers a size that is too large and leaves smaller ones alone. It is checked once, at the
    // start.
    if (_camera && _camera->orthographicSize > maxZoom) _camera->orthographicSize = maxZoom;
}

void TouchCameraControl::Update() {
    if (Application::isEditor()) Gizmos::DrawWireBox({0, 0, 0}, {mapWidth, mapLength, 0});
    if (!_camera) return;
    const std::vector<Touch>& touches = Input::touches();
    // A non-zero velocity is what marks a fling as running; `Glide` sets it to 0 when the fling
    // has died out.
    if (touches.empty() && scrollVelocity != 0) Glide();
    if (touches.size() == 1) FollowFinger(touches.front());
}

/// The fling slows evenly to a stop over `inertiaDuration`.
void TouchCameraControl::Glide() {
    const float since = static_cast<float>(Time::time()) - timeTouchPhaseEnded;
    // Without a duration the fling is over as soon as it is free.
    const float spent = inertiaDuration > 0 ? since / inertiaDuration : 1;
    // The speed is worked out from the original velocity each time, so `scrollVelocity` must stay
    // unchanged during the glide. At 300 pixels a second and a duration of 1 s, half a second
    // after the lift leaves 150, which moves the camera at 7.5 units a second.
    const float speed = scrollVelocity * (1 - Clamp01(spent));
    const Vector3 step = Normalized(scrollDirection) * speed * FlingScale * Time::deltaTime();
    Transform& camera = _camera->transform();
    camera.SetPosition(camera.position() + step);
    if (spent >= 1) scrollVelocity = 0;
}

void TouchCameraControl::FollowFinger(const Touch& touch) {
    switch (touch.phase) {
        // Touching the screen stops a running fling at once.
        case TouchPhase::Began: scrollVelocity = 0; break;
        case TouchPhase::Moved: Drag(touch); break;
        // The speed was recorded by the last `Drag`; the lift adds only the moment from which it
        // fades.
        case TouchPhase::Ended: timeTouchPhaseEnded = static_cast<float>(Time::time()); break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled: break;
    }
}

void TouchCameraControl::Drag(const Touch& touch) {
    const float offset = touch.deltaPosition.x * moveSensitivityX * Time::deltaTime();
    const float depth = 0;
    Transform& camera = _camera->transform();
    Vector3 position = camera.position();
    // Only x changes in a drag. By default the camera goes against the finger, so the scene
    // appears to follow it.
    position.x += invertMoveX ? offset : -offset;
    camera.SetPosition(position);

    scrollDirection = Vector3(Normalized(touch.deltaPosition), 0);
    // A step of no measured time says nothing of the finger's speed.
    const float length = glm::length(touch.deltaPosition);
    // Moving 30 pixels in 0.1 s gives 300 pixels a second, enough for a fling; 5 pixels in the
    // same time give 50, which the next line sets to 0.
    scrollVelocity = touch.deltaTime > 0 ? length / touch.deltaTime : 0;
    // Written as a negated comparison so that a speed that is not a number is cleared as well as
    // one at or below the threshold.
    if (!(scrollVelocity > FlingSpeed)) scrollVelocity = 0;

    Log::Info("测试一下Touche" + FloatToText(depth));
    Log::Info("测试一下Touche" + VectorText(position));
    Log::Info("测试一下Touche" + FloatToText(scrollVelocity));
}

void TouchCameraControl::LateUpdate() {
    if (!_camera) return;
    Transform& camera = _camera->transform();
    const Vector3 position = camera.position();
    // Running after `Update` means that drags and glides need no limits of their own. The depth is
    // left as it is.
    camera.SetPosition(
        {Clamp(position.x, Bounds.x, Bounds.xMax()), Clamp(position.y, Bounds.y, Bounds.yMax()), position.z});
}
