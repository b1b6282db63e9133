#pragma once

#include <cstdint>

namespace Engine {

/// The engine's random source. It starts from a fixed seed until the player hands in another.
class Random {
public:
    static void Seed(uint64_t seed);
    /// From `min`, included, to `max`, excluded; `min` when the two are equal.
    static int Range(int min, int max);
    /// From `min` to `max`, both included.
    static float Range(float min, float max);
};

}  // namespace Engine
