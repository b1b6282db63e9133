#pragma once

#include "engine/base/Event.h"
#include "engine/world/Component.h"
#include "ui/TweenState.h"

namespace XFramework::UI::Tweening {

class Tween;

enum class TweenDirection { Forward = 1, Reverse = -1 };

/// Raised with a tween that has run once to its end.
using TweenEvent = Engine::Event<Tween*>;

/// A component that drives one property of its object from a start value to an end value along a curve. It holds
/// the state and names the operations; `Tween` times them and each kind of tween writes its property.
class TweenBase : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TweenBase>& type);

    bool isPlaying() const { return m_IsPlaying; }
    TweenEvent& onComplete() { return m_OnComplete; }
    TweenDirection direction() const { return m_Direction; }
    TweenState tweenState() const { return m_TweenState; }

    virtual void Play() = 0;
    virtual void PlayForward(bool reset) = 0;
    virtual void PlayReverse(bool reset) = 0;
    /// The property keeps its value.
    virtual void Stop() = 0;
    virtual void Reset() = 0;
    virtual void ResetToBegin() = 0;
    virtual void ResetToEnd() = 0;
    /// Shows the share of the way that the curve gives.
    virtual void UpdateTweenValue(float evaluteValue) = 0;
    virtual void UpdateTweenValueToBegin() = 0;
    virtual void UpdateTweenValueToEnd() = 0;

protected:
    void Awake() override { m_TweenState.Init(); }

    bool m_IsPlaying = false;
    /// The curve time reached.
    float m_ElapsedTime = 0;
    /// The seconds of the delay waited so far.
    float m_DelayTime = 0;
    /// 1 on the way forward, 0 on the way back.
    float m_CurveTargetTime = 1;
    TweenState m_TweenState;
    TweenDirection m_Direction = TweenDirection::Forward;
    TweenEvent m_OnComplete;
};

/// The timing of every tween: the delay, the steps along the curve in scaled time, and what each style does at the
/// ends.
class Tween : public TweenBase {
public:
    void Play() override { PlayForward(true); }
    void PlayForward(bool reset) override;
    void PlayReverse(bool reset) override;
    void Stop() override;
    void Reset() override;
    void ResetToBegin() override;
    void ResetToEnd() override;

protected:
    void Start() override;

private:
    void Update() override;
    /// Whether the delay is still being waited.
    bool WaitDelay(float seconds);
    void StepForward(float seconds);
    void StepBackward(float seconds);
    /// Moves the curve time by `step`, and tells whether that reached the target.
    bool Move(float step);
    void Finish();
};

/// A tween of a property of the object's rectangle.
class UITween : public Tween {
public:
    static void Describe(Engine::TypeBuilder<UITween>& type);
};

}  // namespace XFramework::UI::Tweening
