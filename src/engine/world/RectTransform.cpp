/*
 * Lays out rectangles from their anchors, pivot and size. The setters for these store the field
 * and call UpdateRect, which derives the anchor point and the rectangle from the parent's
 * rectangle and passes a changed one on to the children. The local position is the anchor point
 * plus the anchored position, so the latter stays as it is when the anchor point moves.
 */
#include "engine/world/RectTransform.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace Engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    // The positions come last, because saved data sets fields in this order and the anchors move them.
    type.Property("rect", &RectTransform::rect)
        .Saved("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Saved("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Saved("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Saved("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Saved("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Saved("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Saved("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Saved("localPosition", &RectTransform::localPosition, &RectTransform::SetLocalPosition);
}

void RectTransform::SetSize(int axis, float length) {
    const Vector2 parentSize = m_parent ? m_parent->rectTransform().m_rect.size() : Vector2();
    Vector2 size = m_sizeDelta;
    // Solves size = parent size * anchor span + sizeDelta: in a parent 200 wide, with anchors at
    // 0.25 and 0.75, a length of 150 needs 150 - 100 = 50.
    size[axis] = length - parentSize[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
    SetSizeDelta(size);
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    SetLocalPosition(position + Vector3(m_anchorPoint, 0));
    m_anchoredPosition = position;
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    // With the pivot at 0.5, offsets of 10 and -10 give position 10 - 20 * 0.5 = 0 and sizeDelta
    // -20.
    SetAnchoredPosition(min + (max - min) * m_pivot);
    SetSizeDelta(max - min);
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    const Rect& r = m_rect;
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.yMax(), 0), Vector3(r.max(), 0), Vector3(r.xMax(), r.y, 0)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    std::array<Vector3, 4> corners = LocalCorners();
    for (Vector3& corner : corners) corner = TransformPoint(corner);
    return corners;
}

void RectTransform::CopyFrom(const RectTransform& other) {
    m_anchorMin = other.m_anchorMin;
    m_anchorMax = other.m_anchorMax;
    m_pivot = other.m_pivot;
    m_sizeDelta = other.m_sizeDelta;
    m_localRotation = other.m_localRotation;
    m_localAngles = other.m_localAngles;
    m_localScale = other.m_localScale;
    // The fields above bypass Change, so that the layout runs once, at the end. The position is
    // first set against the old anchor point, and UpdateRect sets it again if that point moves.
    Invalidate();
    SetAnchoredPosition3D(other.anchoredPosition3D());
    UpdateRect();
}

void RectTransform::Change(Vector2& field, Vector2 value) {
    if (std::exchange(field, value) != value) UpdateRect();
}

void RectTransform::UpdateRect() {
    const Rect outer = m_parent ? m_parent->rectTransform().m_rect : Rect();
    const Vector2 span = outer.size() * (m_anchorMax - m_anchorMin);
    // A parent from -100 to 100, anchors 0 and 0.5 and pivot 0.5 give a span of 100 and the point
    // -100 + 0 + 50 = -50.
    const Vector2 anchorPoint = outer.min() + outer.size() * m_anchorMin + span * m_pivot;
    if (std::exchange(m_anchorPoint, anchorPoint) != anchorPoint) SetAnchoredPosition(m_anchoredPosition);

    const Vector2 size = span + m_sizeDelta;
    const Rect rect{-size.x * m_pivot.x, -size.y * m_pivot.y, size.x, size.y};
    if (std::exchange(m_rect, rect) == rect) return;
    // Children are laid out before the callbacks below run, so these see a settled tree.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->rectTransform().UpdateRect();
    sceneObject().Notify(&Component::OnRectChanged);
    if (m_parent) m_parent->sceneObject().Notify(&Component::OnChildChanged);
}

}  // namespace Engine
