#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "engine/world/Component.h"

namespace XFramework {

/// Coloured, timestamped lines on a text that covers the whole screen, newest on top. The overlay is made on first
/// use in the current scene, and goes with it.
class ScreenDebug : public Engine::Component {
public:
    enum class MsgType { Debug = 0, Warning = 1, Error = 2 };

    static void Describe(Engine::TypeBuilder<ScreenDebug>& type);

    /// The overlay, made afresh when there is none.
    static ScreenDebug& Instance();
    static void Debug(std::string_view message) { Instance().Add(MsgType::Debug, message); }
    static void Warning(std::string_view message) { Instance().Add(MsgType::Warning, message); }
    static void Error(std::string_view message) { Instance().Add(MsgType::Error, message); }
    /// Empties the overlay, when there is one.
    static void Clear();

    /// The opening tag of each type's lines.
    static std::string_view MsgColor(MsgType type);
    static constexpr std::string_view MSG_END = "</color>\n";

    const std::string& text() const { return msgbuffer; }

private:
    void Add(MsgType type, std::string_view message);
    Engine::Text& textobj();

    static inline Engine::Ref<ScreenDebug> _instance;
    Engine::Ref<Engine::Text> m_text;
    std::string msgbuffer;
};

/// Shows a smoothed count of frames per second in the text on its object. The object's parent outlives scene loads.
class FPSCounter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FPSCounter>& type);

    float fps = 60;

private:
    void Awake() override;
    void LateUpdate() override;

    Engine::Ref<Engine::Text> text;
};

/// Outlines for authoring scenes, drawn with the engine's gizmo lines.
class GizmoUtility {
public:
    /// In the plane of constant z through `position`.
    static void DrawCircle(Engine::Vector3 position, float radius, Engine::Color color);
    /// A shaft along `direction` with a four-stroke head at its end; nothing for a zero direction.
    static void DrawArrow(Engine::Vector3 beginPosition, Engine::Vector3 direction, Engine::Color color);
};

}  // namespace XFramework
