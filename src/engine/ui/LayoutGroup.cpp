/*
 * Holds what layout groups share: choosing the children, finding where content begins and writing
 * a child's place along one axis. Measuring and arranging are left to derived classes, which work
 * from `rectChildren`.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/LayoutElement.h"
#include "engine/world/SceneObject.h"

namespace Engine {

void Padding::Describe(TypeBuilder<Padding>& type) {
    type.Saved("left", &Padding::left)
        .Saved("right", &Padding::right)
        .Saved("top", &Padding::top)
        .Saved("bottom", &Padding::bottom)
        .Factory(
            [](float left, float right, float top, float bottom) {
                return Padding{left, right, top, bottom};
            },
            {0, 0, 0, 0});
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Saved("padding", Getter(&LayoutGroup::m_padding), &LayoutGroup::SetPadding)
        .Saved("childAlignment", Getter(&LayoutGroup::m_childAlignment), &LayoutGroup::SetChildAlignment);
}

void LayoutGroup::CollectChildren() {
    rectChildren.clear();
    for (const Transform* child : transform().children()) {
        const auto* element = child->GetComponent<LayoutElement>();
        // A disabled element's wish to be ignored does not count.
        const bool ignored = element && element->enabled() && element->ignoreLayout();
        if (child->sceneObject().activeSelf() && !ignored) rectChildren.emplace_back(child->rectTransform());
    }
}

// With 100 inside the padding, a length of 60 and a factor of 0.5, the content begins 20 past the
// padding.
float LayoutGroup::StartOffset(int axis, float length) const {
    return m_padding.Before(axis) + (InnerLength(axis) - length) * SpareRoomBefore(m_childAlignment, axis);
}

void LayoutGroup::Place(RectTransform& child, int axis, float offset, float length) {
    const auto with = [axis](Vector2 vector, float value) {
        vector[axis] = value;
        return vector;
    };
    // Both anchors go to 0 across (left) or 1 down (top); as they coincide, the size delta is the
    // length itself.
    const auto anchor = static_cast<float>(axis);
    child.SetAnchorMin(with(child.anchorMin(), anchor));
    child.SetAnchorMax(with(child.anchorMax(), anchor));
    child.SetSizeDelta(with(child.sizeDelta(), length));
    const float pivot = child.pivot()[axis];
    // Heights grow upwards while offsets count down, hence the signs: offset 10, length 40 and
    // pivot 0.25 give 20 across but -40 down.
    const float position = axis == 0 ? offset + length * pivot : -offset - length * (1 - pivot);
    if (position != child.anchoredPosition()[axis]) child.SetAnchoredPosition(with(child.anchoredPosition(), position));
}

bool LayoutGroup::CanJoin(const SceneObject& object) const { return !object.GetComponent<LayoutGroup>(); }

}  // namespace Engine
