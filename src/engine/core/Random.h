#pragma once
// The program's one source of random numbers, seeded from the command line for repeatable runs.

#include <cstdint>

namespace qs {

namespace random_detail {

// xoshiro256**: 256 bits of state, good statistical quality and a few cycles a number (particles draw
// many, which is why the draw is inline). The state is filled from the seed through splitmix64, which
// never gives the all-zero state.
struct Generator {
    uint64_t s[4];
};

extern Generator g_generator;

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

inline uint64_t Next() {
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

} // namespace random_detail

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return minInclusive + (maxInclusive - minInclusive) * Value();
    }
    // Float in [0, 1].
    static float Value() {
        // 24 random bits give every float in [0, 1] on an even grid, 1 included.
        const uint64_t bits = random_detail::Next() >> 40;
        return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    }
};

} // namespace qs
