/*
 * Moves a content behind a view, by a pointer or by its own speed. Drag events place the content
 * at once, while `LateUpdate` measures the speed of the drag or, with no pointer held, lets the
 * content coast and spring back. `TravelAlong` supplies the limits for all of this, in the same
 * units as the content's anchored position. `m_lastPosition` links one frame to the next, for both
 * the speed and the change event.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenPoints.h"

namespace Engine {
namespace {

/// A fling slower than this has ended.
constexpr float RestingSpeed = 1;
/// A spring this near to the edge has arrived.
constexpr float RestingDistance = 0.05f;
/// About how many seconds of a drag make up the speed of its fling.
constexpr float VelocityMemory = 0.05f;

/// How far the content follows a pull past its edge: half as far at first, and never by the view's whole length.
float Stretch(float pull, float viewLength) {
    // With a view of 100, a pull of 200 moves the content by 200 * 100 / 400 = 50.
    return viewLength > 0 ? pull * viewLength / (std::abs(pull) + 2 * viewLength) : 0;
}

// The inverse of `Stretch`: with a view of 100, a stretch of 50 gives back the pull of 200. No
// pull reaches a stretch of the view's length or more, so such a stretch is returned as it is.
float PullFor(float stretch, float viewLength) {
    const float slack = viewLength - std::abs(stretch);
    return slack > 0 ? 2 * stretch * viewLength / slack : stretch;
}

}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Saved("content", &ScrollRect::content)
        .Saved("viewport", &ScrollRect::viewport)
        .Saved("horizontal", &ScrollRect::horizontal)
        .Saved("vertical", &ScrollRect::vertical)
        .Saved("movementType", &ScrollRect::movementType)
        .Saved("elasticity", &ScrollRect::elasticity)
        .Saved("inertia", &ScrollRect::inertia)
        .Saved("decelerationRate", &ScrollRect::decelerationRate)
        .Field("velocity", &ScrollRect::velocity)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("OnBeginDrag", &ScrollRect::OnBeginDrag)
        .Method("OnDrag", &ScrollRect::OnDrag)
        .Method("OnEndDrag", &ScrollRect::OnEndDrag);
}

bool ScrollRect::IsActive() const { return isActiveAndEnabled() && content && content->parent(); }

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 result;
    for (int axis = 0; axis < 2 && content; ++axis) {
        const Travel travel = TravelAlong(axis);
        const float range = travel.max - travel.min;
        // The highest position has the content's min edge at the view's, so the fraction is
        // counted down from `max`. With a travel from -300 to 0, a position of -75 gives 0.25.
        if (range > 0) result[axis] = (travel.max - content->anchoredPosition()[axis]) / range;
    }
    return result;
}

// A press alone halts a fling, before any drag has begun.
void ScrollRect::OnGrab(PointerEvent& event) {
    if (event.button == PointerButton::Primary) StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
    if (event.button != PointerButton::Primary || !IsActive()) return;
    const std::optional<Vector2> pointer = PointerInContentSpace(event);
    if (!pointer) return;
    m_dragPointer = event.pointerId;
    m_lastPosition = content->anchoredPosition();
    // Kept as an offset, so the content does not jump to the pointer when the drag begins.
    m_grip = m_lastPosition - *pointer;
    if (movementType != MovementType::Elastic) return;
    // Content that is caught while it springs back must not jump.
    for (int axis = 0; axis < 2; ++axis) {
        const Travel travel = TravelAlong(axis);
        const float stretch = travel.Overshoot(m_lastPosition[axis]);
        // Makes `OnDrag` see the full pull behind the present stretch. With a stretch of 50 in a
        // view of 100 the grip grows by 150; an unmoved pointer then gives a pull of 200, which
        // `Stretch` turns back into 50.
        m_grip[axis] += PullFor(stretch, travel.viewLength) - stretch;
    }
}

void ScrollRect::OnDrag(PointerEvent& event) {
    if (m_dragPointer != event.pointerId || !IsActive()) return;
    const std::optional<Vector2> pointer = PointerInContentSpace(event);
    if (!pointer) return;
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (!ScrollsAlong(axis)) continue;
        position[axis] = (*pointer)[axis] + m_grip[axis];
        if (movementType == MovementType::Unrestricted) continue;
        const Travel travel = TravelAlong(axis);
        // Taken before the clamp, which would wipe out the overshoot.
        const float pull = travel.Overshoot(position[axis]);
        position[axis] = Clamp(position[axis], travel.min, travel.max);
        if (movementType == MovementType::Elastic) position[axis] += Stretch(pull, travel.viewLength);
    }
    content->SetAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEvent& event) {
    // The end of another pointer's drag leaves this one going.
    if (m_dragPointer == event.pointerId) m_dragPointer.reset();
}

void ScrollRect::LateUpdate() {
    if (!IsActive()) return;
    const float seconds = Time::unscaledDeltaTime();
    // `TrackDragVelocity` divides by this time.
    if (seconds <= 0) return;
    if (m_dragPointer) {
        TrackDragVelocity(seconds);
    } else {
        // `Coast` takes its limits from the content's rectangle, so pending layout changes have to
        // be settled first.
        RebuildDirtyLayouts();
        const Vector2 from = content->anchoredPosition();
        const Vector2 to(Coast(0, from.x, seconds), Coast(1, from.y, seconds));
        if (to != from) content->SetAnchoredPosition(to);
    }
    const Vector2 position = content->anchoredPosition();
    // The new position is stored only now, as `TrackDragVelocity` needs that of the last frame.
    // Moves made by drag events since then are caught here too.
    if (std::exchange(m_lastPosition, position) != position) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnDisable() {
    // Later drag events of this pointer are ignored until a new drag begins.
    m_dragPointer.reset();
    StopMovement();
}

ScrollRect::Travel ScrollRect::TravelAlong(int axis) const {
    const RectTransform& view = viewRect();
    float viewMin = view.rect().min()[axis];
    float viewMax = view.rect().max()[axis];
    if (const Transform* space = content->parent(); space && space != &view) {
        // The content's anchored position is measured in its parent's space, so the view's corners
        // are brought there through world space. When the parent is the view itself, they are
        // there already.
        viewMin = space->InverseTransformPoint(view.TransformPoint({view.rect().min(), 0}))[axis];
        viewMax = space->InverseTransformPoint(view.TransformPoint({view.rect().max(), 0}))[axis];
    }
    const float anchor = content->anchorPoint()[axis];
    const float scale = content->localScale()[axis];
    // The anchored position that brings the two min edges together; the next line does so for the
    // max edges. For a view from 0 to 100 and an unscaled content from 0 to 400, with its anchor
    // at 0, they are 0 and -300.
    const float atMinEdge = viewMin - anchor - content->rect().min()[axis] * scale;
    const float atMaxEdge = viewMax - anchor - content->rect().max()[axis] * scale;
    if (atMaxEdge <= atMinEdge) return {atMaxEdge, atMinEdge, viewMax - viewMin};
    // Content that is shorter than the view rests on the side of its pivot.
    const float rest = LerpUnclamped(atMinEdge, atMaxEdge, content->pivot()[axis]);
    // Equal limits leave no travel, so every move away counts as overshoot.
    return {rest, rest, viewMax - viewMin};
}

std::optional<Vector2> ScrollRect::PointerInContentSpace(const PointerEvent& event) const {
    // Uses the parent's space, as the content's own would move along with the drag. Callers check
    // `IsActive` first, which makes sure of the content and its parent.
    return ScreenPointToLocal(content->parent()->rectTransform(), event.position, event.pressCamera());
}

/// One frame of free movement along an axis; gives the new position.
float ScrollRect::Coast(int axis, float position, float seconds) {
    float& speed = velocity[axis];
    // A speed that is not finite is dropped before it can spoil the position.
    if (!ScrollsAlong(axis) || !std::isfinite(speed)) {
        speed = 0;
        return position;
    }
    const Travel travel = TravelAlong(axis);
    if (movementType == MovementType::Elastic && travel.Overshoot(position) != 0) {
        const float edge = Clamp(position, travel.min, travel.max);
        // `speed` is passed by reference, so the spring takes over the speed of the fling and
        // carries its own into the next frame.
        position = SmoothDamp(position, edge, speed, elasticity, Infinity, seconds);
        if (std::abs(position - edge) >= RestingDistance) return position;
        speed = 0;
        return edge;
    }
    // Raising the rate to the elapsed time makes the decay independent of the frame rate: at
    // 0.125, a third of a second halves the speed.
    speed = inertia ? speed * std::pow(Clamp01(decelerationRate), seconds) : 0;
    if (std::abs(speed) < RestingSpeed) speed = 0;
    position += speed * seconds;
    if (movementType != MovementType::Clamped || travel.Overshoot(position) == 0) return position;
    speed = 0;
    return Clamp(position, travel.min, travel.max);
}

void ScrollRect::TrackDragVelocity(float seconds) {
    const Vector2 now = (content->anchoredPosition() - m_lastPosition) / seconds;
    // Recent frames weigh more: one of 0.05 seconds replaces about 63% of the old speed. Holding
    // the pointer still therefore lets the speed fade before the release.
    velocity = Lerp(velocity, now, 1 - std::exp(-seconds / VelocityMemory));
}

}  // namespace Engine
