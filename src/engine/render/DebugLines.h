#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Engine {

/// Lines in the world for developers. The cameras draw them only while `visible` is set.
class DebugLines {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
        /// On the unscaled clock.
        double until = 0;
    };

    static void Describe(TypeBuilder<DebugLines>& type);

    /// For `duration` real seconds, and at least for this frame.
    static void Draw(Vector3 from, Vector3 to, Color color, float duration = 0);
    static const std::vector<Line>& lines();
    /// Forgets the lines whose time is over. Every frame begins with it.
    static void Expire();

    static inline bool visible = false;
};

/// Debug lines of one frame, in the colour that was set last.
class Gizmos {
public:
    static void DrawLine(Vector3 from, Vector3 to) { DebugLines::Draw(from, to, color); }
    static void DrawWireBox(Vector3 center, Vector3 size);

    static inline Color color = Color::white();
};

}  // namespace Engine
