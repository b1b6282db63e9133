#pragma once

#include <array>

#include "engine/world/Transform.h"

namespace Engine {

/// A transform with a rectangle that is anchored in its parent's. Every object has one, so none ever has to be
/// exchanged; until it is given a size it is a point, and behaves as a plain transform.
class RectTransform final : public Transform {
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    /// In local space, where the pivot is the origin.
    const Rect& rect() const { return m_rect; }

    // Fractions of the parent's rectangle.
    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor) { Change(m_anchorMin, anchor); }
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor) { Change(m_anchorMax, anchor); }

    /// A fraction of its own rectangle.
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot) { Change(m_pivot, pivot); }

    /// How much larger the rectangle is than the space between its anchors.
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 size) { Change(m_sizeDelta, size); }
    /// Gives the rectangle this length along an axis (0 or 1), whatever its anchors.
    void SetSize(int axis, float length);

    /// The pivot's place between the anchors, in the parent's space.
    Vector2 anchorPoint() const { return m_anchorPoint; }
    /// The pivot's offset from that place.
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { SetAnchoredPosition3D({position, m_localPosition.z}); }
    Vector3 anchoredPosition3D() const { return {m_anchoredPosition, m_localPosition.z}; }
    void SetAnchoredPosition3D(Vector3 position);

    // The corners' offsets from their anchors.
    Vector2 offsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, offsetMax()); }
    Vector2 offsetMax() const { return m_anchoredPosition + m_sizeDelta * (1.0f - m_pivot); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(offsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const;

    /// Takes over the other's anchors, size and local placement.
    void CopyFrom(const RectTransform& other);

private:
    friend class SceneObject;
    friend class Transform;

    RectTransform() = default;

    void Change(Vector2& field, Vector2 value);
    void UpdateRect();

    Vector2 m_anchorMin{0.5f};
    Vector2 m_anchorMax{0.5f};
    Vector2 m_pivot{0.5f};
    Vector2 m_sizeDelta;
    Rect m_rect;
};

}  // namespace Engine
