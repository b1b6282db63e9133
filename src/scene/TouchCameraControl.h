#pragma once

#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

/// Pans the main camera sideways under one finger; a quick lift lets it glide on for a while, and the camera
/// stays within the map.
class TouchCameraControl : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TouchCameraControl>& type);

    float moveSensitivityX = 0.5f;
    bool invertMoveX = false;
    /// Seconds that a fling takes to die out.
    float inertiaDuration = 1;
    /// The most orthographic size that the camera may start with.
    float maxZoom = 80;
    /// The map area that the editor outlines, about the world's origin.
    float mapWidth = 85;
    float mapLength = 60;

    Engine::Ref<Engine::Camera> _camera;
    /// Pixels a second of the last drag step; 0 when nothing glides.
    float scrollVelocity = 0;
    /// Game time of the last lift.
    float timeTouchPhaseEnded = 0;
    /// Screen direction of the last drag step.
    Engine::Vector3 scrollDirection{0, 0, 0};

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Glide();
    void FollowFinger(const Engine::Touch& touch);
    void Drag(const Engine::Touch& touch);
};
