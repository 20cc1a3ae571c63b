// A frame of steady play allocates nothing on the heap: the full port, after its pools have grown to
// what the busiest moments need, plays a minute on what they hold.

#include "AllocCounter.h"
#include "FullPort.h"

#include <gtest/gtest.h>

TEST(SteadyPlay, AMinuteOfTheFullPortAllocatesNothingOutsideTheSales) {
    bench::FullPort port;
    const uint64_t before = bench::AllocationCount();
    const uint64_t salesBefore = port.saleAllocations;
    bench::ArmAllocationTrace(true);
    for (int i = 0; i < 60 * 60; ++i)
        port.Frame();
    bench::ArmAllocationTrace(false);
    const uint64_t frameAllocations = bench::AllocationCount() - before - (port.saleAllocations - salesBefore);
    EXPECT_EQ(frameAllocations, 0u) << "QS_BENCH_TRACE_ALLOCS=1 prints where they come from";
    EXPECT_GT(port.sales, 0) << "the minute had sales in it";
}
