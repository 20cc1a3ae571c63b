// Coin bursts: each coin springs to its own point on a circle round the start and flies into the gold
// counter, then goes back to its pool.

#include "economy/GainCoinCtrl.h"

#include "assets/ObjectPool.h"
#include "engine/ui/Image.h"
#include "port/PortFixture.h"
#include "ui/framework/UIRootTwoD.h"

#include <vector>

namespace {

class CoinBurst : public PortFixture {
protected:
    // The size of the idle pool when no coin is flying; the tests measure the coins in use as the
    // shortfall from it.
    static constexpr size_t MADE = GainCoinCtrl::MAX_COINS;

    void SetUp() override {
        PortFixture::SetUp();
        StartGame();
    }
    // Gathers the flying coins in child order under the System panel. Inactive children are
    // skipped, so coins that have gone back to the pool do not count.
    static std::vector<FxCoinProxy*> Coins() {
        std::vector<FxCoinProxy*> out;
        qs::Transform* panel = UIRootTwoD::Instance()->Panel(WindowType::System);
        for (int i = 0; i < panel->childCount(); ++i)
            if (auto* coin = panel->GetChild(i)->gameObject().GetComponent<FxCoinProxy>())
                if (coin->gameObject().activeSelf()) out.push_back(coin);
        return out;
    }
    // A pool with no entry under this key counts as zero idle coins.
    static size_t IdleCoins() {
        auto idle = ObjectPool::Instance().poolDic.find("FxFly(Clone)");
        return idle == ObjectPool::Instance().poolDic.end() ? 0 : idle->second.size();
    }
};

} // namespace

TEST_F(CoinBurst, FifteenCoinsBurstEachToItsOwnPointAndFlyHomeWithinASecond) {
    const qs::Vec3 start{0, 0, 0}, home{40, 30, 0};
    GainCoinCtrl::Instance()->ShowFlyEffect(0, start, home, 15, "coin_02");
    std::vector<FxCoinProxy*> coins = Coins();
    ASSERT_EQ(coins.size(), 15u);
    for (size_t i = 0; i < coins.size(); ++i) {
        FxCoinProxy& c = *coins[i];
        // Child order has to match burst order here, since the coin at position i is expected to
        // carry index i.
        EXPECT_EQ(c.index, static_cast<int>(i));
        EXPECT_NEAR(qs::Distance(c.flyPos, start), 1, 1e-4) << "on the circle of radius 1";
        EXPECT_EQ(c.flyPos.z, start.z);
        ASSERT_NE(c.imgCoin, nullptr);
        EXPECT_EQ(c.imgCoin->spriteName, "coin_02");
    }
    // Two steps past the half-second burst, so that the flight home has begun and each coin has
    // covered more than half a unit of it.
    RunFor(0.5 + 2 * DT);
    for (FxCoinProxy* c : coins)
        EXPECT_LT(qs::Distance(c->transform().position(), home), qs::Distance(c->flyPos, home) - 0.5f)
            << "every coin is on its way home after its half-second burst";
    // 50 units from home: the flight home is capped at one second.
    RunFor(1.0 - 3 * DT);
    // The time run so far is 0.5 + 2 DT + 1 - 3 DT, one step short of 1.5 seconds, and all 15
    // coins are still out. The next two steps cross the end.
    EXPECT_EQ(IdleCoins(), MADE - 15);
    RunFor(2 * DT);
    EXPECT_EQ(IdleCoins(), MADE);
    EXPECT_TRUE(Coins().empty());
}

// Beyond the coins made ahead, the newest of a burst are left out and none is made.
TEST_F(CoinBurst, ABurstBeyondTheCoinsMadeAheadSkipsItsNewestCoins) {
    GainCoinCtrl& ctrl = *GainCoinCtrl::Instance();
    ctrl.ShowFlyEffect(0, {0, 0, 0}, {40, 30, 0}, 10, "coin_02");
    ctrl.ShowFlyEffect(0, {0, 0, 0}, {40, 30, 0}, GainCoinCtrl::MAX_COINS, "coin_02");
    std::vector<FxCoinProxy*> coins = Coins();
    EXPECT_EQ(coins.size(), MADE);
    // The first burst holds 10 coins, so the second finds MAX_COINS - 10 and skips 10. Its indices
    // start at 0, which makes the last one shown MAX_COINS - 11.
    EXPECT_EQ(ctrl.skippedCoins, 10);
    EXPECT_EQ(IdleCoins(), 0u);
    EXPECT_EQ(coins.back()->index, GainCoinCtrl::MAX_COINS - 11) << "the last ones of the burst were skipped";
    RunFor(2);
    EXPECT_EQ(IdleCoins(), MADE);
}

TEST_F(CoinBurst, ACoinNearHomeFliesAtEightUnitsASecond) {
    const qs::Vec3 start{0, 0, 0}, home{4, 0, 0};
    GainCoinCtrl::Instance()->ShowFlyEffect(0, start, home, 1, "coin_02");
    ASSERT_EQ(Coins().size(), 1u);
    FxCoinProxy& coin = *Coins()[0];
    // The burst point is 1 unit from the start, so it lies 3 to 5 units from home. At 8 units a
    // second that takes 0.375 to 0.625 seconds, below the one-second cap.
    double flight = qs::Distance(coin.flyPos, home) / 8;
    RunFor(0.5 + flight - 2 * DT);
    EXPECT_EQ(IdleCoins(), MADE - 1);
    RunFor(3 * DT);
    EXPECT_EQ(IdleCoins(), MADE);
}
