#include "engine/core/Random.h"

namespace qs {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(20261223u);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 random bits give every float in [0, 1] on an even grid, 1 included.
    uint64_t bits = Engine()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

} // namespace qs
