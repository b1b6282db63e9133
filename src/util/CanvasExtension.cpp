#include "util/CanvasExtension.h"

#include "engine/base/Screen.h"

namespace XFramework::Extension {

void CanvasExtension::SortingOrder(Engine::Canvas& canvas, int order) {
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);
}

void CanvasScalerExtension::Match(Engine::CanvasScaler& scaler) {
    const Engine::Vector2 screen = Engine::Screen::size();
    const Engine::Vector2 reference = scaler.referenceResolution;
    // Compared as products, so that a reference of no height divides nothing by zero.
    scaler.match = screen.x * reference.y > reference.x * screen.y ? 1.0f : 0.0f;
}

void CanvasScalerExtension::Match(Engine::CanvasScaler& scaler, Engine::Vector2 referenceResolution) {
    scaler.referenceResolution = referenceResolution;
    Match(scaler);
}

}  // namespace XFramework::Extension
