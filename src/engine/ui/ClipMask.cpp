/*
 * Keeps the link between a mask and the graphics added to it by hand, and computes the rectangle
 * left visible. The link is held on both sides, in `m_addedTo` and `m_added`, so `Add` and
 * `Remove` change the two together. Each change marks the graphic's look as changed.
 */
#include "engine/ui/ClipMask.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.min(), b.min());
    // The inner max keeps rectangles that don't overlap from giving a negative size; the result is
    // then empty.
    return Rect::Between(min, glm::max(min, glm::min(a.max(), b.max())));
}

}  // namespace

void ClipMask::Describe(TypeBuilder<ClipMask>& type) { type.Method("Add", &ClipMask::Add); }

void ClipMask::Add(MaskableGraphic& graphic) {
    if (graphic.m_addedTo.Get() == this) return;
    if (ClipMask* previous = graphic.m_addedTo.Get()) previous->Remove(graphic);
    graphic.m_addedTo = this;
    m_added.push_back(&graphic);
    graphic.MarkLookChanged();
}

void ClipMask::Remove(MaskableGraphic& graphic) {
    if (graphic.m_addedTo.Get() != this) return;
    graphic.m_addedTo = nullptr;
    std::erase_if(m_added, [&](const Ref<MaskableGraphic>& added) { return !added || added.Get() == &graphic; });
    graphic.MarkLookChanged();
}

void ClipMask::TellGraphics() {
    std::erase_if(m_added, [](const Ref<MaskableGraphic>& added) { return !added; });
    for (const Ref<MaskableGraphic>& graphic : m_added) graphic->MarkLookChanged();
}

// The corners' bounding box is taken in the target space, so a rotated mask clips to the upright
// box around it.
Rect ClipMask::VisibleRect(const Matrix4x4& fromWorld) const {
    const std::array<Vector3, 4> corners = rectTransform().WorldCorners();
    Vector2 min(MultiplyPoint(fromWorld, corners[0]));
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        const Vector2 point(MultiplyPoint(fromWorld, corner));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    Rect visible = Rect::Between(min, max);
    if (const ClipMask* outer = m_outer.Get(); outer && outer->isActiveAndEnabled() && outer != this)
        visible = Intersect(visible, outer->VisibleRect(fromWorld));
    return visible;
}

}  // namespace Engine
