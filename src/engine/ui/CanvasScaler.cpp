/*
 * Works out a root canvas's scale from the screen size, and refits the canvas as soon as the
 * scaler is enabled.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Saved("referenceResolution", &CanvasScaler::referenceResolution)
        .Saved("match", &CanvasScaler::match)
        .Saved("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    // Written as a negation so that NaN sizes end here too, before they reach the divisions and
    // logarithms.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screenSize.x > 0 && screenSize.y > 0)) return 1;
    // Between the two axes by their logarithms, so that halving one and doubling the other cancel out.
    const float wide = std::log2(screenSize.x / referenceResolution.x);
    const float high = std::log2(screenSize.y / referenceResolution.y);
    // With a 540 by 960 reference, a 1080 by 960 screen gives 1 and 0; at match 0.5 that is 2^0.5,
    // about 1.41.
    return std::exp2(LerpUnclamped(wide, high, Clamp01(match)));
}

void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled() && canvas->isRoot())
        canvas->FitScreen();
}

}  // namespace Engine
