#pragma once
// Counts heap allocations made by the benchmark process, so benchmarks can report allocations per
// operation next to their timings.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
} // namespace bench
