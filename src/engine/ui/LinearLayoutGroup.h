#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// Lines its children up along one axis.
class LinearLayoutGroup : public LayoutGroup {
public:
    /// What decides the children's lengths along an axis.
    enum class Sizing {
        /// They keep their own.
        Own,
        /// They get what they ask for, and spare room by their flexible shares.
        Asked,
        /// As `Asked`, and each takes spare room even when it asks for none.
        Fill,
    };

    static void Describe(TypeBuilder<LinearLayoutGroup>& type);

    void SetSpacing(float spacing) { Change(m_spacing, spacing); }
    void SetChildWidth(Sizing sizing) { Change(m_childWidth, sizing); }
    void SetChildHeight(Sizing sizing) { Change(m_childHeight, sizing); }

    LayoutSize MeasureLayout(int axis) override;
    void ArrangeLayout(int axis) override;

protected:
    explicit LinearLayoutGroup(int mainAxis) : m_mainAxis(mainAxis) {}

private:
    LayoutSize MeasureChild(const RectTransform& child, int axis) const;
    LayoutSize MeasureChildren(int axis);
    void ArrangeAlong(const LayoutSize& total);
    void ArrangeAcross();

    int m_mainAxis;
    float m_spacing = 0;
    Sizing m_childWidth = Sizing::Own;
    Sizing m_childHeight = Sizing::Own;
    /// What each of `rectChildren` asked for when it was last measured.
    std::vector<LayoutSize> m_sizes;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace Engine
