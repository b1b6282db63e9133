#pragma once

#include "engine/ui/LayoutComponent.h"

namespace Engine {

/// Overrules what its object asks of a layout, or takes the object out of its parent's.
class LayoutElement final : public LayoutComponent, public LayoutSource {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    LayoutSize MeasureLayout(int axis) override;
    int layoutPriority() const override { return 1; }

    // A negative length leaves that wish to the object's other components.
    void SetMinSize(Vector2 size) { Change(m_minSize, size); }
    void SetPreferredSize(Vector2 size) { Change(m_preferredSize, size); }
    void SetFlexibleSize(Vector2 shares) { Change(m_flexibleSize, shares); }

    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { Change(m_ignoreLayout, ignore); }

private:
    Vector2 m_minSize{-1};
    Vector2 m_preferredSize{-1};
    Vector2 m_flexibleSize{-1};
    bool m_ignoreLayout = false;
};

}  // namespace Engine
