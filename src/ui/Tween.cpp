/*
 * Moves a curve time between 0 and 1, frame by frame, and hands the curve's value there to
 * `UpdateTweenValue`. A play call sets direction and target; `Update` then waits out the delay and
 * steps towards the target, where the style decides whether to finish, start over or turn round.
 * `TweenState::Init`, called in `Awake`, has to come before any stepping, since the speed is 0
 * until then and nothing would move.
 */
#include "ui/Tween.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/RectTransform.h"

namespace XFramework::UI::Tweening {
namespace {

/// The curve time that a frame moves on. A frame of no time moves nothing, also at an endless speed, so that no
/// product of an endless speed and no time puts an undefined number into the tween.
float CurveStep(float speed, float seconds) { return seconds > 0 && speed != 0 ? speed * seconds : 0; }

}  // namespace

void TweenBase::Describe(Engine::TypeBuilder<TweenBase>& type) {
    type.Saved("m_TweenState", &TweenBase::m_TweenState)
        .Property("isPlaying", &TweenBase::isPlaying)
        .Property("onComplete", &TweenBase::onComplete)
        .Property("direction", &TweenBase::direction)
        .Property("tweenState", &TweenBase::tweenState)
        .Method("Play", &TweenBase::Play)
        .Method("PlayForward", &TweenBase::PlayForward)
        .Method("PlayReverse", &TweenBase::PlayReverse)
        .Method("Stop", &TweenBase::Stop)
        .Method("Reset", &TweenBase::Reset)
        .Method("ResetToBegin", &TweenBase::ResetToBegin)
        .Method("ResetToEnd", &TweenBase::ResetToEnd)
        .Method("UpdateTweenValue", &TweenBase::UpdateTweenValue)
        .Method("UpdateTweenValueToBegin", &TweenBase::UpdateTweenValueToBegin)
        .Method("UpdateTweenValueToEnd", &TweenBase::UpdateTweenValueToEnd);
}

void UITween::Describe(Engine::TypeBuilder<UITween>& type) {
    type.Property("rectTransform", [](const UITween& self) -> Engine::RectTransform& { return self.rectTransform(); });
}

void Tween::Start() {
    if (m_TweenState.playOnStart) Play();
}

// Without `reset` the play goes on from the curve time reached, say from 0.4 up to 1. The delay
// already waited is kept too; `Stop`, the resets and `Finish` are what set it back to 0.
void Tween::PlayForward(bool reset) {
    m_Direction = TweenDirection::Forward;
    m_CurveTargetTime = 1;
    if (reset) m_ElapsedTime = 0;
    m_IsPlaying = true;
}

void Tween::PlayReverse(bool reset) {
    m_Direction = TweenDirection::Reverse;
    m_CurveTargetTime = 0;
    // The way back starts at the curve's end, so a reset means 1 here.
    if (reset) m_ElapsedTime = 1;
    m_IsPlaying = true;
}

// The curve time stays, so `PlayForward(false)` can resume from it, after waiting the delay anew.
void Tween::Stop() {
    m_IsPlaying = false;
    m_DelayTime = 0;
}

// Goes to the end from which the present direction sets out. A pingpong tween on its way back
// therefore resets to its end value.
void Tween::Reset() {
    if (m_Direction == TweenDirection::Forward)
        ResetToBegin();
    else if (m_Direction == TweenDirection::Reverse)
        ResetToEnd();
}

void Tween::ResetToBegin() {
    m_IsPlaying = false;
    m_ElapsedTime = 0;
    m_DelayTime = 0;
    UpdateTweenValueToBegin();
}

void Tween::ResetToEnd() {
    m_IsPlaying = false;
    m_ElapsedTime = 1;
    m_DelayTime = 0;
    UpdateTweenValueToEnd();
}

void Tween::Update() {
    if (!m_IsPlaying) return;
    const float seconds = Engine::Time::deltaTime();
    if (WaitDelay(seconds)) return;
    if (m_Direction == TweenDirection::Forward)
        StepForward(seconds);
    else if (m_Direction == TweenDirection::Reverse)
        StepBackward(seconds);
}

bool Tween::WaitDelay(float seconds) {
    // Waited once a play: the loops and turns that follow do not wait again.
    if (!(m_TweenState.delay > 0) || m_DelayTime >= m_TweenState.delay) return false;
    // The frame that completes the wait does not move the tween either: with a delay of 0.05 and
    // frames of 0.02, three frames wait and the fourth takes the first step.
    m_DelayTime += seconds;
    return true;
}

void Tween::StepForward(float seconds) {
    if (m_ElapsedTime >= m_CurveTargetTime || !Move(CurveStep(m_TweenState.speed(), seconds))) return;
    switch (m_TweenState.style) {
        case TweenStyle::Once: return Finish();
        // What was overshot is dropped: from 1.03 the next round starts at 0, not at 0.03.
        case TweenStyle::Loop: m_ElapsedTime = 0; break;
        case TweenStyle::Pingpong:
            // Direction and target have to turn together, as `Move` judges arrival by both. The
            // curve time is kept, so the way back starts from where this step landed.
            m_Direction = TweenDirection::Reverse;
            m_CurveTargetTime = 0;
            break;
    }
}

void Tween::StepBackward(float seconds) {
    // The speed carries no direction, so the step is negated here; an endless one becomes minus
    // infinity, which `Move` also recognises.
    if (m_ElapsedTime <= m_CurveTargetTime || !Move(-CurveStep(m_TweenState.speed(), seconds))) return;
    switch (m_TweenState.style) {
        case TweenStyle::Once: return Finish();
        case TweenStyle::Loop: m_ElapsedTime = 1; break;
        case TweenStyle::Pingpong:
            m_Direction = TweenDirection::Forward;
            m_CurveTargetTime = 1;
            break;
    }
}

bool Tween::Move(float step) {
    // An endless step lands on the end; any other may pass it, and the curve's value there is shown.
    m_ElapsedTime = std::isinf(step) ? m_CurveTargetTime : m_ElapsedTime + step;
    UpdateTweenValue(m_TweenState.GetCurveEvaluteValue(m_ElapsedTime));
    return m_Direction == TweenDirection::Forward ? m_ElapsedTime >= m_CurveTargetTime
                                                  : m_ElapsedTime <= m_CurveTargetTime;
}

void Tween::Finish() {
    m_IsPlaying = false;
    // Takes back any overshoot, such as 1.05 to 1, before the exact end value is written without
    // the curve.
    m_ElapsedTime = m_CurveTargetTime;
    m_DelayTime = 0;
    if (m_Direction == TweenDirection::Forward)
        UpdateTweenValueToEnd();
    else
        UpdateTweenValueToBegin();
    // Raised last, so that a handler which plays the tween again does not have its new state
    // overwritten.
    m_OnComplete.Invoke(this);
}

}  // namespace XFramework::UI::Tweening
