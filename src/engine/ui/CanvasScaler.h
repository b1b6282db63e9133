#pragma once

#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace Engine {

/// Scales the root canvas on its object, so that a layout made for one resolution fits every screen.
class CanvasScaler final : public Component {
public:
    static void Describe(TypeBuilder<CanvasScaler>& type);

    /// Screen pixels for each unit of the canvas.
    float ScaleFor(Vector2 screenSize) const;

    Vector2 referenceResolution{540, 960};
    /// At 0 the canvas is as wide as the reference, at 1 as high.
    float match = 0;
    float referencePixelsPerUnit = 100;

private:
    void OnEnable() override;
};

}  // namespace Engine
