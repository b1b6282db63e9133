#pragma once

#include "engine/animation/AnimationCurve.h"

namespace XFramework::UI::Tweening {

/// What happens when a tween reaches an end.
enum class TweenStyle { Once = 0, Loop = 1, Pingpong = 2 };

/// How a tween is set up: the curve that maps its time from 0 to 1 onto the share of the way, and its timing.
struct TweenState {
    static void Describe(Engine::TypeBuilder<TweenState>& type);
    /// Linear over one second, once, without delay.
    static TweenState default_() { return {}; }

    float GetCurveEvaluteValue(float time) const { return curve.Evaluate(time); }
    static float GetMinCurveTime() { return 0; }
    static float GetMaxCurveTime() { return 1; }
    int curveKeyLength() const { return curve.length(); }
    /// Curve time per second, from `Init` on.
    float speed() const { return m_speed; }
    /// A duration of 0 gives an endless speed, which reaches the end in one step.
    void Init() { m_speed = 1 / duration; }

    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear();
    float duration = 1;
    float delay = 0;
    TweenStyle style = TweenStyle::Once;
    bool playOnStart = false;
    float m_speed = 0;
};

}  // namespace XFramework::UI::Tweening
