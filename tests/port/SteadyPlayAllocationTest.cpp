// A frame of steady play allocates nothing on the heap, its sales and saves included: the full port,
// after its pools have grown to what the busiest moments need, plays a minute on what they hold, with a
// sale every ten seconds and a save after each.

#include "AllocCounter.h"
#include "FullPort.h"

#include <gtest/gtest.h>

TEST(SteadyPlay, AMinuteOfTheFullPortAllocatesNothingWithItsSalesAndSaves) {
    bench::FullPort port;
    const uint64_t before = bench::AllocationCount();
    const uint64_t sqliteBefore = bench::SqliteAllocationCount();
    const uint64_t salesBefore = port.saleAllocations, savesBefore = port.saveAllocations;
    const long saves = port.saves, sales = port.sales;
    bench::ArmAllocationTrace(true);
    for (int i = 0; i < 60 * 60; ++i)
        port.Frame();
    bench::ArmAllocationTrace(false);
    EXPECT_EQ(bench::AllocationCount() - before, 0u)
        << "of them in sales " << port.saleAllocations - salesBefore << ", in frames that saved "
        << port.saveAllocations - savesBefore << ", SQLite's " << bench::SqliteAllocationCount() - sqliteBefore
        << "; QS_BENCH_TRACE_ALLOCS=1 prints where they come from";
    EXPECT_GE(port.sales - sales, 5) << "the minute had sales in it";
    EXPECT_GE(port.saves - saves, 6) << "and a save at least every ten seconds";
    EXPECT_LE(port.saves - saves, 6 + port.sales - sales) << "only those";
}
