/*
 * Draws everything from one shared generator, so each draw shifts the ones after it.
 */
#include "engine/base/Random.h"

#include <random>

namespace Engine {
namespace {

std::mt19937_64& Source() {
    static std::mt19937_64 source;
    return source;
}

}  // namespace

void Random::Seed(uint64_t seed) { Source().seed(seed); }

int Random::Range(int min, int max) {
    if (min == max) return min;
    using Uniform = std::uniform_int_distribution<int>;
    // The distribution includes both ends, hence the shift by one: (1, 4) gives 1 to 3, and (4, 1)
    // gives 2 to 4.
    return (min < max ? Uniform(min, max - 1) : Uniform(max + 1, min))(Source());
}

float Random::Range(float min, float max) {
    return min + (max - min) * static_cast<float>(std::generate_canonical<double, 53>(Source()));
}

}  // namespace Engine
