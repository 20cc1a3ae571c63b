#pragma once
// Counts the test program's heap allocations (operator new), so a test can show that a steady frame
// allocates nothing. Counting is always on and costs one relaxed atomic add per allocation; the GL
// driver's own allocations (malloc in C) are not seen.

#include <cstdint>

namespace sdltest {
uint64_t AllocationCount();
} // namespace sdltest
