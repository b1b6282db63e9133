#pragma once

#include "engine/ui/CanvasScaler.h"
#include "engine/world/Component.h"

namespace XFramework {

/// Widens the vertical view of the camera on its object, at start, by as much as the screen is taller than
/// `referenceResolution` in proportion.
class CameraAdjust : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CameraAdjust>& type);

    Engine::Vector2 referenceResolution{1080, 1920};

protected:
    void Start() override;
};

/// Puts the canvas on its object in front of the main camera, once it is created.
class CanvasBindCamera : public Engine::Component {
protected:
    void Awake() override;
};

/// At start, has the canvas scaler on its object match height on a screen wider than its reference, and width
/// otherwise.
class CanvasScalerAdjust : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CanvasScalerAdjust>& type);

    Engine::Ref<Engine::CanvasScaler> scaler;
    Engine::Ref<Engine::RectTransform> rt;

protected:
    void Awake() override;
    void Start() override;
};

/// Fits its rectangle to the screen's safe area, moved by insets that Lua can change at any time.
class SafeAreaCanvas : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SafeAreaCanvas>& type);

    static bool IsEditorSimulatorView() { return false; }
    static bool IsEditorGameView() { return false; }

    /// Re-anchors the panel when `safeOffset` has changed since the last time.
    void UpdateSafeArea();

    /// Edge insets in screen pixels: x moves the left edge, y the right, width the top and height the bottom.
    static inline Engine::Rect safeOffset{0, 0, 0, 0};
    /// The edges that came out last, in the same order: x left, y right, width top, height bottom.
    static inline Engine::Rect safeArea;

    Engine::Ref<Engine::RectTransform> m_panel;
    Engine::Rect m_lastSafeOffset{9999, 9999, 9999, 9999};

protected:
    void Awake() override;

private:
    void Update() override { UpdateSafeArea(); }
};

namespace UI {

/// At start, chooses the match of the canvas scaler on its object by the screen's aspect.
class CanvasScaleMatch : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace UI
}  // namespace XFramework
