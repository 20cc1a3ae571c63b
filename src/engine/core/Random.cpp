#include "engine/core/Random.h"

namespace qs {
namespace random_detail {
namespace {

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

} // namespace

// Made at compile time, so code that runs before main draws from the seeded state too.
constinit Generator g_generator = Seeded(20261223u);

} // namespace random_detail

void Random::Seed(uint64_t seed) {
    random_detail::g_generator = random_detail::Seeded(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    using random_detail::Next;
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

} // namespace qs
