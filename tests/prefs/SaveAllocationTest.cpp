// A save in steady play allocates nothing: the records' text goes into reused buffers and SQLite runs
// on memory it kept (counted by the replaced allocator of bench/AllocCounter.cpp, which the browser's
// test build does not have).

#include "AllocCounter.h"
#include "engine/prefs/PrefsStore.h"
#include "persistence/Serialization.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using qs::PrefsStore;

TEST(SaveAllocations, AListWrittenAgainIntoItsBufferAllocatesNothing) {
    std::string out;
    Serialization<int32_t>::WriteJson({8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, out);
    const std::vector<int32_t> next = {9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7};
    const uint64_t before = bench::AllocationCount();
    Serialization<int32_t>::WriteJson(next, out);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(out, R"({"target":[9,8,8,8,8,8,8,8,8,8,8,8,8,7]})");
}

// The flush of a game in steady play (the gold's text changed, an integer changed) runs on memory
// SQLite kept from the flushes before.
TEST(SaveAllocations, FlushesOfChangedValuesAllocateNothingOnceWarm) {
    testsupport::TempDir folder;
    PrefsStore store;
    ASSERT_TRUE(store.Open(folder.Path()));
    const std::string gold = "Currency__Gold", day = "Day";
    std::string text = "1.00000000000000E+20";
    auto change = [&](int i) {
        text[2] = static_cast<char>('0' + i % 10);
        store.SetString(gold, text);
        store.SetInt(day, i);
        return store.SaveAll();
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(change(i));
    const uint64_t before = bench::AllocationCount();
    const uint64_t sqliteBefore = bench::SqliteAllocationCount();
    for (int i = 3; i < 23; ++i)
        ASSERT_TRUE(change(i));
    EXPECT_EQ(bench::AllocationCount() - before, 0u)
        << "SQLite's: " << bench::SqliteAllocationCount() - sqliteBefore;
    store.Close();
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_EQ(store.GetString(gold, ""), "1.20000000000000E+20");
    EXPECT_EQ(store.GetInt(day, 0), 22);
}
