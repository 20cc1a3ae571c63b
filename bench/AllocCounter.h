#pragma once
// Counts heap allocations made by the benchmark process, so benchmarks can report allocations per
// operation next to their timings.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
// While armed, each allocation prints a backtrace to stderr (at most `limit` of them): set
// QS_BENCH_TRACE_ALLOCS=1 to find what steady play still allocates.
void ArmAllocationTrace(bool armed, int limit = 20);
} // namespace bench
