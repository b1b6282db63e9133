#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in one frame. Positions are screen pixels from the bottom left.
struct Touch {
    bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }

    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    /// How far it has come since the frame before, and the real seconds since it last moved or began.
    Vector2 deltaPosition;
    float deltaTime = 0;
    /// When it last moved or began, on the unscaled clock.
    double changedAt = 0;
};

/// What a device, a replay or a test says that a finger did. The mouse is finger 0.
struct PointerAction {
    /// A `Move` of a finger that is not down is the mouse hovering; `Leave` ends the hovering.
    enum class Kind { Down, Move, Up, Cancel, Leave };

    Kind kind = Kind::Move;
    Vector2 position;
    int fingerId = 0;
};

/// The state of the fingers, which stands still within a frame.
class Input {
public:
    /// In the order they came down. A touch is `Began` in one frame and `Ended` or `Canceled` in a later one, however
    /// short it was; in the frame after that it is gone.
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static Touch GetTouch(int index);

    /// Where the mouse rests with no button down. Nothing while it is pressed or outside the window, and with fingers.
    static std::optional<Vector2> hoverPosition();
    /// Where the mouse or a finger last was.
    static Vector2 pointerPosition();
    /// The notches that the wheel has turned in this frame; away from the user is positive.
    static float wheelDelta();

    /// These take effect when the next frame begins.
    static void Post(const PointerAction& action);
    static void PostWheel(float notches, Vector2 position);

    /// Takes in what was posted. It is the work of the frame's input phase.
    static void Update();
};

}  // namespace Engine
