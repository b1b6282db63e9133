#pragma once

#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/LayoutComponent.h"

namespace Engine {

struct Padding {
    static void Describe(TypeBuilder<Padding>& type);

    float Before(int axis) const { return axis == 0 ? left : top; }
    float Total(int axis) const { return axis == 0 ? left + right : top + bottom; }
    bool operator==(const Padding&) const = default;

    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// Places its object's children. Offsets count from the left and from the top.
class LayoutGroup : public LayoutComponent, public LayoutSource, public LayoutController {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    const Padding& padding() const { return m_padding; }
    void SetPadding(Padding padding) { Change(m_padding, padding); }
    void SetChildAlignment(Alignment alignment) { Change(m_childAlignment, alignment); }

    bool arrangesChildren() const final { return true; }

protected:
    /// Brings `rectChildren` up to date: the active children that do not ask to be ignored.
    virtual void CollectChildren();

    /// Its own length inside the padding.
    float InnerLength(int axis) const { return rectTransform().rect().size()[axis] - m_padding.Total(axis); }
    /// Where something of this length begins, by the padding and the alignment.
    float StartOffset(int axis, float length) const;
    static void Place(RectTransform& child, int axis, float offset, float length);

    bool CanJoin(const SceneObject& object) const override;
    void OnChildrenChanged() override { MarkDirty(); }
    void OnChildChanged() override { MarkDirty(); }

    std::vector<Ref<RectTransform>> rectChildren;

private:
    Padding m_padding;
    Alignment m_childAlignment = Alignment::UpperLeft;
};

}  // namespace Engine
