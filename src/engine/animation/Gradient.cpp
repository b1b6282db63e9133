/*
 * Evaluates a colour over time from two separate key lists, one for the colour and one for the
 * alpha. The setters check and sort the keys, and Sample relies on that order for its binary
 * search. Evaluate samples each list on its own and puts the two results together.
 */
#include "engine/animation/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    for (const Key& key : keys) {
        if (!std::isfinite(key.time)) throw Error("a gradient key's time must be finite");
    }
    // Stable, so keys with equal times keep their given order. Two keys at 0.5 make a hard edge,
    // and at 0.5 itself the later one counts.
    std::ranges::stable_sort(keys, {}, &Key::time);
}

/// The value of the keys at a time, through `valueOf`; `fallback` without keys.
template <class Key, class Read>
auto Sample(const std::vector<Key>& keys, GradientMode mode, float time, Read valueOf,
            decltype(valueOf(Key())) fallback) {
    if (keys.empty()) return fallback;
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return valueOf(keys.front());
    if (next == keys.end()) return valueOf(keys.back());
    const Key& from = next[-1];
    if (mode == GradientMode::Fixed) return valueOf(from);
    // Here from.time <= time < next->time, so the span is above 0. Between keys at 0.2 and 0.6,
    // time 0.3 is a quarter of the way.
    return LerpUnclamped(valueOf(from), valueOf(*next), InverseLerp(from.time, next->time, time));
}

}  // namespace

void GradientColorKey::Describe(TypeBuilder<GradientColorKey>& type) {
    type.Saved("time", &GradientColorKey::time)
        .Saved("color", &GradientColorKey::color)
        .Factory([](float time, Color color) {
            return GradientColorKey{time, color};
        });
}

void GradientAlphaKey::Describe(TypeBuilder<GradientAlphaKey>& type) {
    type.Saved("time", &GradientAlphaKey::time)
        .Saved("alpha", &GradientAlphaKey::alpha)
        .Factory([](float time, float alpha) {
            return GradientAlphaKey{time, alpha};
        });
}

void Gradient::Describe(TypeBuilder<Gradient>& type) {
    type.Saved("colorKeys", &Gradient::colorKeys, &Gradient::SetColorKeys)
        .Saved("alphaKeys", &Gradient::alphaKeys, &Gradient::SetAlphaKeys)
        .Saved("mode", &Gradient::mode)
        .Factory(
            [](std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
                return Gradient(std::move(colorKeys), std::move(alphaKeys));
            },
            {Value::List{}, Value::List{}})
        .Method("Evaluate", &Gradient::Evaluate);
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    // Sorting comes before the move, so a key that throws leaves the gradient's old keys in place.
    SortKeys(keys);
    m_colorKeys = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    SortKeys(keys);
    m_alphaKeys = std::move(keys);
}

Color Gradient::Evaluate(float time) const {
    // NaN compares false with every key, and the search would run through to the last one.
    if (std::isnan(time)) time = 0;
    const auto rgb = [](const GradientColorKey& key) { return key.color.WithAlpha(1); };
    const Color color = Sample(m_colorKeys, mode, time, rgb, Color::white());
    return color.WithAlpha(Sample(
        m_alphaKeys, mode, time, [](const GradientAlphaKey& key) { return key.alpha; }, 1.0f));
}

}  // namespace Engine
