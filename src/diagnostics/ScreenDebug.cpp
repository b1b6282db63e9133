/*
 * Shows debug messages and a frame rate on the screen and draws helper shapes with gizmo lines.
 * The message overlay is built by the first call of Instance; Add and Clear then edit one text
 * buffer and hand it whole to the Text component.
 */
#include "diagnostics/ScreenDebug.h"

#include <fmt/format.h>
#include <cmath>
#include <numbers>

#include "diagnostics/LocalClock.h"
#include "engine/base/Screen.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/DebugLines.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/world/RectTransform.h"
#include "engine/world/SceneObject.h"

namespace XFramework {

using Engine::Vector3;

void ScreenDebug::Describe(Engine::TypeBuilder<ScreenDebug>&) {}

// Opens a colour tag and leaves it open; Add puts MSG_END after the message.
std::string_view ScreenDebug::MsgColor(MsgType type) {
    switch (type) {
        case MsgType::Warning: return "<color=#ffff00ff>[Warning]";
        case MsgType::Error: return "<color=#ff0000ff>[Error]";
        default: return "<color=#ffffffff>[Debug]";
    }
}

// Builds a canvas with a text object below it, and later calls return the same overlay.
// ScreenDebug goes on the object that carries the Text, because textobj() looks for it there.
ScreenDebug& ScreenDebug::Instance() {
    if (_instance) return *_instance;
    Engine::SceneObject& canvasObject = Engine::SceneObject::Create("DebugCanvas");
    canvasObject.AddComponent<Engine::Canvas>().SetRenderMode(Engine::RenderMode::Overlay);
    Engine::SceneObject& textObject = Engine::SceneObject::Create("ScreenDebug", &canvasObject.transform());
    Engine::Text& text = textObject.AddComponent<Engine::Text>();
    text.SetFont(&Engine::Font::FromSystem("Arial"));
    text.SetFontSize(14);
    text.SetRichText(true);
    Engine::RectTransform& place = textObject.transform().rectTransform();
    place.SetSizeDelta(Engine::Screen::size());
    place.SetAnchoredPosition3D({0, 0, 0});
    _instance = &textObject.AddComponent<ScreenDebug>();
    return *_instance;
}

// Does nothing before the overlay exists, rather than creating one just to empty it.
void ScreenDebug::Clear() {
    if (!_instance) return;
    _instance->msgbuffer.clear();
    _instance->textobj().SetText({});
}

// Looks the Text up on first use and remembers it.
Engine::Text& ScreenDebug::textobj() {
    if (!m_text) m_text = GetComponent<Engine::Text>();
    if (!m_text) throw Engine::Error("the screen debug overlay has lost its text");
    return *m_text;
}

// Inserts at the front, so the newest message stands on top.
void ScreenDebug::Add(MsgType type, std::string_view message) {
    msgbuffer.insert(0, fmt::format("{} Time: {} : {}{}", MsgColor(type), LocalTimeText(), message, MSG_END));
    textobj().SetText(msgbuffer);
}

void FPSCounter::Describe(Engine::TypeBuilder<FPSCounter>&) {}

// Keeps the parent object across scenes, not this one alone; without a parent nothing is kept.
void FPSCounter::Awake() {
    text = GetComponent<Engine::Text>();
    if (Engine::Transform* parent = transform().parent()) parent->sceneObject().KeepAcrossScenes();
}

// Smooths the rate, with long frames weighing more. At 30 fps, a frame of 0.02 s has a rate of 50
// and a weight of 0.02 / 0.52, so the figure moves to about 30.8.
void FPSCounter::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    // A stopped clock has no rate; the figure keeps its last value rather than turning into NaN.
    if (dt > 0) fps += (1 / dt - fps) * Engine::Clamp01(dt / (dt + 0.5f));
    if (text) text->SetText(fmt::format("{}fps", Engine::RoundToInt(fps)));
}

// Draws the ring in the XY plane as 60 chords of 6 degrees each. The last one ends at step 60, a
// full turn, which closes the ring.
void GizmoUtility::DrawCircle(Vector3 position, float radius, Engine::Color color) {
    constexpr int Segments = 60;
    Engine::Gizmos::color = color;
    auto point = [&](int step) {
        const double angle = 2 * std::numbers::pi * step / Segments;
        return position + radius * Vector3(std::cos(angle), std::sin(angle), 0);
    };
    for (int step = 0; step < Segments; ++step) Engine::Gizmos::DrawLine(point(step), point(step + 1));
}

// The length of direction is the length of the arrow.
void GizmoUtility::DrawArrow(Vector3 beginPosition, Vector3 direction, Engine::Color color) {
    const float length = glm::length(direction);
    // Written this way round to turn away NaN as well as zero, neither of which gives a direction
    // to look along.
    if (!(length > 0)) return;
    constexpr float HeadShare = 0.25f;
    constexpr float HeadAngle = 20;
    Engine::Gizmos::color = color;
    const Vector3 end = beginPosition + direction;
    Engine::Gizmos::DrawLine(beginPosition, end);
    const Engine::Quaternion look = Engine::LookRotation(direction);
    const Vector3 turns[] = {{HeadAngle, 0, 0}, {-HeadAngle, 0, 0}, {0, HeadAngle, 0}, {0, -HeadAngle, 0}};
    for (const Vector3& turn : turns) {
        // Tilts the backward axis by 20 degrees, then turns it to the arrow's direction. Each of
        // the four head lines is a quarter of the arrow: 1 for a length of 4.
        const Vector3 back = look * Engine::FromEuler(turn) * Vector3(0, 0, -1);
        Engine::Gizmos::DrawLine(end, end + HeadShare * length * back);
    }
}

}  // namespace XFramework
