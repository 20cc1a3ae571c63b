#include "assets/BaseComponentPool.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(pool.waitList, (std::vector<CraneInfoProbe*>{item}));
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
    auto waitBefore = pool.waitList;

    qs::LogCapture cap;
    pool.Recycle(item);
    pool.Recycle(&foreign);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Recycle Error"), 2);
    EXPECT_EQ(pool.usingList, usingBefore);
    EXPECT_EQ(pool.waitList, waitBefore);
    EXPECT_EQ(item->clears, 1);
    EXPECT_EQ(foreign.clears, 0);
    EXPECT_TRUE(kept->isUsing);
}
