#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

class Canvas;
class Graphic;

/// All canvases together: their share of every frame, and what lies under a point of the screen.
class Canvases {
public:
    /// Running totals of the work done, for tests and benchmarks.
    struct Counters {
        uint64_t meshesBuilt = 0;
        uint64_t batchesFilled = 0;
    };

    /// Fills `found` with the graphics that take a pointer at this point, the one drawn last first.
    static void GraphicsAt(Vector2 screenPoint, std::vector<Graphic*>& found);

    /// Before the layout: fits the root canvases to the screen.
    static void FitScreen();
    /// After the layout: builds the meshes that are dirty, and refills the batches in which something has changed.
    static void Rebuild();

    static const Counters& counters() { return s_counters; }

private:
    friend class Canvas;
    friend class CanvasBatch;
    friend class Graphic;

    static Counters s_counters;
};

}  // namespace Engine
