#pragma once

#include "engine/ui/PointerEvent.h"

namespace Engine {

class Selectable;

/// Turns the fingers and the mouse into events on the UI under them. It is always on.
class EventSystem {
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    /// All UI under a point of the screen, the frontmost first.
    static std::vector<PointerHit> RaycastAll(Vector2 screenPoint);

    /// The nearest object at or above this one that handles the event.
    static SceneObject* FindHandler(SceneObject* object, PointerEventType type);
    /// Gives the event to each of the object's handlers, and tells whether it has any. Their exceptions are logged.
    static bool Execute(SceneObject* object, PointerEventType type, PointerEvent& event);
    /// Gives it to the object that `FindHandler` finds, and returns that object.
    static SceneObject* ExecuteUpwards(SceneObject* object, PointerEventType type, PointerEvent& event);

    /// The control that was pressed last; none after a press on anything else.
    static Selectable* selected();
    static void SetSelected(Selectable* control);

    /// Delivers this frame's events. The frame calls it.
    static void Process();

    /// How many pixels a pressed pointer moves before it drags.
    static inline float dragThreshold = 10;
};

}  // namespace Engine
