#pragma once
// Counts heap allocations made by the process (every form of operator new, and SQLite's allocator), so
// benchmarks can report allocations per operation next to their timings and tests can show that a
// steady frame allocates nothing. Other C code's malloc (the GL driver's) is not seen.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
// Those of them that SQLite made.
uint64_t SqliteAllocationCount();
// While armed, each allocation prints a backtrace to stderr (at most `limit` of them): set
// QS_BENCH_TRACE_ALLOCS=1 to find what steady play still allocates.
void ArmAllocationTrace(bool armed, int limit = 20);
} // namespace bench
