// The line of ships: where it is built, how the ships close up and leave, which slot a crane fills,
// and what selling does to the cargo.

#include "economy/CurrencyMgr.h"
#include "engine/core/Log.h"
#include "persistence/LocalSave.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/MsgJournal.h"
#include "port/PortFixture.h"
#include "port/ShipView.h"

#include <set>

using qs::LogLevel;

namespace {

float XOf(const qs::Transform* t) {
    return t->position().x;
}

// Starts the whole game, so the tests work on the line that the real start-up built. They set up
// ships by hand and then either call one method directly or run a frame.
class ShipLine : public PortFixture {
protected:
    void SetUp() override {
        PortFixture::SetUp();
        StartGame();
        // The cranes would put containers on the ships the tests look at.
        cranes().ClearAllData();
    }
    // This is the live list, not a copy: indexes shift when a ship leaves, so a test that needs a
    // certain ship across frames must keep its pointer.
    static std::vector<ShipView*>& line() { return ships().viewList; }
    // The gap between a ship's front marker and the rear marker of the ship ahead, beyond the normal 7.
    static float GapBeyondNormal(const ShipView& ship, const ShipView& ahead) {
        // Ships head towards -x, so the ship ahead has the smaller x. With its rear marker at 0
        // and this ship's front marker at 50, the result is 50 - 7 = 43.
        return XOf(ship.ShipRangeUp) - XOf(ahead.ShipRangeDown) - ShipMgr::SHIP_OFFSET;
    }
    // Puts `ship` where its gap to `ahead` is `gap` beyond the normal one.
    static void PlaceBehind(ShipView& ship, const ShipView& ahead, float gap) {
        // The front marker moves with the ship, so its distance from the ship's own position is
        // constant. Adding that distance turns the wanted marker position into the value SetPosX
        // takes.
        float frontOffset = ship.PosX() - XOf(ship.ShipRangeUp);
        ship.SetPosX(XOf(ahead.ShipRangeDown) + ShipMgr::SHIP_OFFSET + gap + frontOffset);
    }
    // Lays the ship's slots out 10 units apart along x from the ship's own position, so that distances
    // are known.
    static void SpreadSlots(ShipView& ship) {
        // Slot 0 lands on the ship's own position and slot i lies 10 * i further along x, whatever
        // model was drawn for the ship.
        qs::Vec3 base = ship.ItemGO.Get()->transform().position();
        for (size_t i = 0; i < ship.containerPointList.size(); ++i)
            ship.containerPointList[i]->ItemGO.Get()->transform().SetPosition(base +
                                                                              qs::Vec3{10.0f * i, 0, 0});
    }
    static qs::Vec3 SlotPos(const ShipView& ship, size_t i) {
        return ship.containerPointList[i]->ItemGO.Get()->transform().position();
    }
    static size_t SlotIndex(const ShipView& ship, const ContainerPoint* p) {
        for (size_t i = 0; i < ship.containerPointList.size(); ++i)
            if (ship.containerPointList[i] == p) return i;
        // A null or foreign slot gives a value that matches no real index, so the comparison fails
        // instead of pointing at a wrong slot.
        return SIZE_MAX;
    }
    // A loose node at `pos`, where a crane releases its container.
    static qs::Transform* Hook(qs::Vec3 pos) {
        qs::GameObject* go = qs::GameObject::Create("Hook");
        go->transform().SetPosition(pos);
        return &go->transform();
    }
};

} // namespace

TEST_F(ShipLine, TheFirstLineOfADeviceStartsAtMinus25And120AndLaterLinesAtMinus40) {
    EXPECT_FALSE(LocalSave::GetBool(ShipMgr::IS_FIRST_SHIP, true)) << "the start-up built the first line";
    ships().ClearAllData();
    // Setting the flag again after clearing the line makes the next load behave as on a device
    // that has never built one.
    LocalSave::SetBool(ShipMgr::IS_FIRST_SHIP, true);
    ships().LoadShipView();
    ASSERT_EQ(line().size(), 10u);
    EXPECT_EQ(line()[0]->PosX(), -25);
    EXPECT_EQ(line()[1]->PosX(), 120);
    // Starts at the third ship, because the second has a fixed position of its own in a first
    // line. In the later line only the front ship is fixed, so that loop starts at the second.
    for (size_t i = 2; i < line().size(); ++i)
        EXPECT_NEAR(GapBeyondNormal(*line()[i], *line()[i - 1]), 0, 1e-3) << "ship " << i;
    // LoadShipView clears the flag itself, which is why the next load, with no other change, takes
    // the start at -40.
    EXPECT_FALSE(LocalSave::GetBool(ShipMgr::IS_FIRST_SHIP, true));

    ships().ClearAllData();
    EXPECT_TRUE(line().empty());
    ships().LoadShipView();
    ASSERT_EQ(line().size(), 10u);
    EXPECT_EQ(line()[0]->PosX(), -40);
    for (size_t i = 1; i < line().size(); ++i)
        EXPECT_NEAR(GapBeyondNormal(*line()[i], *line()[i - 1]), 0, 1e-3) << "ship " << i;
    for (size_t i = 0; i < line().size(); ++i) {
        EXPECT_EQ(line()[i]->preShip, i == 0 ? nullptr : line()[i - 1]) << "ship " << i;
        EXPECT_LT(XOf(line()[i]->ShipRangeUp), XOf(line()[i]->ShipRangeDown)) << "ship " << i << " faces -x";
        EXPECT_FLOAT_EQ(line()[i]->ItemGO.Get()->transform().position().y, -8.43f);
    }
}

TEST_F(ShipLine, AShipFarBehindTheShipAheadSailsFasterUntilItHasClosedUp) {
    ShipView& ahead = *line()[0];
    ShipView& ship = *line()[1];
    ASSERT_EQ(ship.preShip, &ahead);
    ahead.CheckSpeed();
    EXPECT_EQ(ahead.speed, 2) << "no ship ahead";
    struct Case {
        float gap;
        float speed;
    };
    // The cases fit a speed that rises evenly from 2 at no extra gap to 10 at 30 units and is held
    // at those ends outside that range. Halfway, at 15, this gives 2 + 8 * 0.5 = 6.
    const Case cases[] = {{43, 10}, {30, 10}, {15, 6}, {0, 2}, {-3, 2}};
    for (const Case& c : cases) {
        PlaceBehind(ship, ahead, c.gap);
        // Called directly rather than through a frame, so no ship moves between being placed and
        // having its speed read.
        ship.CheckSpeed();
        EXPECT_NEAR(ship.speed, c.speed, 1e-3) << "gap " << c.gap;
    }
}

TEST_F(ShipLine, ShipsSailTowardsMinusXAtTheirSpeedTimesTheBoosts) {
    struct Case {
        const char* name;
        std::vector<SendType> boosts;
        float factor;
    };
    // The cases run on in one game without a reset. The last sends OpenBoost a second time and
    // still expects 4, so a repeated boost does not multiply the speed again.
    const Case cases[] = {{"no boost", {}, 1},
                          {"speed boost", {SendType::OpenBoost}, 2},
                          {"both boosts", {SendType::OpenBoost, SendType::OpenClick}, 4}};
    for (const Case& c : cases) {
        for (SendType b : c.boosts)
            Send::SendMsg(b);
        // The front ship has nobody to catch up with, so its own speed stays at 2 and only the
        // boosts change the distance. One frame is 2 / 60 = 0.033 units without a boost and 0.133
        // with both.
        ShipView& front = *line()[0];
        float x0 = front.PosX();
        qs::PlayerLoop::Frame(DT);
        EXPECT_NEAR(x0 - front.PosX(), 2 * DT * c.factor, 1e-4) << c.name;
    }
}

TEST_F(ShipLine, AShipPastMinus180LeavesAndANewShipJoinsAtTheBack) {
    // The pointers are taken before the frame, because afterwards every remaining ship has moved
    // up one index.
    ShipView* leaving = line()[0];
    ShipView* next = line()[1];
    ShipView* last = line().back();
    Container* cargo = ContainerMgr::Instance().GetContainer(0, &leaving->ItemGO.Get()->transform());
    leaving->containerList.push_back(cargo);
    // One frame at speed 2 covers about 0.033 units, so the ship ends near -180.02, just past the
    // limit, within the single frame that follows.
    leaving->SetPosX(-179.99f);
    qs::PlayerLoop::Frame(DT);
    ASSERT_EQ(line().size(), 10u);
    EXPECT_EQ(line()[0], next);
    // The new front ship must lose its link to the ship that left; otherwise it would go on
    // setting its speed by a ship no longer in the line.
    EXPECT_EQ(next->preShip, nullptr);
    EXPECT_EQ(line()[8], last);
    ShipView* joined = line()[9];
    EXPECT_EQ(joined->preShip, last);
    // The tolerance is 2 * 10 / 60, about 0.33 units, or two frames of sailing at the top speed of
    // 10, since ships may also move in the frame in which the new one joins.
    EXPECT_NEAR(GapBeyondNormal(*joined, *last), 0, 2 * 10 * DT) << "it joins at the normal gap";
    EXPECT_EQ(ContainerMgr::Instance().containerPool.usingList.size(), 0u)
        << "the cargo went back to its pool";
    EXPECT_FALSE(cargo->isUsing);
}

TEST_F(ShipLine, ACraneFillsTheNearestSlotCountingTwoUnitsPerContainer) {
    ShipView& ship = *line()[0];
    ASSERT_GE(ship.containerPointList.size(), 2u);
    SpreadSlots(ship);
    qs::Vec3 s0 = SlotPos(ship, 0);
    EXPECT_EQ(SlotIndex(ship, ship.GetContainerPoint(s0)), 0u) << "nearest";
    // Slot 0 scores 0 units of distance plus 4 * 2 = 8, still less than the 10 of the empty slot
    // 1.
    ship.containerPointList[0]->containerCount = 4;
    EXPECT_EQ(SlotIndex(ship, ship.GetContainerPoint(s0)), 0u) << "8 units counted against 10 units away";
    // With five containers slot 0 would score 10, level with slot 1, and a tie would go to slot 0.
    // The answer 1 therefore comes from skipping the full slot, not from the distances.
    ship.containerPointList[0]->containerCount = 5;
    EXPECT_EQ(SlotIndex(ship, ship.GetContainerPoint(s0)), 1u) << "a full slot is skipped";

    ship.ResetContainerPoint();
    // Two slots in one place tie exactly, whatever the rounding of world positions on the way.
    ship.containerPointList[1]->ItemGO.Get()->transform().SetPosition(s0);
    ASSERT_EQ(SlotPos(ship, 1), s0);
    qs::Vec3 between = s0 + qs::Vec3{5, 0, 0};
    EXPECT_EQ(SlotIndex(ship, ship.GetContainerPoint(between)), 0u) << "a tie goes to the earlier slot";
    // Both slots are now 5 units from the point, so one container makes it 7 against 5 and slot 1
    // wins. One container in each restores the tie, and the earlier slot wins again.
    ship.containerPointList[0]->containerCount = 1;
    EXPECT_EQ(SlotIndex(ship, ship.GetContainerPoint(between)), 1u);
    ship.containerPointList[1]->containerCount = 1;
    EXPECT_EQ(SlotIndex(ship, ship.GetContainerPoint(between)), 0u) << "tied again";
}

TEST_F(ShipLine, AShipWithEverySlotFullRefusesEveryPut) {
    ShipView& ship = *line()[0];
    qs::Transform* hook = Hook(SlotPos(ship, 0));
    size_t capacity = ship.containerPointList.size() * ContainerPoint::MAX_COUNT;
    // Every put comes from the same hook above slot 0. The containers still reach all slots,
    // because full ones are skipped and the load counts against the nearer ones.
    for (size_t i = 0; i < capacity; ++i)
        ship.PutContainer(hook, 0, 2);
    EXPECT_EQ(static_cast<size_t>(ship.GetContainerCount()), capacity);
    for (ContainerPoint* p : ship.containerPointList)
        EXPECT_TRUE(p->IsMax());

    // Read after the filling puts, yet the difference checked below includes their pay: income
    // arrives during the second of play, not at the put. Had the two refused puts paid, the
    // difference would be 4 higher.
    double money = worlds().Money();
    qs::LogCapture cap;
    ship.PutContainer(hook, 0, 2);
    ship.PutContainer(hook, 0, 2);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Ship Point Error!"), 2);
    EXPECT_EQ(static_cast<size_t>(ship.GetContainerCount()), capacity)
        << "the refused containers are not made";
    RunFor(1);
    EXPECT_DOUBLE_EQ(worlds().Money() - money, 2.0 * capacity) << "only the accepted containers pay";
}

TEST_F(ShipLine, SellingFliesCoinsFromEveryContainerByTheLoadOfItsShipThenEmptiesTheShips) {
    // Ships with 10, 15 and 21 containers send 3, 2 and 1 coins per container. The loads add up to
    // 46, the number of messages expected, as each container sends its own.
    const int loads[] = {10, 15, 21};
    const int coins[] = {3, 2, 1};
    // The containers go straight into the ships' lists, past PutContainer, so they neither fill a
    // slot nor earn anything. The slot count and the money are therefore set by hand below.
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < loads[s]; ++i)
            line()[s]->containerList.push_back(
                ContainerMgr::Instance().GetContainer(0, &line()[s]->ItemGO.Get()->transform()));
    line()[0]->containerPointList[0]->containerCount = 3;
    worlds().AddMoney(46);
    double gold = CurrencyMgr::Instance().Gold();

    MsgJournal fly(SendType::ShowFlyEffect);
    worlds().CollectMoney();
    // Stops the test when the count differs, because the loop below indexes the recorded messages
    // by position, ship after ship from the front.
    ASSERT_EQ(fly.Count(), 46u);
    size_t at = 0;
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < loads[s]; ++i, ++at) {
            ASSERT_EQ(fly.got[at].size(), 2u);
            EXPECT_TRUE(std::holds_alternative<qs::Vec3>(fly.got[at][0]));
            EXPECT_EQ(fly.got[at][1], MsgValue{int32_t{coins[s]}}) << "ship " << s << " container " << i;
        }
    for (ShipView* ship : line()) {
        EXPECT_EQ(ship->GetContainerCount(), 0);
        for (ContainerPoint* p : ship->containerPointList)
            EXPECT_EQ(p->containerCount, 0);
    }
    EXPECT_EQ(ContainerMgr::Instance().containerPool.usingList.size(), 0u);
    EXPECT_EQ(worlds().Money(), 0);
    // Gold grows by the money that was waiting, 46, and not by the number of coins flown, which is
    // 10 * 3 + 15 * 2 + 21 * 1 = 81.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 46);
}

TEST_F(ShipLine, OnlyTheFirstTwoModelsSailUntilACraneIsAboveLevelZero) {
    auto drawn = [] {
        std::set<int> models;
        // Enough draws that each pickable model turns up, so the set shows both which models may
        // sail and that no other does.
        for (int i = 0; i < 300; ++i) {
            ShipView* ship = ships().CreateShip();
            models.insert(ship->model);
            // Each ship is handed back at once, so the draws can reuse pooled ships instead of
            // leaving 300 of them in use.
            ships().viewPool.Recycle(ship);
        }
        return models;
    };
    // The fixture has cleared the cranes, so the roster is loaded again to have the level-0 crane
    // that the first expectation is about.
    cranes().LoadCraneData();
    EXPECT_EQ(drawn(), (std::set<int>{1, 2}));
    // A highest level of 2 opens models 3 and 4, and level 4 opens 5 and 6. Level 8 adds nothing,
    // as no further models exist.
    cranes().AddCraneInfo(2);
    EXPECT_EQ(drawn(), (std::set<int>{1, 2, 3, 4}));
    cranes().AddCraneInfo(4);
    EXPECT_EQ(drawn(), (std::set<int>{1, 2, 3, 4, 5, 6}));
    cranes().AddCraneInfo(8);
    EXPECT_EQ(drawn(), (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ShipLine, TheNearestShipIsFoundByItsOwnXAndTiesGoToTheShipAhead) {
    line()[0]->SetPosX(0);
    line()[1]->SetPosX(10);
    // Point 5 lies 5 units from both ships, so the one ahead wins. At 5.5 the distances are 5.5
    // and 4.5, and the second ship is nearer. At -900 the front ship is 900 away, still under the
    // limit of 999.
    EXPECT_EQ(ships().GetNearShip(5), line()[0]);
    EXPECT_EQ(ships().GetNearShip(5.5f), line()[1]);
    EXPECT_EQ(ships().GetNearShip(-900), line()[0]);
    EXPECT_EQ(ships().GetNearShip(5000), nullptr) << "every ship is 999 or more away";
}

TEST_F(ShipLine, TheCargoInViewCountsShipsFromMinus130On) {
    auto load = [](ShipView& ship, int n) {
        for (int i = 0; i < n; ++i)
            ship.containerList.push_back(
                ContainerMgr::Instance().GetContainer(0, &ship.ItemGO.Get()->transform()));
    };
    // The two loads differ, so the total tells which ship was counted: 3 means only the one at
    // exactly -130, and 7 would mean both. The other ships carry nothing, as no crane is working.
    load(*line()[0], 4);
    load(*line()[1], 3);
    line()[0]->SetPosX(-130.5f);
    line()[1]->SetPosX(-130);
    EXPECT_EQ(ships().GetCurViewContainerCount(), 3);
}
