// Containers in flight: what a landing on a ship pays and shows, how long a frame-driven flight takes
// at the boosts' speed, and a target that moves while the container flies.

#include "boosts/FlyRewardMgr.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/MoneyFxMgr.h"
#include "engine/visual/Shape.h"
#include "frame/Send.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/PortFixture.h"
#include "port/ShipView.h"
#include "support/LandingCounter.h"

namespace {

// Starts the game and lets a test launch a container from a node it places, step frames until the
// container lands, and read the text shown for the pay.
class ContainerFlight : public PortFixture {
protected:
    void SetUp() override {
        PortFixture::SetUp();
        StartGame();
        // No crane works: every container in flight is one the test started.
        cranes().ClearAllData();
    }
    static qs::Transform* Node(const char* name, qs::Vec3 pos) {
        qs::GameObject* go = qs::GameObject::Create(name);
        go->transform().SetPosition(pos);
        return &go->transform();
    }
    static qs::Vec3 PosOf(const Container& c) { return c.ItemGO.Get()->transform().position(); }
    static ShipView& FrontShip() { return *ships().viewList[0]; }
    // Runs frames until `c` has landed; false if it has not within two seconds.
    static bool Land(const Container& c) {
        // The state returns to None on landing, so a container that was never launched would count
        // as landed at once.
        for (int i = 0; i < 120 && c.State != ContainerState::None; ++i)
            qs::PlayerLoop::Frame(DT);
        return c.State == ContainerState::None;
    }
    static std::string LastEarnText() {
        // The last text in use is taken as the newest. With none on show the result is empty, so a
        // test fails on the comparison and not on a null pointer.
        const auto& shown = MoneyFxMgr::Instance().earnTextPool.usingList;
        return shown.empty() || shown.back()->txtCount == nullptr ? "" : shown.back()->txtCount->text;
    }
};

} // namespace

TEST_F(ContainerFlight, ALandingPaysItsRewardDoubledUnderDoubleIncomeAndShowsTheBaseReward) {
    struct Case {
        const char* name;
        bool doubleIncome;
        double paid;
        std::string text;
    };
    const Case cases[] = {
        {"plain", false, 38.72, "+" + AcNumMgr::ACNum(38.72, false, 3)},
        {"double income", true, 77.44, "+" + AcNumMgr::ACNum(38.72, false, 3) + " <color=#FFF402>X2</color>"},
    };
    ASSERT_EQ(AcNumMgr::ACNum(38.72, false, 3), "39") << "amounts below 1000 show whole";
    for (const Case& c : cases) {
        // The boost is opened here and not closed again, so the plain case has to come first.
        if (c.doubleIncome) Send::SendMsg(SendType::OpenDoubleIncome);
        ShipView& ship = FrontShip();
        // Read before the put, so that the difference below holds only what this landing paid.
        double money = worlds().Money();
        // Made anew for each case and before the put, so it counts this case's landing alone.
        testsupport::LandingCounter landings;
        ship.PutContainer(Node("Hook", ship.ItemGO.Get()->transform().position() + qs::Vec3{0, 20, 0}), 2,
                          38.72);
        // PutContainer appends to the ship's list, so the last entry is the container just put.
        Container& c0 = *ship.containerList.back();
        EXPECT_EQ(c0.State, ContainerState::ToPoint);
        ASSERT_TRUE(Land(c0)) << c.name;
        EXPECT_DOUBLE_EQ(worlds().Money() - money, c.paid) << c.name;
        EXPECT_EQ(landings.containers, 1) << c.name;
        EXPECT_EQ(LastEarnText(), c.text) << c.name;
    }
}

TEST_F(ContainerFlight, AtFourTimesTheSpeedAFlightLastsFiveHundredthsOfASecond) {
    Container& c = *ContainerMgr::Instance().GetContainer(0, nullptr);
    qs::Transform* target = Node("Target", {10, 4, 0});
    c.ItemGO.Get()->transform().SetPosition({0, 0, 0});
    bool arrived = false;
    c.FlyToCrane([&arrived] { arrived = true; }, target);
    // The test sets the frame time and steps the container itself. At speed 4 the flight lasts
    // 0.05 s, so 0.025 s covers half of it: x goes from 0 to 5 of 10, y from 0 to 2 of 4.
    qs::Time::deltaTime = 0.025f;
    c.m_Update(4);
    EXPECT_EQ(c.State, ContainerState::ToCrane);
    EXPECT_TRUE(qs::NearlyEqual(PosOf(c), {5, 2, 0}, 1e-4f)) << "half way after 0.025 s";
    // Moved in mid-flight: the container must end at height 8, which it can do only if the target
    // is read again after the launch.
    target->SetPosition({10, 8, 0});
    c.m_Update(4);
    EXPECT_EQ(c.State, ContainerState::None) << "landed after 0.05 s";
    EXPECT_TRUE(arrived);
    EXPECT_EQ(PosOf(c), (qs::Vec3{10, 8, 0})) << "at the target where it is now";

    // One long frame ends a flight at its target, never beyond it.
    c.ItemGO.Get()->transform().SetPosition({0, 0, 0});
    arrived = false;
    c.FlyToCrane([&arrived] { arrived = true; }, target);
    // Far longer than the 0.2 s a flight takes at speed 1, so the rate has to be held at 1 or the
    // container would overshoot.
    qs::Time::deltaTime = 0.5f;
    c.m_Update(1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(PosOf(c), (qs::Vec3{10, 8, 0}));
    EXPECT_EQ(c.rate, 1);
}

TEST_F(ContainerFlight, ASecondContainerOnTheSameSlotRaisesTheTargetOfTheFirst) {
    ShipView& ship = FrontShip();
    ContainerPoint& slot = *ship.containerPointList[0];
    qs::Vec3 at = slot.ItemGO.Get()->transform().position();
    // The other slots far away, so that both containers go to the slot below the hook.
    for (size_t i = 1; i < ship.containerPointList.size(); ++i)
        ship.containerPointList[i]->ItemGO.Get()->transform().SetPosition(at + qs::Vec3{10.0f * i, 0, 0});
    qs::Transform* hook = Node("Hook", at + qs::Vec3{0, 1, 0});
    ship.PutContainer(hook, 0, 2);
    Container& first = *ship.containerList.back();
    ASSERT_EQ(first.putPoint, &slot);
    // The target is read before the ship moves on in the frame, so only its height is compared.
    auto rise = [&] { return first.endPos.y - slot.ItemGO.Get()->transform().position().y; };
    // Short enough to leave the first container in the air when the second is put.
    RunFor(0.1);
    ASSERT_EQ(first.State, ContainerState::ToPoint) << "still flying";
    // The target's height counts the slot's containers at 1.6 each, so one gives 1.6 and two give
    // 3.2.
    EXPECT_NEAR(rise(), 1.6f, 1e-3f) << "one place up: its own place is counted";
    ship.PutContainer(hook, 0, 2);
    Container& second = *ship.containerList.back();
    ASSERT_EQ(second.putPoint, &slot) << "the hook stands right above the slot";
    qs::PlayerLoop::Frame(DT);
    ASSERT_EQ(first.State, ContainerState::ToPoint);
    EXPECT_NEAR(rise(), 3.2f, 1e-3f) << "the second container raises the first's target";
    ASSERT_TRUE(Land(first));
    ASSERT_TRUE(Land(second));
    qs::Vec3 base = slot.ItemGO.Get()->transform().position();
    EXPECT_TRUE(qs::NearlyEqual(PosOf(first) - base, {0, 3.2f, 0}, 1e-3f)) << "two places up";
    EXPECT_TRUE(qs::NearlyEqual(PosOf(second) - base, {0, 3.2f, 0}, 1e-3f));
}

TEST_F(ContainerFlight, EachLevelHasItsOwnLook) {
    // Levels run from 0 to 8 but the objects are numbered from 1, so level 0 shows container_1 and
    // level 8 container_9.
    for (int level = 0; level <= 8; ++level) {
        Container* c = ContainerMgr::Instance().GetContainer(level, nullptr);
        ASSERT_NE(c->ItemGO.Get(), nullptr) << level;
        EXPECT_EQ(c->ItemGO.Get()->name(), "container_" + std::to_string(level + 1) + "(Clone)");
        ContainerMgr::Instance().RecycleContainer(c);
        // Recycling takes the visual object away from the container, so its ItemGO must not be
        // used after that.
        EXPECT_FALSE(c->ItemGO.Get());
    }
}

TEST_F(ContainerFlight, AContainerReturnedWhileFlyingToAShipPaysNothing) {
    ShipView& ship = FrontShip();
    double money = worlds().Money();
    ship.PutContainer(Node("Hook", ship.ItemGO.Get()->transform().position() + qs::Vec3{0, 20, 0}), 0, 2);
    RunFor(0.1);
    // Collecting moves the world's money into Gold while the container is still in the air. The
    // second that follows leaves time for a landing, so a late pay of 2 would show up as world
    // money.
    worlds().CollectMoney();
    RunFor(1);
    EXPECT_EQ(worlds().Money(), 0);
    // A new game has 150 gold; only the money that was there before the put is added to it.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 150 + money);
}

TEST_F(ContainerFlight, EveryContainerPutOnAShipLandsWhateverLandedBeforeItOrWasClearedAway) {
    // The ship steps only the containers after those that have landed; each schedule of puts must still
    // land every one of them.
    struct Case {
        const char* name;
        // Frames run before each of the three puts: 30, half a second, let the container before it
        // land, while 3 leave it in the air.
        int framesBeforePut[3];
        bool clearedFirst;
    };
    const Case cases[] = {
        {"three at once", {0, 0, 0}, false},
        {"each after the one before landed", {0, 30, 30}, false},
        {"one put while another flies", {0, 3, 30}, false},
        {"after the ship's containers were cleared away", {0, 30, 0}, true},
    };
    for (const Case& c : cases) {
        ShipView& ship = FrontShip();
        // The game is not restarted between cases, so this also clears containers that earlier
        // cases left on the ship.
        if (c.clearedFirst) ship.RecycleAllContainer();
        std::vector<Container*> put;
        for (int frames : c.framesBeforePut) {
            for (int i = 0; i < frames; ++i)
                qs::PlayerLoop::Frame(DT);
            ship.PutContainer(Node("Hook", ship.ItemGO.Get()->transform().position() + qs::Vec3{0, 20, 0}), 0,
                              1);
            put.push_back(ship.containerList.back());
        }
        // A container that landed during the later puts passes at once; any other gets up to two
        // seconds of its own.
        for (size_t i = 0; i < put.size(); ++i)
            EXPECT_TRUE(Land(*put[i])) << c.name << ", container " << i;
    }
}
