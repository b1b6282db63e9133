#pragma once

#include "engine/ui/LayoutComponent.h"

namespace Engine {

/// Gives its object the size that the object's text, image or layout group asks for.
class SizeFitter final : public LayoutComponent, public LayoutController {
public:
    enum class Mode { None, Min, Preferred };

    static void Describe(TypeBuilder<SizeFitter>& type);

    void SetHorizontalFit(Mode mode) { Change(m_horizontalFit, mode); }
    void SetVerticalFit(Mode mode) { Change(m_verticalFit, mode); }

    void ArrangeLayout(int axis) override;
    bool arrangesChildren() const override { return false; }

private:
    Mode m_horizontalFit = Mode::None;
    Mode m_verticalFit = Mode::None;
};

}  // namespace Engine
