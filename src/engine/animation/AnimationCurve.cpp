/*
 * Evaluates a number over time through keys. Evaluate has Wrap bring the time between the first
 * and last key, then Interpolate finds the two keys around it and joins them with a cubic. Both
 * rely on SetKeys for finite keys in order of time, and on Evaluate having turned away an empty
 * list.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

/// Back and forth over 0 to `length`.
float PingPong(float value, float length) { return length - std::abs(Repeat(value, 2 * length) - length); }

/// The cubic through two keys with the slopes given there, at the share `t` of the way.
float Hermite(float from, float to, float outSlope, float inSlope, float span, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Slopes are per unit of time, so the span scales them to the share `t`. From 0 to 10 with
    // flat slopes, a quarter of the way gives 1.5625.
    return (2 * t3 - 3 * t2 + 1) * from + (t3 - 2 * t2 + t) * span * outSlope + (3 * t2 - 2 * t3) * to +
           (t3 - t2) * span * inSlope;
}

float Slope(const Keyframe& from, const Keyframe& to) {
    const float span = to.time - from.time;
    return span > 0 ? (to.value - from.value) / span : 0;
}

}  // namespace

void Keyframe::Describe(TypeBuilder<Keyframe>& type) {
    type.Saved("time", &Keyframe::time)
        .Saved("value", &Keyframe::value)
        .Saved("inTangent", &Keyframe::inTangent)
        .Saved("outTangent", &Keyframe::outTangent)
        .Factory(
            [](float time, float value, std::optional<float> inTangent, std::optional<float> outTangent) {
                return Keyframe{time, value, inTangent, outTangent};
            },
            {0, 0, nullptr, nullptr});
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& type) {
    // Loaded keys pass through SetKeys too, so they are checked and sorted.
    type.Saved("keys", &AnimationCurve::keys, &AnimationCurve::SetKeys)
        .Saved("preWrapMode", &AnimationCurve::preWrapMode)
        .Saved("postWrapMode", &AnimationCurve::postWrapMode)
        .Factory([](std::vector<Keyframe> keys) { return AnimationCurve(std::move(keys)); }, {Value::List{}})
        .Property("length", &AnimationCurve::length)
        .Method("Evaluate", &AnimationCurve::Evaluate);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // Without tangents both slopes are the straight one between the keys, which makes the cubic a
    // line.
    return {{startTime, startValue}, {endTime, endValue}};
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    for (const Keyframe& key : keys) {
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) throw Error("a key's time and value must be finite");
    }
    // Stable, as the order given decides which of two keys at one time ends the jump.
    std::ranges::stable_sort(keys, {}, &Keyframe::time);
    m_keys = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // NaN fails both comparisons in Wrap and would otherwise end at the last key.
    if (std::isnan(time)) return m_keys.front().value;
    return Interpolate(Wrap(time));
}

float AnimationCurve::Wrap(float time) const {
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float length = last - first;
    const bool before = time < first;
    if (!before && time <= last) return time;
    const WrapMode mode = before ? preWrapMode : postWrapMode;
    // An endless time, or a curve of one instant, has no place in a lap.
    if (mode == WrapMode::Clamp || !std::isfinite(time) || !(length > 0)) return before ? first : last;
    // With keys from 1 to 3, time 3.5 becomes 1.5 in a loop and 2.5 back and forth.
    return first + (mode == WrapMode::Loop ? Repeat(time - first, length) : PingPong(time - first, length));
}

float AnimationCurve::Interpolate(float time) const {
    const auto next = std::ranges::upper_bound(m_keys, time, {}, &Keyframe::time);
    if (next == m_keys.begin()) return next->value;
    if (next == m_keys.end()) return m_keys.back().value;
    // `next` is later than `time` and has a key before it, so both slopes have a neighbour and the
    // span is above 0.
    const size_t index = static_cast<size_t>(next - m_keys.begin()) - 1;
    const Keyframe& from = m_keys[index];
    const float outSlope = OutSlope(index);
    const float inSlope = InSlope(index + 1);
    if (!std::isfinite(outSlope) || !std::isfinite(inSlope)) return from.value;
    const float span = next->time - from.time;
    return Hermite(from.value, next->value, outSlope, inSlope, span, (time - from.time) / span);
}

float AnimationCurve::OutSlope(size_t index) const {
    // `value_or` has its argument worked out even when a tangent is given, so `index` must not be
    // the last key.
    return m_keys[index].outTangent.value_or(Slope(m_keys[index], m_keys[index + 1]));
}

float AnimationCurve::InSlope(size_t index) const {
    return m_keys[index].inTangent.value_or(Slope(m_keys[index - 1], m_keys[index]));
}

}  // namespace Engine
