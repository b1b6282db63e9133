#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Math.h"
#include "engine/meta/Convert.h"

namespace Engine {

/// How a value gets from one key to the next.
enum class Ease { Linear, Step, In, Out, InOut };

/// The share of the way that is done after the share `t` of the time.
constexpr float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Step: return 0;
        case Ease::In: return t * t;
        case Ease::Out: return t * (2 - t);
        case Ease::InOut: return t * t * (3 - 2 * t);
        default: return t;
    }
}

template <class T>
struct Key {
    float time = 0;
    T value = T();
    Ease ease = Ease::Linear;
};

/// A value over time. It stays at its first key before it and at its last key after it; a type that cannot be
/// blended holds each key until the next. Saved data and Lua see a list of `[time, value]` or `[time, value, ease]`.
template <class T>
class Keys {
public:
    using Sample = T;

    Keys() = default;
    Keys(std::initializer_list<Key<T>> keys) : Keys(std::vector<Key<T>>(keys)) {}
    explicit Keys(std::vector<Key<T>> keys) : m_keys(std::move(keys)) {
        std::ranges::stable_sort(m_keys, {}, &Key<T>::time);
    }

    /// In order of time.
    const std::vector<Key<T>>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    bool empty() const { return m_keys.empty(); }
    /// The time of the last key; 0 without one.
    float duration() const { return empty() ? 0 : m_keys.back().time; }

    /// The default `T` without any key.
    T Evaluate(float time) const {
        if (empty()) return T();
        const auto next = std::ranges::upper_bound(m_keys, time, {}, &Key<T>::time);
        if (next == m_keys.begin()) return next->value;
        const Key<T>& key = next[-1];
        if constexpr (requires { key.value* time; }) {
            if (next != m_keys.end()) {
                return LerpUnclamped(key.value, next->value, Eased(key.ease, InverseLerp(key.time, next->time, time)));
            }
        }
        return key.value;
    }

private:
    std::vector<Key<T>> m_keys;
};

namespace Detail {

Key<Value> ReadKey(const Value& row);

}  // namespace Detail

template <class T>
requires std::derived_from<T, Keys<typename T::Sample>>
struct Convert<T> {
    using Sample = typename T::Sample;

    static std::string Name() { return "keys of " + Convert<Sample>::Name(); }
    static Fit Fits(const Value& value) { return value.IsTable() ? Fit::Loose : Fit::No; }
    static T From(const Value& value) {
        std::vector<Key<Sample>> keys;
        for (const Value& row : value.Items()) {
            const Key<Value> key = Detail::ReadKey(row);
            keys.push_back({key.time, FromValue<Sample>(key.value), key.ease});
        }
        return T(std::move(keys));
    }
    static Value To(const T& keys) {
        Value::List rows;
        for (const Key<Sample>& key : keys.keys()) {
            rows.emplace_back(Value::List{key.time, ToValue(key.value), ToValue(key.ease)});
        }
        return rows;
    }
};

}  // namespace Engine
