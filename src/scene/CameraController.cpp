#include "scene/CameraController.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"

using namespace Engine;

namespace {

/// Closer than this, squared, the glide is over.
constexpr float ArrivedSquared = 1e-10f;
/// A ray that runs this flat across z cannot carry the target to another z.
constexpr float FlatRay = 1e-6f;

}  // namespace

void CameraController::Describe(TypeBuilder<CameraController>& type) {
    type.Saved("zoomSpeed", &CameraController::zoomSpeed)
        .Saved("minZoomAmount", &CameraController::minZoomAmount)
        .Saved("maxZoomAmount", &CameraController::maxZoomAmount)
        .Saved("SmoothSpeed", &CameraController::SmoothSpeed)
        .Saved("SmoothTime", &CameraController::SmoothTime)
        .Method("OnPinch", &CameraController::OnPinch);
}

void CameraController::Awake() { cachedTransform = &transform(); }

void CameraController::Start() { m_camera = GetComponent<Camera>(); }

void CameraController::OnPinch(const PinchGesture& pinch) {
    if (!m_camera || !cachedTransform) return;
    m_PreviousPinchGesture = pinch;
    m_targetPos = TargetFor(pinch);
    Zooming = true;
    ReportZoom(true);
    if (pinch.state == GestureState::Ended) ReportZoom(false);
}

/// The target moves along the ray under the pinch until its z is where the pinch asks, within the bounds.
Vector3 CameraController::TargetFor(const PinchGesture& pinch) const {
    const Ray ray = m_camera->ScreenPointToRay(pinch.position);
    const Vector3 base = Zooming ? m_targetPos : cachedTransform->position();
    const float wanted =
        std::max(std::min(base.z + pinch.delta * zoomSpeed * SmoothSpeed, maxZoomAmount), minZoomAmount);
    if (!std::isfinite(wanted)) return base;
    // A ray across the view, with no z, would take the target to infinity: it moves along z alone.
    if (std::abs(ray.direction.z) < FlatRay) return {base.x, base.y, wanted};
    return base + ray.direction * ((wanted - base.z) / ray.direction.z);
}

void CameraController::Update() {
    if (!Zooming || !cachedTransform) return;
    const Vector3 position = SmoothDamp(cachedTransform->position(), m_targetPos, m_currentVelocity, SmoothTime,
                                        Infinity, Time::deltaTime());
    cachedTransform->SetPosition(position);
    const Vector3 left = m_targetPos - position;
    if (glm::dot(left, left) < ArrivedSquared) Zooming = false;
}

void CameraController::ReportZoom(bool zooming) {
    if (LuaFramework::LuaManager* lua = LuaFramework::LuaManager::instance()) lua->OnZoom(zooming);
}
