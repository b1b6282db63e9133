/*
 * Implements the rounding, easing and rotation helpers on top of glm. The conversions to int all
 * end in one range check, and the scalar easing runs through the vector one. Rotations share one
 * order of turns, so the formulas that read angles back hold only for the order in which they are
 * composed.
 */
#include "engine/base/Math.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // The upper bound is 2147483648, which a double holds exactly, so 2147483647.5 still truncates
    // to the largest int. NaN fails both comparisons.
    return value > Limits::min() && value < Limits::max() + 1.0 ? static_cast<int>(value) : Limits::min();
}

int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }
int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }
int RoundToInt(double value) { return TruncateToInt(Round(value)); }
double Round(double value) { return std::nearbyint(value); }

float Repeat(float value, float length) {
    // Flooring rather than truncating brings negatives into range: -30 with length 360 gives -30 +
    // 360 = 330. The clamp catches rounding errors at the ends.
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0.0f, length) : 0;
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const float distance = glm::distance(from, to);
    // The test for zero matters for a negative step, which would otherwise divide by a distance of
    // 0.
    return distance == 0 || distance <= maxStep ? to : from + (to - from) / distance * maxStep;
}

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    Vector3 speed(velocity, 0, 0);
    const Vector3 result = SmoothDamp({from, 0, 0}, {to, 0, 0}, speed, smoothTime, maxSpeed, deltaTime);
    velocity = speed.x;
    return result.x;
}

Vector3 SmoothDamp(Vector3 from, Vector3 to, Vector3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0)) return from;
    smoothTime = std::max(1e-4f, smoothTime);

    // A critically damped spring released at offset x with speed v is at (x + (v + wx)t) e^-wt after t.
    const float frequency = 2 / smoothTime;
    // The speed limit works by pulling the goal closer, which caps how far the spring is
    // stretched.
    const Vector3 goal = MoveTowards(from, to, maxSpeed * smoothTime);
    const Vector3 offset = from - goal;
    const Vector3 drift = (velocity + offset * frequency) * deltaTime;
    const float decay = std::exp(-frequency * deltaTime);
    // From 0 to 10 at rest, with a smooth time of 1, a step of 0.5 and no speed limit: offset -10,
    // drift -10, decay 0.368, so the result is 2.64 and the new velocity 7.36.
    const Vector3 result = goal + (offset + drift) * decay;

    // Positive when the result lies beyond the real target, as seen from the start. The move then
    // lands on it and stops.
    const bool overshot = glm::dot(to - from, result - to) > 0;
    velocity = overshot ? Vector3() : (velocity - drift * frequency) * decay;
    return overshot ? to : result;
}

Vector2 Normalized(Vector2 vector) { return Normalized(Vector3(vector, 0)); }

Vector3 Normalized(Vector3 vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vector3();
}

Quaternion FromEuler(Vector3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

Vector3 ToEuler(Quaternion rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double level = std::hypot(m[2].x, m[2].z);
    // The z axis (third column) depends on x and y alone, because the turn about z comes first.
    // The angle x stays within 90 degrees of level, so (100, 0, 0) comes back as (80, 180, 180).
    glm::dvec3 angles(std::atan2(-m[2].y, level), std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y));
    // Looking straight up or down, y and z turn about the same axis: y takes all of it.
    if (level < 1e-5) angles = {angles.x, std::atan2(-m[0].z, m[0].x), 0};

    const auto wrap = [](double radians) {
        const double degrees = glm::degrees(radians);
        // -30 becomes 330, but a tiny negative left by rounding becomes 0 instead of nearly 360.
        return static_cast<float>(degrees < -1e-4 ? degrees + 360 : std::max(0.0, degrees));
    };
    return {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    return unit == Vector3() ? Quaternion() : glm::angleAxis(glm::radians(degrees), unit);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3()) return {};
    Vector3 x = Normalized(glm::cross(up, z));
    // Reached when `up` is parallel to `forward`. Looking straight up or down then keeps x at (1,
    // 0, 0).
    if (x == Vector3()) x = Normalized(glm::cross(std::abs(z.z) < 0.9f ? Vector3(0, 0, -z.y) : Vector3(0, 1, 0), z));
    if (x == Vector3()) x = Normalized(glm::cross(Vector3(0, 1, 0), z));
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// The conjugate is the inverse only for a rotation of length 1.
Quaternion Inverse(Quaternion rotation) { return glm::conjugate(rotation); }

Matrix4x4 Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

}  // namespace Engine
