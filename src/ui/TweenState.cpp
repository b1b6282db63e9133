/*
 * Registers the tween settings, of which the curve, duration, delay, style and start flag are
 * saved. The speed is only readable: `Init` derives it from the duration, so a changed duration
 * has no effect on it until `Init` runs again.
 */
#include "ui/TweenState.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI::Tweening {

void TweenState::Describe(Engine::TypeBuilder<TweenState>& type) {
    type.Saved("curve", &TweenState::curve)
        .Saved("duration", &TweenState::duration)
        .Saved("delay", &TweenState::delay)
        .Saved("style", &TweenState::style)
        .Saved("playOnStart", &TweenState::playOnStart)
        .Property("speed", &TweenState::speed)
        .Property("curveKeyLength", &TweenState::curveKeyLength)
        .Method("GetCurveEvaluteValue", &TweenState::GetCurveEvaluteValue)
        .Static("GetMinCurveTime", &TweenState::GetMinCurveTime)
        .Static("GetMaxCurveTime", &TweenState::GetMaxCurveTime)
        .Method("Init", &TweenState::Init)
        .StaticProperty("default", &TweenState::default_);
}

}  // namespace XFramework::UI::Tweening
