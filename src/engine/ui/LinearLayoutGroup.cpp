/*
 * Measures a group's children along one axis, then places them: end to end on the main axis, each
 * on its own across it. Measuring and arranging both start from `MeasureChildren`, which refills
 * `m_sizes` in step with `rectChildren`. The two arranging methods read both lists by the same
 * index, so they rely on that call having just run for the same axis.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void LinearLayoutGroup::Describe(TypeBuilder<LinearLayoutGroup>& type) {
    type.Saved("spacing", Getter(&LinearLayoutGroup::m_spacing), &LinearLayoutGroup::SetSpacing)
        .Saved("childWidth", Getter(&LinearLayoutGroup::m_childWidth), &LinearLayoutGroup::SetChildWidth)
        .Saved("childHeight", Getter(&LinearLayoutGroup::m_childHeight), &LinearLayoutGroup::SetChildHeight);
}

LayoutSize LinearLayoutGroup::MeasureLayout(int axis) {
    const LayoutSize inner = MeasureChildren(axis);
    // Padding is a length and widens both sizes; the flexible part is a weight, so it passes
    // through unchanged.
    return {inner.min + padding().Total(axis), inner.preferred + padding().Total(axis), inner.flexible};
}

void LinearLayoutGroup::ArrangeLayout(int axis) {
    const LayoutSize total = MeasureChildren(axis);
    if (axis == m_mainAxis)
        ArrangeAlong(total);
    else
        ArrangeAcross();
}

LayoutSize LinearLayoutGroup::MeasureChild(const RectTransform& child, int axis) const {
    const Sizing sizing = axis == 0 ? m_childWidth : m_childHeight;
    if (sizing == Sizing::Own) {
        // Fitted before its rectangle is read, so that the length is the current one. With equal
        // min and preferred and no flexible share, arranging gives the same length back.
        FitOwnSize(child, axis);
        const float length = child.rect().size()[axis];
        return {length, length, 0};
    }
    // Qualified, since the member of the same name would hide the free function.
    LayoutSize size = Engine::MeasureLayout(child, axis);
    if (sizing == Sizing::Fill) size.flexible = std::max(size.flexible, 1.0f);
    return size;
}

/// Fills `m_sizes`, and gives what the children ask for together, with the spacing between them.
LayoutSize LinearLayoutGroup::MeasureChildren(int axis) {
    CollectChildren();
    m_sizes.clear();
    const auto join = [&](float a, float b) { return axis == m_mainAxis ? a + b : std::max(a, b); };
    // `size()` is unsigned, so without the check for an empty list the subtraction would wrap
    // around. Three children with a spacing of 10 need 20.
    const float gaps = axis == m_mainAxis && !rectChildren.empty() ? m_spacing * (rectChildren.size() - 1) : 0;
    LayoutSize total{gaps, gaps, 0};
    for (size_t i = 0; i < rectChildren.size(); ++i) {
        const LayoutSize size = MeasureChild(*rectChildren[i], axis);
        total = {join(total.min, size.min), join(total.preferred, size.preferred), join(total.flexible, size.flexible)};
        m_sizes.push_back(size);
    }
    return total;
}

void LinearLayoutGroup::ArrangeAlong(const LayoutSize& total) {
    const float room = InnerLength(m_mainAxis);
    // One flexible child is enough to use up all the room; without any, the row stops at its
    // preferred length.
    const float used = Clamp(room, total.min, total.flexible > 0 ? Infinity : total.preferred);
    // Children grow from min to preferred in step: with totals of 100 and 200 and a room of 150,
    // each gets half of its own difference.
    const float growth = InverseLerp(total.min, total.preferred, room);
    // With a preferred total of 200, 260 used and flexible shares adding up to 3, each unit of
    // share is worth 20.
    const float share = used > total.preferred ? (used - total.preferred) / total.flexible : 0;
    float offset = StartOffset(m_mainAxis, used);
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        const LayoutSize size = m_sizes[i];
        const float length = Lerp(size.min, size.preferred, growth) + size.flexible * share;
        Place(*rectChildren[i], m_mainAxis, offset, length);
        offset += length + m_spacing;
    }
}

void LinearLayoutGroup::ArrangeAcross() {
    const int axis = 1 - m_mainAxis;
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        const LayoutSize size = m_sizes[i];
        const float length = Clamp(InnerLength(axis), size.min, size.flexible > 0 ? Infinity : size.preferred);
        Place(*rectChildren[i], axis, StartOffset(axis, length), length);
    }
}

}  // namespace Engine
