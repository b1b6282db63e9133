#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace Engine {

/// The screen as the player hands it in: in pixels, with the origin at the bottom left.
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSleepTimeout = -2;

    static int width() { return s_width; }
    static int height() { return s_height; }
    static Vector2 size() { return {s_width, s_height}; }
    /// The part that no notch or system bar covers.
    static Rect safeArea() { return s_safeArea.value_or(Rect{0, 0, size().x, size().y}); }

    static void Resize(int width, int height, std::optional<Rect> safeArea = {}) {
        s_width = width;
        s_height = height;
        s_safeArea = safeArea;
    }

    static inline int sleepTimeout = SystemSleepTimeout;

private:
    static inline int s_width = 540;
    static inline int s_height = 960;
    static inline std::optional<Rect> s_safeArea;
};

}  // namespace Engine
