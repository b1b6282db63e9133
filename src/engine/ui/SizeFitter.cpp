/*
 * Sets the width and height of its own rectangle to the minimum or preferred size measured for
 * that axis, each by its own mode.
 */
#include "engine/ui/SizeFitter.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void SizeFitter::Describe(TypeBuilder<SizeFitter>& type) {
    type.Saved("horizontalFit", Getter(&SizeFitter::m_horizontalFit), &SizeFitter::SetHorizontalFit)
        .Saved("verticalFit", Getter(&SizeFitter::m_verticalFit), &SizeFitter::SetVerticalFit);
}

void SizeFitter::ArrangeLayout(int axis) {
    const Mode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
    // Leaves the size on this axis to whatever else sets it.
    if (mode == Mode::None) return;
    const LayoutSize size = MeasureLayout(rectTransform(), axis);
    rectTransform().SetSize(axis, mode == Mode::Min ? size.min : size.preferred);
}

}  // namespace Engine
