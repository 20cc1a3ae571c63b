#include "assets/BaseComponentPool.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

class CraneInfoProbe : public ComponentItem {
public:
    int shows = 0, clears = 0;
    void Show() override {
        ComponentItem::Show();
        ++shows;
    }
    void ClearData() override {
        ComponentItem::ClearData();
        ++clears;
    }
};

using Pool = BaseComponentPool<CraneInfoProbe>;

std::vector<CraneInfoProbe*> Idle(const Pool& pool) {
    return {pool.waitList.begin(), pool.waitList.end()};
}

} // namespace

TEST(BaseComponentPool, GetHandsOutAnItemInUseAndRecycleTakesItBack) {
    Pool pool;
    CraneInfoProbe* item = pool.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isUsing);
    EXPECT_EQ(item->shows, 1);
    EXPECT_EQ(pool.componentCache, item);
    EXPECT_EQ(pool.usingList, (std::vector<CraneInfoProbe*>{item}));
    EXPECT_TRUE(pool.waitList.empty());

    pool.Recycle(item);
    EXPECT_FALSE(item->isUsing);
    EXPECT_EQ(item->clears, 1);
    EXPECT_TRUE(pool.usingList.empty());
    EXPECT_EQ(Idle(pool), (std::vector<CraneInfoProbe*>{item}));
}

TEST(BaseComponentPool, RecycledItemsComeBackOldestFirst) {
    Pool pool;
    CraneInfoProbe* a = pool.Get();
    CraneInfoProbe* b = pool.Get();
    pool.Recycle(b);
    pool.Recycle(a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_TRUE(b->isUsing);
    EXPECT_EQ(pool.componentCache, b);
    EXPECT_EQ(pool.Get(), a);
    CraneInfoProbe* c = pool.Get();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST(BaseComponentPool, RecyclingTwiceOrAForeignItemLogsAndChangesNothing) {
    Pool pool;
    CraneInfoProbe* kept = pool.Get();
    CraneInfoProbe* item = pool.Get();
    pool.Recycle(item);
    CraneInfoProbe foreign;
    auto usingBefore = pool.usingList;
    auto waitBefore = Idle(pool);

    qs::LogCapture cap;
    pool.Recycle(item);
    pool.Recycle(&foreign);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Recycle Error"), 2);
    EXPECT_EQ(pool.usingList, usingBefore);
    EXPECT_EQ(Idle(pool), waitBefore);
    EXPECT_EQ(item->clears, 1);
    EXPECT_EQ(foreign.clears, 0);
    EXPECT_TRUE(kept->isUsing);
}

// The idle list takes from its front by a mark and gives the taken places back when it would grow: over
// many rounds of a reserved pool the order stays oldest first, and the items in use keep their order
// whichever of them goes back.
TEST(BaseComponentPool, AReservedPoolKeepsItsOrdersOverManyRounds) {
    Pool pool;
    pool.Reserve(6);
    std::vector<CraneInfoProbe*> idle = Idle(pool), inUse;
    ASSERT_EQ(idle.size(), 6u);
    for (int round = 0; round < 50; ++round) {
        const int take = 1 + round % 4;
        for (int k = 0; k < take && !idle.empty(); ++k) {
            EXPECT_EQ(pool.Get(), idle.front());
            inUse.push_back(idle.front());
            idle.erase(idle.begin());
        }
        // Back goes one from the middle of the list in use, or its first.
        const size_t at = inUse.size() / 2;
        CraneInfoProbe* back = inUse[at];
        inUse.erase(inUse.begin() + static_cast<std::ptrdiff_t>(at));
        idle.push_back(back);
        pool.Recycle(back);
        ASSERT_EQ(pool.usingList, inUse) << "round " << round;
        ASSERT_EQ(Idle(pool), idle) << "round " << round;
    }
}
