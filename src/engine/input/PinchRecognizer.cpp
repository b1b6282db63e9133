/*
 * Turns two fingers or the mouse wheel into OnPinch messages that run Started, InProgress, Ended.
 * Update follows the fingers while exactly two touches exist and both are down, and the wheel
 * otherwise. Both paths send through Step, and m_pinching tells it whether a pinch is already
 * running.
 */
#include "engine/input/PinchRecognizer.h"

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

/// Notches that follow each other within this many seconds are one pinch.
constexpr double WheelPause = 0.15;

}  // namespace

void PinchGesture::Describe(TypeBuilder<PinchGesture>& type) {
    type.Saved("state", &PinchGesture::state)
        .Saved("position", &PinchGesture::position)
        .Saved("delta", &PinchGesture::delta);
}

void PinchRecognizer::Describe(TypeBuilder<PinchRecognizer>& type) {
    type.Saved("minDistance", &PinchRecognizer::minDistance).Saved("wheelStep", &PinchRecognizer::wheelStep);
}

void PinchRecognizer::Update() {
    const std::vector<Touch>& touches = Input::touches();
    if (touches.size() == 2 && touches[0].isDown() && touches[1].isDown()) {
        FollowFingers(touches[0].position, touches[1].position);
    } else {
        m_gap.reset();
        FollowWheel();
    }
}

void PinchRecognizer::OnDisable() {
    m_gap.reset();
    Finish();
}

void PinchRecognizer::FollowFingers(Vector2 first, Vector2 second) {
    const float gap = glm::distance(first, second);
    if (!m_gap) m_gap = gap;
    const float delta = gap - *m_gap;
    // Until the pinch starts m_gap keeps the first gap, so slow spreading adds up: with
    // minDistance 5 and a first gap of 100, 103 sends nothing and 105 sends a delta of 5.
    if (delta == 0 || (!m_pinching && std::abs(delta) < minDistance)) return;
    m_gap = gap;
    Step((first + second) / 2.0f, delta);
}

void PinchRecognizer::FollowWheel() {
    if (Input::wheelDelta() != 0) {
        m_wheelRestsAt = Time::unscaledTime() + WheelPause;
        Step(Input::pointerPosition(), Input::wheelDelta() * wheelStep);
    } else if (Time::Reached(Time::unscaledTime(), m_wheelRestsAt)) {
        // Also ends a pinch of fingers once one lifts, as Update then comes here. Idle frames
        // reach this again and again, and Finish sends only when a pinch was running.
        Finish();
    }
}

void PinchRecognizer::Step(Vector2 position, float delta) {
    m_position = position;
    Send(std::exchange(m_pinching, true) ? GestureState::InProgress : GestureState::Started, delta);
}

void PinchRecognizer::Finish() {
    if (std::exchange(m_pinching, false)) Send(GestureState::Ended, 0);
}

void PinchRecognizer::Send(GestureState state, float delta) {
    const Value gesture = ToValue(PinchGesture{state, m_position, delta});
    sceneObject().SendMessage("OnPinch", {&gesture, 1});
}

}  // namespace Engine
