#pragma once

#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <glm/geometric.hpp>

#include <concepts>
#include <limits>

// Space has x to the right, y up and z forward, away from the viewer. Angles are in degrees.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

constexpr float Infinity = std::numeric_limits<float>::infinity();

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect Between(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 point) const { return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax(); }
    bool Overlaps(const Rect& other) const {
        return other.xMax() > x && other.x < xMax() && other.yMax() > y && other.y < yMax();
    }
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    bool operator==(const Ray&) const = default;
};

/// NaN gives `min`.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return !(value >= min) ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

// The ways from a real number to an integer. Rounding takes halves to the even neighbour. Whatever does not fit
// (NaN, infinities) gives the smallest integer.
int TruncateToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
int RoundToInt(double value);
double Round(double value);

/// a + b, held at the end of the type's range rather than wrapped round when it does not fit.
template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// `value` wrapped into 0 to `length`; 0 when there is no length.
float Repeat(float value, float length);

/// At most `maxStep` from `from` towards `to`, landing on it exactly. A negative step moves away.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep);

/// One step of a critically damped move that takes about `smoothTime`, and never overshoots.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 from, Vector3 to, Vector3& velocity, float smoothTime, float maxSpeed, float deltaTime);

/// Of length 1, or zero for a vector too short to have a direction.
Vector2 Normalized(Vector2 vector);
Vector3 Normalized(Vector3 vector);

/// Turns about z, then x, then y.
Quaternion FromEuler(Vector3 degrees);
/// Each angle is from 0 to below 360.
Vector3 ToEuler(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Turns z to `forward`; no rotation when that is zero.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
Quaternion Inverse(Quaternion rotation);

Matrix4x4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);
inline Vector3 MultiplyPoint(const Matrix4x4& matrix, Vector3 point) { return matrix * Vector4(point, 1); }
inline Vector3 MultiplyVector(const Matrix4x4& matrix, Vector3 vector) { return matrix * Vector4(vector, 0); }

}  // namespace Engine
