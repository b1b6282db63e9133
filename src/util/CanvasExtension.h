#pragma once

#include "engine/base/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace XFramework::Extension {

/// Short operations on canvases, for the UI code.
class CanvasExtension {
public:
    /// Sorts the canvas on its own, at that order.
    static void SortingOrder(Engine::Canvas& canvas, int order);
};

/// Short operations on canvas scalers, for the UI code.
class CanvasScalerExtension {
public:
    /// Matches the height on a screen that is wider than the reference resolution, else the width, so that the
    /// reference layout always fits whole.
    static void Match(Engine::CanvasScaler& scaler);
    static void Match(Engine::CanvasScaler& scaler, Engine::Vector2 referenceResolution);
};

}  // namespace XFramework::Extension
