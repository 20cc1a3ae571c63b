#pragma once
// Counts heap allocations (operator new) made by the process, so benchmarks can report allocations
// per operation next to their timings and tests can show that a steady frame allocates nothing. The
// GL driver's own allocations (malloc in C) are not seen.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
// While armed, each allocation prints a backtrace to stderr (at most `limit` of them): set
// QS_BENCH_TRACE_ALLOCS=1 to find what steady play still allocates.
void ArmAllocationTrace(bool armed, int limit = 20);
// Holds the trace back for allocations that are counted apart (a player's act amid the frames).
void SuspendAllocationTrace(bool suspended);
} // namespace bench
