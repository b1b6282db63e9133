#pragma once

#include <vector>

#include "engine/world/SceneObject.h"

namespace Engine {

class Camera;

enum class PointerButton { Primary, Secondary, Middle };
enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

/// A piece of UI that lies under a point of the screen.
struct PointerHit {
    Ref<SceneObject> sceneObject;
    /// The camera through which it is seen; empty on an overlay canvas.
    Ref<Camera> camera;
};

/// What is known about one finger or mouse. The same record goes with all of its events.
class PointerEvent final : public Object {
public:
    static void Describe(TypeBuilder<PointerEvent>& type);

    Camera* pressCamera() const;
    /// The camera of what the pointer is over now.
    Camera* enterCamera() const;

    int pointerId = 0;
    PointerButton button = PointerButton::Primary;
    // In screen pixels.
    Vector2 position;
    /// The movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;

    /// The frontmost UI under the pointer now, and when it was pressed.
    PointerHit currentHit;
    PointerHit pressHit;
    /// The object of `currentHit`, then each one above it.
    std::vector<Ref<SceneObject>> hovered;
};

// A component receives pointer events by implementing these, for as long as it is active and enabled. A press, a
// click and a drag each go to the nearest object at or above the hit that has a handler for it.

/// Hears of the pointer coming over its object or anything below it, and leaving again.
class HoverHandler {
public:
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}

protected:
    ~HoverHandler() = default;
};

/// The release comes wherever the pointer is by then, or as soon as another object begins to drag.
class PressHandler {
public:
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}

protected:
    ~PressHandler() = default;
};

/// A click is a press and a release on the same handler, with no drag of another object between them.
class ClickHandler {
public:
    virtual void OnPointerClick(PointerEvent& event) = 0;

protected:
    ~ClickHandler() = default;
};

class DragHandler {
public:
    /// A press that may become a drag of this object.
    virtual void OnGrab(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent&) {}
    /// Whether the drag begins with the first movement, and not only after `EventSystem::dragThreshold`.
    virtual bool dragsAtOnce() const { return false; }

protected:
    ~DragHandler() = default;
};

}  // namespace Engine
