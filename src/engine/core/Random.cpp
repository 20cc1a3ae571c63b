#include "engine/core/Random.h"

namespace qs {
namespace {

// xoshiro256**: 256 bits of state, good statistical quality and a few cycles a number (particles draw
// many). Its state is filled from the seed through splitmix64, which never gives the all-zero state.
struct Generator {
    uint64_t s[4];
};

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr Generator Seeded(uint64_t seed) {
    Generator g{};
    for (uint64_t& word : g.s)
        word = SplitMix(seed);
    return g;
}

// Made at compile time, so code that runs before main draws from the seeded state too.
constinit Generator g_generator = Seeded(20261223u);

uint64_t Next() {
    uint64_t* s = g_generator.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

} // namespace

void Random::Seed(uint64_t seed) {
    g_generator = Seeded(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The top 32 bits scaled to the span by a multiply; the few products that would make the low values
    // likelier than the rest are drawn again, so every value is equally likely.
    uint64_t m = (Next() >> 32) * span;
    if (static_cast<uint32_t>(m) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(m) < threshold)
            m = (Next() >> 32) * span;
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 random bits give every float in [0, 1] on an even grid, 1 included.
    uint64_t bits = Next() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

} // namespace qs
