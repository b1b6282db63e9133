/*
 * Fits cameras, canvases and panels to the shape of the actual screen. Most of the components do
 * their work once, in Awake or Start, on a camera, canvas or scaler that must sit on the same
 * object. SafeAreaCanvas instead checks its static offset on every Update, so one change from Lua
 * reaches every active panel.
 */
#include "ui/ScreenAdaptation.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Screen.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/world/SceneObject.h"
#include "ui/RequiredComponent.h"
#include "util/CanvasExtension.h"

namespace XFramework {

void CameraAdjust::Describe(Engine::TypeBuilder<CameraAdjust>& type) {
    type.Saved("referenceResolution", &CameraAdjust::referenceResolution);
}

void CameraAdjust::Start() {
    auto& camera = UI::RequiredComponent<Engine::Camera>(*this);
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    const Engine::Vector2 reference = referenceResolution;
    float viewHeight = reference.y;
    // The default rounding mode takes halves to the even neighbour.
    if (height / width > reference.y / reference.x) viewHeight = std::nearbyint(reference.x / width * height);
    camera.fieldOfView *= viewHeight / reference.y;
}

void CanvasBindCamera::Awake() {
    auto& canvas = UI::RequiredComponent<Engine::Canvas>(*this);
    canvas.SetRenderMode(Engine::RenderMode::Camera);
    canvas.SetCamera(Engine::Camera::main());
}

void CanvasScalerAdjust::Describe(Engine::TypeBuilder<CanvasScalerAdjust>& type) {
    type.Saved("rt", &CanvasScalerAdjust::rt);
}

void CanvasScalerAdjust::Awake() { scaler = GetComponent<Engine::CanvasScaler>(); }

void CanvasScalerAdjust::Start() {
    if (!scaler) throw Engine::Error("\"{}\" needs a canvas scaler on its object", name());
    Extension::CanvasScalerExtension::Match(*scaler);
}

void UI::CanvasScaleMatch::Start() {
    Extension::CanvasScalerExtension::Match(UI::RequiredComponent<Engine::CanvasScaler>(*this));
}

void SafeAreaCanvas::Describe(Engine::TypeBuilder<SafeAreaCanvas>& type) {
    type.Static("IsEditorSimulatorView", &SafeAreaCanvas::IsEditorSimulatorView)
        .Static("IsEditorGameView", &SafeAreaCanvas::IsEditorGameView)
        .StaticField("safeOffset", &SafeAreaCanvas::safeOffset)
        .StaticField("safeArea", &SafeAreaCanvas::safeArea)
        .Method("UpdateSafeArea", &SafeAreaCanvas::UpdateSafeArea)
        .ReadOnly("m_panel", &SafeAreaCanvas::m_panel)
        .Field("m_lastSafeOffset", &SafeAreaCanvas::m_lastSafeOffset);
}

void SafeAreaCanvas::Awake() {
    m_panel = &rectTransform();
    safeArea = Engine::Screen::safeArea();
}

void SafeAreaCanvas::UpdateSafeArea() {
    // The remembered offset starts at 9999 on every edge, so the first call gets past this test
    // even while safeOffset is still zero.
    if (m_lastSafeOffset == safeOffset) return;
    m_lastSafeOffset = safeOffset;
    const Engine::Rect area = Engine::Screen::safeArea();
    const float left = area.x + safeOffset.x;
    const float right = area.x + area.width + safeOffset.y;
    const float top = area.y + area.height + safeOffset.width;
    const float bottom = area.y + safeOffset.height;
    safeArea = {left, right, top, bottom};
    const Engine::Vector2 screen = Engine::Screen::size();
    // Anchors are fractions of the parent, so pixel edges are divided by the screen size: a bottom
    // edge at 120 on a screen 2400 high gives 0.05.
    m_panel->SetAnchorMin({left / screen.x, bottom / screen.y});
    m_panel->SetAnchorMax({right / screen.x, top / screen.y});
}

}  // namespace XFramework
