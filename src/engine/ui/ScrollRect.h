#pragma once

#include "engine/base/Event.h"
#include "engine/ui/PointerEvent.h"

namespace Engine {

/// Lets a content be dragged and flung behind a viewport. It moves on unscaled time, late in the frame.
class ScrollRect : public Component, public DragHandler {
public:
    /// What happens at the content's edges: nothing, it stretches past them and springs back, or it stops.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    static void Describe(TypeBuilder<ScrollRect>& type);

    /// The viewport, or its own rectangle when there is none.
    RectTransform& viewRect() const { return viewport ? *viewport : rectTransform(); }
    /// Active and enabled, with a content.
    bool IsActive() const;
    void StopMovement() { velocity = {}; }

    /// From 0, with the content's left or bottom edge at the view's, to 1 at the opposite edges.
    Vector2 normalizedPosition() const;

    void OnGrab(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// About how many seconds the content takes to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The part of a fling's speed that is left after a second.
    float decelerationRate = 0.125f;
    /// Of the content's anchored position, in units a second; also kept up during a drag.
    Vector2 velocity;
    /// Raised with the normalized position in each frame in which the content has moved.
    Event<Vector2> onValueChanged;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// The anchored positions along one axis at which the content covers the view.
    struct Travel {
        /// How far `position` lies beyond them.
        float Overshoot(float position) const { return position - Clamp(position, min, max); }

        float min;
        float max;
        float viewLength;
    };

    bool ScrollsAlong(int axis) const { return axis == 0 ? horizontal : vertical; }
    Travel TravelAlong(int axis) const;
    std::optional<Vector2> PointerInContentSpace(const PointerEvent& event) const;
    float Coast(int axis, float position, float seconds);
    void TrackDragVelocity(float seconds);

    /// The pointer that drags, while one does.
    std::optional<int> m_dragPointer;
    /// From the pointer to where the content would be if its edges did not hold it back.
    Vector2 m_grip;
    Vector2 m_lastPosition;
};

}  // namespace Engine
