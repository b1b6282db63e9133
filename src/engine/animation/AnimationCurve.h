#pragma once

#include <optional>
#include <vector>

#include "engine/base/Object.h"

namespace Engine {

/// A point of a curve with the slopes at which the curve arrives and leaves. A slope that is not given points
/// straight at the neighbouring key; an infinite one holds the value up to the next key.
struct Keyframe {
    static void Describe(TypeBuilder<Keyframe>& type);

    float time = 0;
    float value = 0;
    std::optional<float> inTangent;
    std::optional<float> outTangent;

    bool operator==(const Keyframe&) const = default;
};

/// What a curve does before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

/// A number over time, through keys with tangents. Saved data gives `{"keys": [[0, 0], [1, 1, 0, 0]]}` with a key
/// as [time, value, inTangent, outTangent], and optionally "preWrapMode" and "postWrapMode".
class AnimationCurve {
public:
    static void Describe(TypeBuilder<AnimationCurve>& type);

    static AnimationCurve Linear(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    /// 0 without keys. Keys at the same time make a jump, and the later key counts from that time on.
    float Evaluate(float time) const;

    /// In order of time.
    const std::vector<Keyframe>& keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(m_keys.size()); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    bool operator==(const AnimationCurve&) const = default;

private:
    float Wrap(float time) const;
    float Interpolate(float time) const;
    float OutSlope(size_t index) const;
    float InSlope(size_t index) const;

    std::vector<Keyframe> m_keys;
};

}  // namespace Engine
