// A frame of steady play allocates nothing on the heap: the full port, after its pools have grown to
// what the busiest moments need, plays a minute on what they hold. The sales and the saves (after each
// sale and every ten seconds) are acts rather than frame work and are counted apart.

#include "AllocCounter.h"
#include "FullPort.h"

#include <gtest/gtest.h>

TEST(SteadyPlay, AMinuteOfTheFullPortAllocatesNothingOutsideTheSalesAndSaves) {
    bench::FullPort port;
    const uint64_t before = bench::AllocationCount();
    const uint64_t salesBefore = port.saleAllocations, savesBefore = port.saveAllocations;
    const long saves = port.saves;
    bench::ArmAllocationTrace(true);
    for (int i = 0; i < 60 * 60; ++i)
        port.Frame();
    bench::ArmAllocationTrace(false);
    const uint64_t frameAllocations = bench::AllocationCount() - before - (port.saleAllocations - salesBefore) -
                                      (port.saveAllocations - savesBefore);
    EXPECT_EQ(frameAllocations, 0u) << "QS_BENCH_TRACE_ALLOCS=1 prints where they come from";
    EXPECT_GT(port.sales, 0) << "the minute had sales in it";
    EXPECT_GE(port.saves - saves, 6) << "and a save at least every ten seconds";
    EXPECT_LE(port.saves - saves, 6 + port.sales) << "only those";
}
