/*
 * Hands the sizes set on a component to layout as wishes.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Saved("minSize", Getter(&LayoutElement::m_minSize), &LayoutElement::SetMinSize)
        .Saved("preferredSize", Getter(&LayoutElement::m_preferredSize), &LayoutElement::SetPreferredSize)
        .Saved("flexibleSize", Getter(&LayoutElement::m_flexibleSize), &LayoutElement::SetFlexibleSize)
        .Saved("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
}

// A minimum size of (40, -1) asks for 40 in width and leaves the height to other sources, since
// `Wish` passes over negative values.
LayoutSize LayoutElement::MeasureLayout(int axis) {
    return {m_minSize[axis], m_preferredSize[axis], m_flexibleSize[axis]};
}

}  // namespace Engine
