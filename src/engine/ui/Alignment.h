#pragma once

namespace Engine {

/// Where something stands in a rectangle that is larger than it.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The part of the spare room that lies to its left (axis 0) or above it (axis 1).
constexpr float SpareRoomBefore(Alignment alignment, int axis) {
    const int index = static_cast<int>(alignment);
    return static_cast<float>(axis == 0 ? index % 3 : index / 3) / 2;
}

}  // namespace Engine
