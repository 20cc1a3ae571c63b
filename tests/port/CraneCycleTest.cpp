// A crane's work with its truck: the stock, when the truck is called (and that a call while it drives
// here is not a second trip), the timeline of one refill, the boosts' effect on a drive under way, and
// how a crane of a given level and place is set up.

#include "boosts/FlyRewardMgr.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/anim/Animation.h"
#include "engine/fx/ParticleEffect.h"
#include "frame/Send.h"
#include "port/Container.h"
#include "port/CraneView.h"
#include "port/PortFixture.h"
#include "port/TruckView.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {

bool Near(qs::Vec3 a, qs::Vec3 b) {
    return qs::NearlyEqual(a, b, 1e-3f);
}

class CraneCycle : public PortFixture {
protected:
    void SetUp() override {
        PortFixture::SetUp();
        StartGame();
    }
    // The crane of the fresh game, with its clips stopped so that the test calls its work events.
    static CraneView& StoppedCrane() {
        CraneView& crane = *cranes().viewList.at(0);
        crane.anim->SetEnabled(false);
        return crane;
    }
    static qs::Vec3 TruckPos(const CraneView& crane) {
        return crane.truck->ItemGO.Get()->transform().position();
    }
    static int ShownStock(const CraneView& crane) {
        int shown = 0;
        for (int i = 0; i < crane.containerRoot->childCount(); ++i)
            shown += crane.containerRoot->GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }
    static int PendingDelays() {
        const auto& delays = TimeDelayCtrl::Instance()->delayList;
        return static_cast<int>(
            std::count_if(delays.begin(), delays.end(), [](auto* d) { return !d->IsIdle(); }));
    }
    // Game seconds from now until `done` first holds at the end of a frame; nothing within `limit`.
    static std::optional<double> SecondsUntil(const std::function<bool()>& done, float dt = DT,
                                              double limit = 3) {
        double start = qs::Time::time;
        while (qs::Time::time - start < limit) {
            qs::PlayerLoop::Frame(dt);
            if (done()) return qs::Time::time - start;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(CraneCycle, ANewCraneHasAStockOfThreeAndCallsItsTruckAfterItsSecondTake) {
    CraneView& crane = StoppedCrane();
    EXPECT_EQ(crane.containerCount, 3);
    EXPECT_EQ(ShownStock(crane), 3);
    EXPECT_FALSE(crane.boxGO.Get()->activeSelf()) << "an empty hook";
    EXPECT_TRUE(Near(TruckPos(crane), crane.truck->defaultPos)) << "the truck waits at its parking point";

    crane.CraneTryGet();
    EXPECT_EQ(crane.containerCount, 2);
    EXPECT_EQ(ShownStock(crane), 2);
    EXPECT_TRUE(crane.truck->containerList.empty()) << "not called yet";
    crane.CraneTryGet();
    EXPECT_EQ(crane.containerCount, 1);
    EXPECT_EQ(crane.truck->containerList.size(), 2u) << "called and loaded with two containers";
    EXPECT_EQ(crane.getContainerRoot->GetChild(0)->localScale(), qs::Vec3::Zero())
        << "the pick-up place pops";
    EXPECT_EQ(crane.getContainerRoot->GetChild(1)->localScale(), qs::Vec3::Zero());

    // Once the hand-over has begun, containers are on their way.
    ASSERT_TRUE(SecondsUntil([&] { return crane.prepareAddCount > 0; }));
    crane.CraneTryGet();
    EXPECT_EQ(crane.containerCount, 1) << "the last container is taken again and again";
    EXPECT_EQ(crane.truck->containerList.size(), 2u) << "the truck is not called again";
    EXPECT_TRUE(SecondsUntil([&] { return crane.containerCount == 3 && crane.prepareAddCount == 0; }));
}

// The crane asks again whenever its stock plus what is on the way is one, and that stays so while the
// truck drives: such a call must not load two more, which the hand-over would then put beyond the
// third stock place.
TEST_F(CraneCycle, ACallWhileTheTruckDrivesToTheCraneIsNotASecondTrip) {
    // Seconds after the first call; the drive out at level 0 takes 0.25 s.
    for (double again : {0.0, 0.1, 0.2}) {
        SCOPED_TRACE(again);
        TearDown();
        SetUp();
        qs::LogCapture cap;
        CraneView& crane = StoppedCrane();
        TruckView& truck = *crane.truck;
        crane.CraneTryGet();
        crane.CraneTryGet();
        const double called = qs::Time::time;
        RunFor(again);
        ASSERT_TRUE(truck.moveTW.IsActive()) << "still driving out";
        const int delays = PendingDelays();
        crane.CraneTryGet();
        EXPECT_EQ(PendingDelays(), delays) << "the pick-up places pop once a trip";
        EXPECT_EQ(crane.containerCount, 1);
        EXPECT_EQ(truck.containerList.size(), size_t{TruckView::LOAD});

        std::optional<double> out;
        size_t mostLoaded = 0;
        int mostStock = 0;
        while (qs::Time::time - called < 2 && !(crane.containerCount == 3 && !truck.moveTW.IsActive())) {
            qs::PlayerLoop::Frame(DT);
            if (!out && Near(TruckPos(crane), truck.transPos)) out = qs::Time::time - called;
            mostLoaded = std::max(mostLoaded, truck.containerList.size());
            mostStock = std::max(mostStock, crane.containerCount + crane.prepareAddCount);
        }
        ASSERT_TRUE(out);
        EXPECT_NEAR(*out, 0.25, DT + 1e-4) << "the drive goes on as called first";
        EXPECT_EQ(mostLoaded, size_t{TruckView::LOAD});
        EXPECT_EQ(mostStock, CraneView::STOCK_MAX);
        EXPECT_EQ(crane.containerCount, CraneView::STOCK_MAX);
        EXPECT_EQ(crane.prepareAddCount, 0);
        EXPECT_TRUE(truck.containerList.empty());
        EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0)
            << (cap.Lines().empty() ? "" : cap.Lines().back().text);
    }
}

// Under both boosts a crane of the highest level plays its clip 12 times as fast, so that one long
// frame (a window's frame of 1/3 s) covers 4 s of it: with no ship in reach, the take that calls the
// truck and the next take, 2.4 s later, fall in the same frame, before the truck has moved.
TEST_F(CraneCycle, TwoTakesInOneLongFrameCallTheTruckOnce) {
    qs::LogCapture cap;
    cranes().viewList.at(0)->anim->SetEnabled(false);
    Send::SendMsg(SendType::OpenBoost);
    cranes().MergeNewCar(8);
    CraneView& crane = *cranes().viewList.back();
    // The crane never finds a ship, so each lift is followed by another.
    crane.checkPutInterval = std::numeric_limits<float>::infinity();
    crane.SetCanPutBox(false);
    // Taps keep the tap boost on up to the second half of the lift that takes the stock down to one
    // (its take is at 0.75).
    auto beforeTake = [&] {
        return crane.containerCount == 2 && crane.anim->currentStateName() == "Get" &&
               crane.anim->normalizedTime() >= 0.5f && crane.anim->normalizedTime() < 0.75f;
    };
    for (int i = 0; i < 600 && !beforeTake(); ++i) {
        Send::SendMsg(SendType::OpenClick);
        qs::PlayerLoop::Frame(1.0f / 240);
    }
    ASSERT_TRUE(beforeTake());
    Send::SendMsg(SendType::OpenClick);
    ASSERT_FLOAT_EQ(crane.anim->speed, 12);
    qs::PlayerLoop::Frame(qs::Time::MAX_DELTA);
    ASSERT_EQ(crane.anim->currentStateName(), "Get");
    ASSERT_LT(crane.anim->normalizedTime(), 0.5f)
        << "the frame ended two lifts, the next one's take included";
    EXPECT_EQ(crane.containerCount, 1);
    EXPECT_EQ(crane.truck->containerList.size(), size_t{TruckView::LOAD});
    EXPECT_TRUE(
        SecondsUntil([&] { return crane.prepareAddCount == 0 && crane.truck->containerList.empty(); }));
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Out Container Range"), 0);
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0) << (cap.Lines().empty() ? "" : cap.Lines().back().text);
}

TEST_F(CraneCycle, OneRefillAtLevelZeroFollowsItsTimeline) {
    CraneView& crane = StoppedCrane();
    TruckView& truck = *crane.truck;
    crane.CraneTryGet();
    crane.CraneTryGet();
    double start = qs::Time::time;
    std::optional<double> out, land1, land2, back;
    for (int i = 0; i < 90; ++i) {
        qs::PlayerLoop::Frame(DT);
        double t = qs::Time::time - start;
        if (!out && Near(TruckPos(crane), truck.transPos)) out = t;
        if (!land1 && crane.containerCount == 2) land1 = t;
        if (!land2 && crane.containerCount == 3) land2 = t;
        if (out && !back && Near(TruckPos(crane), truck.defaultPos)) back = t;
    }
    const double frame = DT + 1e-4;
    ASSERT_TRUE(out && land1 && land2 && back);
    EXPECT_NEAR(*out, 0.25, frame) << "drive out";
    EXPECT_NEAR(*land1, 0.75, frame) << "first container lands";
    EXPECT_NEAR(*land2, 0.85, frame) << "second container lands";
    EXPECT_NEAR(*back, 0.70, frame) << "drive back ends";
    EXPECT_TRUE(truck.containerList.empty());
    EXPECT_EQ(crane.prepareAddCount, 0);
}

TEST_F(CraneCycle, ABoostThatStartsOrEndsDuringADriveChangesItsSpeedAtOnce) {
    constexpr float FINE = 1.0f / 240;
    CraneView& crane = StoppedCrane();
    TruckView& truck = *crane.truck;
    auto arrived = [&] { return Near(TruckPos(crane), truck.transPos); };
    auto parked = [&] {
        return crane.containerCount == 3 && !truck.moveTW.IsActive() &&
               Near(TruckPos(crane), truck.defaultPos);
    };

    // The tap boost ends 0.1 s into the drive: 0.4 s of the drive's 0.5 s are done at four times the speed,
    // the last 0.1 s at twice.
    Send::SendMsg(SendType::OpenClick);
    RunFor(0.4, FINE);
    crane.CraneTryGet();
    crane.CraneTryGet();
    std::optional<double> out = SecondsUntil(arrived, FINE);
    ASSERT_TRUE(out);
    EXPECT_NEAR(*out, 0.15, 2 * FINE);
    EXPECT_FLOAT_EQ(crane.anim->speed, 2);
    ASSERT_TRUE(SecondsUntil(parked, FINE));

    // The speed boost starts 0.1 s into the drive: 0.2 s are done, the other 0.3 s take a quarter of that.
    crane.CraneTryGet();
    crane.CraneTryGet();
    RunFor(0.1, FINE);
    Send::SendMsg(SendType::OpenBoost);
    EXPECT_FLOAT_EQ(crane.anim->speed, 4);
    out = SecondsUntil(arrived, FINE);
    ASSERT_TRUE(out);
    EXPECT_NEAR(0.1 + *out, 0.175, 2 * FINE);
}

// A tap while the tap boost runs leaves the speeds as they are; every change of the multiplier, whichever
// boost makes it, reaches the crane at once.
TEST_F(CraneCycle, TapsAndBoostsSetTheCranesSpeedToTheCurrentMultiplier) {
    CraneView& crane = StoppedCrane();
    const float base = crane.baseSpeed;
    struct Step {
        const char* what;
        std::function<void()> act;
        float multiplier;
    };
    const Step steps[] = {
        {"a tap opens the tap boost", [] { Send::SendMsg(SendType::OpenClick); }, 2},
        {"a tap while it runs", [] { Send::SendMsg(SendType::OpenClick); }, 2},
        {"the speed boost opens", [] { Send::SendMsg(SendType::OpenBoost); }, 4},
        {"the tap boost ends under it", [] { RunFor(FlyRewardMgr::MAX_CLICK_TIME + 0.1); }, 2},
        {"a tap opens it again", [] { Send::SendMsg(SendType::OpenClick); }, 4},
        {"a tap under both", [] { Send::SendMsg(SendType::OpenClick); }, 4},
        {"it ends again", [] { RunFor(FlyRewardMgr::MAX_CLICK_TIME + 0.1); }, 2},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_FLOAT_EQ(crane.anim->speed, base * step.multiplier) << step.what;
    }
}

TEST_F(CraneCycle, ACraneOfTheHighestLevelPlaysItsOwnClipsFaster) {
    cranes().MergeNewCar(8);
    CraneView& crane = *cranes().viewList.back();
    EXPECT_FLOAT_EQ(crane.baseSpeed, 3.0f);
    EXPECT_FLOAT_EQ(crane.anim->speed, 3.0f);
    qs::OverrideController* clips = crane.anim->overrideController();
    ASSERT_NE(clips, nullptr);
    ASSERT_NE(clips->GetClip("crane_01_Get"), nullptr);
    ASSERT_NE(clips->GetClip("crane_01_Put"), nullptr);
    EXPECT_EQ(clips->GetClip("crane_01_Get")->name, "crane_09_Get");
    EXPECT_EQ(clips->GetClip("crane_01_Put")->name, "crane_09_Put");
    auto events = [](const qs::Clip& clip) {
        std::vector<std::pair<float, std::string>> out;
        for (const qs::AnimationEvent& e : clip.Events())
            out.emplace_back(e.time, e.functionName);
        return out;
    };
    using Events = std::vector<std::pair<float, std::string>>;
    EXPECT_EQ(events(*clips->GetClip("crane_01_Get")),
              (Events{{0.2f, "CraneGetStart"}, {1.8f, "CraneGetOver"}, {1.8f, "CraneTryGet"}}));
    EXPECT_EQ(events(*clips->GetClip("crane_01_Put")),
              (Events{{0.2f, "CranePutStart"}, {1.8f, "CranePutOver"}}));
    EXPECT_EQ(crane.ItemGO.Get()->name(), "Crane_9(Clone)");
}

TEST_F(CraneCycle, CranesOnOddPlacesFaceTheOtherWayAndTrucksParkOnTheCranesSide) {
    for (int i = 0; i < 3; ++i)
        cranes().MergeNewCar(0);
    ASSERT_EQ(cranes().viewList.size(), 4u);
    const qs::Vec3 f = qs::Vec3::Forward();
    for (CraneView* crane : cranes().viewList) {
        int place = crane->info->cranePoint->Index;
        const qs::Transform& t = crane->ItemGO.Get()->transform();
        qs::Vec3 p = worlds().GetCurWorldView()->GetCranePoint(place)->position();
        EXPECT_TRUE(Near(t.position(), p)) << "place " << place;
        EXPECT_TRUE(Near(t.rotation() * f, place % 2 == 1 ? -f : f)) << "place " << place;
        float side = p.z > 0 ? 1.0f : -1.0f;
        EXPECT_TRUE(Near(crane->truck->defaultPos, p + f * (20 * side))) << "place " << place;
        EXPECT_TRUE(Near(crane->truck->transPos, p + f * (13 * side))) << "place " << place;
        EXPECT_TRUE(Near(TruckPos(*crane), crane->truck->defaultPos)) << "place " << place;
    }
    EXPECT_GT(worlds().GetCurWorldView()->GetCranePoint(1)->position().z, 0)
        << "the quay has places on both sides";
    EXPECT_LE(worlds().GetCurWorldView()->GetCranePoint(0)->position().z, 0);
}

TEST_F(CraneCycle, ACraneAddedDuringTheSpeedBoostShowsItAndWorksFasterAtOnce) {
    Send::SendMsg(SendType::OpenBoost);
    cranes().MergeNewCar(0);
    CraneView& crane = *cranes().viewList.back();
    EXPECT_FLOAT_EQ(crane.anim->speed, 4);
    auto* speedFx = crane.adSpeedFX.Get()->GetComponent<qs::ParticleEffect>();
    auto* moneyFx = crane.adMoneyFX.Get()->GetComponent<qs::ParticleEffect>();
    ASSERT_TRUE(speedFx && moneyFx);
    EXPECT_TRUE(speedFx->IsPlaying());
    EXPECT_FALSE(moneyFx->IsPlaying());
    Send::SendMsg(SendType::OpenDoubleIncome);
    EXPECT_TRUE(moneyFx->IsPlaying());
}

TEST_F(CraneCycle, TheFirstTakeComesAtTheClipsEventTimeOverTheCranesSpeed) {
    struct Case {
        int level;
        bool boosts;
        double seconds;
    };
    const Case cases[] = {{0, false, 0.9}, {8, false, 0.6}, {0, true, 0.225}, {4, true, 1.8 / (2.5 * 4)}};
    for (const Case& c : cases) {
        if (c.boosts) {
            Send::SendMsg(SendType::OpenBoost);
            Send::SendMsg(SendType::OpenClick);
        }
        // A level with no idle crane in the pool, so that its clip starts from the beginning.
        cranes().MergeNewCar(c.level);
        CraneView& crane = *cranes().viewList.back();
        std::optional<double> take = SecondsUntil([&] { return crane.getContainer != nullptr; }, DT, 2);
        ASSERT_TRUE(take) << "level " << c.level;
        EXPECT_NEAR(*take, c.seconds, DT + 1e-4)
            << "level " << c.level << (c.boosts ? " with both boosts" : "");
    }
}
