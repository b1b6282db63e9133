#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace Engine {

enum class GestureState { Started = 1, InProgress = 2, Ended = 4 };

struct PinchGesture {
    static void Describe(TypeBuilder<PinchGesture>& type);

    GestureState state = GestureState::Started;
    /// Midway between the fingers, in screen pixels.
    Vector2 position;
    /// By how many pixels the gap between the fingers has grown since the last event.
    float delta = 0;
};

/// Sends the message "OnPinch", with a `PinchGesture`, to its object while two fingers change their distance or the
/// mouse wheel turns.
class PinchRecognizer final : public Component {
public:
    static void Describe(TypeBuilder<PinchRecognizer>& type);

    /// How many pixels the gap must change before a pinch starts.
    float minDistance = 5;
    /// The pixels that a notch of the wheel stands for.
    float wheelStep = 20;

private:
    void Update() override;
    void OnDisable() override;

    void FollowFingers(Vector2 first, Vector2 second);
    void FollowWheel();
    void Step(Vector2 position, float delta);
    void Finish();
    void Send(GestureState state, float delta);

    /// The gap at the last event, or when the second finger came down.
    std::optional<float> m_gap;
    Vector2 m_position;
    double m_wheelRestsAt = 0;
    bool m_pinching = false;
};

}  // namespace Engine
