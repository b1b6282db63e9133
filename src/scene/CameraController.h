#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/input/PinchRecognizer.h"
#include "engine/render/Camera.h"

/// Zooms its camera with the pinches of the recogniser on its object: the camera glides towards a point on the ray
/// under the pinch, and Lua hears of each zooming step and of the pinch's end.
class CameraController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CameraController>& type);

    /// Receives every pinch of the recogniser on the same object.
    void OnPinch(const Engine::PinchGesture& pinch);

    Engine::Ref<Engine::Transform> cachedTransform;
    float zoomSpeed = 1;
    /// The bounds of the glide target's z.
    float minZoomAmount = 0;
    float maxZoomAmount = 50;
    float SmoothSpeed = 1;
    float SmoothTime = 0.05f;
    /// A glide towards the target is under way.
    bool Zooming = false;

    std::optional<Engine::PinchGesture> m_PreviousPinchGesture;
    Engine::Ref<Engine::Camera> m_camera;
    Engine::Vector3 m_targetPos{0, 0, 0};
    Engine::Vector3 m_currentVelocity{0, 0, 0};

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    Engine::Vector3 TargetFor(const Engine::PinchGesture& pinch) const;
    static void ReportZoom(bool zooming);
};
