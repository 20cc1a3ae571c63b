// Eight hours of game time with a seeded random player, in-process through the runner's own commands:
// taps and drags over the port, purchases, merges, sales, the map and the second port, adverts in each
// stand-in mode, focus losses. Along the way every sale books all the money earned as gold, every change
// of gold is announced, and no error line appears but the one play explains; across the run the
// pools, lists and scene stay within what the first hours reached and memory stays flat.
//
// At the default delta of 1/60 s that is 1,728,000 frames, about three minutes on a loaded machine.

#include "assets/ObjectPool.h"
#include "economy/CurrencyMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "frame/BroadcastCallBack.h"
#include "frame/MsgArgs.h"
#include "frame/Send.h"
#include "long/GameErrors.h"
#include "persistence/DoubleText.h"
#include "platform/GameHost.h"
#include "platform/script/ScriptRunner.h"
#include "port/ContainerMgr.h"
#include "port/ContainerPoint.h"
#include "port/CraneMgr.h"
#include "port/ShipMgr.h"
#include "port/ShipView.h"
#include "port/WorldMgr.h"
#include "support/GameReset.h"
#include "support/Process.h"
#include "ui/framework/WindowMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED_BUILD = true;
#else
constexpr bool SANITIZED_BUILD = false;
#endif
#else
constexpr bool SANITIZED_BUILD = false;
#endif

constexpr float DT = 1.0f / 60;
constexpr int HOURS = 8;

// What grows when something leaks: the scene, the pools, the running tweens and routines, the lists
// of ships, cargo, cranes and windows.
struct Sizes {
    size_t components = 0;
    size_t idlePooled = 0;
    size_t tweens = 0;
    size_t tweenCapacity = 0;
    size_t routines = 0;
    size_t ships = 0;
    size_t cargo = 0;
    // What the ships of the line can carry: five containers a place.
    size_t cargoCapacity = 0;
    size_t largestIdlePool = 0;
    // The containers a level may have in play at once on the busiest line of the models now pickable,
    // which the pools make ahead.
    size_t containerBound = 0;
    size_t cranes = 0;
    size_t openWindows = 0;
    size_t windows = 0;

    void TakeMax(const Sizes& o) {
        components = std::max(components, o.components);
        idlePooled = std::max(idlePooled, o.idlePooled);
        tweens = std::max(tweens, o.tweens);
        tweenCapacity = std::max(tweenCapacity, o.tweenCapacity);
        routines = std::max(routines, o.routines);
        ships = std::max(ships, o.ships);
        cargo = std::max(cargo, o.cargo);
        cargoCapacity = std::max(cargoCapacity, o.cargoCapacity);
        largestIdlePool = std::max(largestIdlePool, o.largestIdlePool);
        containerBound = std::max(containerBound, o.containerBound);
        cranes = std::max(cranes, o.cranes);
        openWindows = std::max(openWindows, o.openWindows);
        windows = std::max(windows, o.windows);
    }
    std::string Text() const {
        std::ostringstream s;
        s << "components " << components << ", idle pooled objects " << idlePooled << " (the largest pool "
          << largestIdlePool << "), tweens " << tweens << " (capacity " << tweenCapacity << "), routines " << routines << ", ships "
          << ships << ", cargo " << cargo << " of " << cargoCapacity << ", cranes " << cranes << ", windows open " << openWindows << " of "
          << windows;
        return s.str();
    }
};

Sizes Measure() {
    Sizes s;
    s.components = qs::Scene::Current().ComponentCount();
    for (const auto& [key, objects] : ObjectPool::Instance().poolDic) {
        s.idlePooled += objects.size();
        s.largestIdlePool = std::max(s.largestIdlePool, objects.size());
    }
    s.tweens = qs::TweenManager::Instance().ActiveCount();
    s.tweenCapacity = qs::TweenManager::Instance().Capacity();
    s.routines = qs::RoutineRunner::Instance().RunningCount();
    s.ships = ShipMgr::Instance().viewList.size();
    for (const ShipView* ship : ShipMgr::Instance().viewList) {
        s.cargo += static_cast<size_t>(ship->GetContainerCount());
        s.cargoCapacity += ship->containerPointList.size() * ContainerPoint::MAX_COUNT;
    }
    s.containerBound =
        static_cast<size_t>(ContainerMgr::Bound(ShipMgr::Instance().maxSlots, CraneMgr::MAX_COUNT));
    s.cranes = CraneMgr::Instance().viewList.size();
    s.openWindows = WindowMgr::Instance().openList.size();
    s.windows = WindowMgr::Instance().allList.size();
    return s;
}

// Resident memory now, and the most it has been, in KB.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every change of gold as the bus announces it.
struct GoldLedger {
    double announced = 0;
    bool consistent = true;
    void OnGoldChange(MsgArgs args) {
        announced += ArgDouble(args, 0);
        // The new balance rides with the change, and is the balance.
        consistent = consistent && ArgDouble(args, 1) == CurrencyMgr::Instance().Gold();
    }
};

class Soak : public testing::Test {
protected:
    void TearDown() override {
        if (host.IsRunning()) host.Quit();
        testsupport::ResetGameState();
    }

    // Runs script lines to their end, frames included; the error lines they logged, beyond those of play.
    void Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        qs::LogCapture capture;
        ScriptRunner runner(in, out, err);
        while (true) {
            qs::Input::BeginFrame();
            if (runner.Advance(host) != ScriptRunner::Want::Frame) break;
            host.Frame(DT);
        }
        ASSERT_EQ(runner.ExitCode(), 0) << script << err.str();
        ASSERT_EQ(longtest::UnexplainedError(err.str()), "") << script;
        for (const qs::LogLine& line : capture.Lines())
            if (line.level == qs::LogLevel::Error && !longtest::IsPlayError(line.text))
                FAIL() << "error: " << line.text << "\nafter\n" << script;
    }

    // A sale books every coin earned: the money becomes gold, all of it, and none is left.
    void Sell() {
        const double money = WorldMgr::Instance().Money(), gold = CurrencyMgr::Instance().Gold();
        Run("sell\n");
        EXPECT_EQ(WorldMgr::Instance().Money(), 0);
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold + money);
        ++sales;
        soldMoney += money;
    }

    // One step of the player, picked by the seeded random.
    void Step(std::mt19937_64& rng) {
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const char* const upgrades[] = {"AddCrane", "AddCrane", "Merge", "AddIncome"};
        const char* const modes[] = {"ready", "none", "fail"};
        switch (pick(12)) {
        case 0:
        case 1: Run(std::string("click MainWindow Root/Bottom/") + upgrades[pick(4)] + "\nframes 1\n"); break;
        case 2: Sell(); break;
        case 3: {
            // The map's entry of the other port: bought the first time, travelled to after (the entry of
            // the port the player is in has no button). An advert or a fade over the map leaves it shut.
            const std::string entry = "MapWindow \"Root/BG/BG/List/#" +
                                      std::to_string(1 - WorldMgr::Instance().CurWorldIndex) + "/btnUnlock\"";
            Run("show MapWindow\nwait 0.5\nui " + entry + "\n");
            if (nlohmann::json::parse(out.str(), nullptr, false).value("active", false))
                Run("click " + entry + "\nwait 3\n");
            else
                ++mapsShut;
            break;
        }
        case 4:
            // The speed boost's and the double income's advert buttons, by place (a running boost hides
            // its button; a tap may find nothing, a click would fail).
            Run(std::string("ads ") + modes[pick(3)] + (pick(2) ? "\ntap 1000 740\n" : "\ntap 1000 940\n") +
                "wait 1\n");
            break;
        case 5: Run("focus 0\nframes 1\nfocus 1\nframes 1\n"); break;
        case 6:
            Run("tap " + std::to_string(60 + pick(960)) + " " + std::to_string(200 + pick(1500)) + "\nframes 2\n");
            break;
        case 7:
            Run("drag " + std::to_string(100 + pick(880)) + " 900 " + std::to_string(100 + pick(880)) +
                " 1000 0.5\n");
            break;
        case 8: Run("pinch 540 960 300 " + std::to_string(150 + pick(400)) + " 0.5\n"); break;
        default: Run("wait " + std::to_string(5 + pick(60)) + "\n"); break;
        }
    }

    testsupport::TempDir data;
    GameHost host;
    std::ostringstream out, err;
    int sales = 0;
    int mapsShut = 0;
    double soldMoney = 0;
};

TEST_F(Soak, EightHoursOfPlayBookAllTheMoneyAndStayWithinBounds) {
    GameOptions options;
    options.dataDir = data.Path();
    options.logLevel = qs::LogLevel::Error;
    options.seed = 8;
    ASSERT_EQ(host.Start(options), EXIT_OK);
    GoldLedger ledger;
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&GoldLedger::OnGoldChange>(&ledger));
    Run("frames 2\n");
    // Gold for every upgrade and the second port within the first hour.
    CurrencyMgr::Instance().SetGold(1e8);
    const double goldAtStart = CurrencyMgr::Instance().Gold();
    ledger.announced = 0;

    std::mt19937_64 rng(20261224);
    Sizes early, late;
    long residentAfterFirstHour = 0, peakAfterFirstHour = 0;
    for (int hour = 1; hour <= HOURS && !HasFailure(); ++hour) {
        Sizes hourMax;
        while (qs::Time::time < hour * 3600.0 && !HasFailure()) {
            Step(rng);
            hourMax.TakeMax(Measure());
            ASSERT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()) && CurrencyMgr::Instance().Gold() >= 0);
            ASSERT_TRUE(std::isfinite(WorldMgr::Instance().Money()) && WorldMgr::Instance().Money() >= 0);
        }
        std::cout << "hour " << hour << ": " << hourMax.Text() << "; resident " << ResidentKb() / 1024 << " MB\n";
        if (hour <= HOURS / 2) early.TakeMax(hourMax);
        else late.TakeMax(hourMax);
        if (hour == 1) {
            residentAfterFirstHour = ResidentKb();
            peakAfterFirstHour = PeakKb();
        }
    }
    ASSERT_FALSE(HasFailure());
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&GoldLedger::OnGoldChange>(&ledger));

    EXPECT_TRUE(ledger.consistent);
    EXPECT_NEAR(ledger.announced, CurrencyMgr::Instance().Gold() - goldAtStart,
                1e-9 * CurrencyMgr::Instance().Gold())
        << "every change of gold was announced";
    EXPECT_GT(sales, 100);
    EXPECT_GT(soldMoney, 0);
    EXPECT_TRUE(WorldMgr::Instance().GetWorldInfo(1)->IsUnlock) << "the second port was played";

    // Bounded by the game's own limits: the line's ships, the cranes a port takes, the cargo the ships
    // can carry. No pool keeps more idle objects than can be out at once (a container on every place
    // of the busiest line and on every truck and hook, which the pools make ahead); the pools of the
    // container levels the port has moved past keep theirs.
    std::cout << "first half: " << early.Text() << "\nsecond half: " << late.Text() << "\n";
    std::cout << sales << " sales, " << mapsShut << " maps shut before their button was pressed\n";
    Sizes all = early;
    all.TakeMax(late);
    EXPECT_EQ(late.ships, early.ships);
    EXPECT_LE(all.cranes, static_cast<size_t>(CraneMgr::MAX_COUNT));
    EXPECT_LE(all.cargo, all.cargoCapacity);
    EXPECT_LE(all.largestIdlePool, all.containerBound);
    EXPECT_LE(all.openWindows, all.windows);
    EXPECT_EQ(late.windows, early.windows) << "each window is made once";
    // What follows the port's growth stays within twice what the first half reached: a leak of one an
    // in-game minute would pass that.
    EXPECT_LE(late.components, 2 * early.components);
    EXPECT_LE(late.idlePooled, 2 * early.idlePooled);
    EXPECT_LE(late.tweenCapacity, 2 * early.tweenCapacity);
    EXPECT_LE(late.routines, 2 * early.routines);

    // Flat: after the first hour has made what play needs, seven more add next to nothing.
    const long residentAtEnd = ResidentKb(), peakAtEnd = PeakKb();
    std::cout << "memory after the first hour: resident " << residentAfterFirstHour << " KB, peak "
              << peakAfterFirstHour << " KB; after " << HOURS << " hours: resident " << residentAtEnd
              << " KB, peak " << peakAtEnd << " KB\n";
    RecordProperty("peak_kb_after_first_hour", static_cast<int>(peakAfterFirstHour));
    RecordProperty("peak_kb_at_end", static_cast<int>(peakAtEnd));
    // AddressSanitizer keeps freed memory in quarantine for a while, so its builds grow by design.
    if (!SANITIZED_BUILD) {
        EXPECT_LE(peakAtEnd - peakAfterFirstHour, 4 * 1024);
        EXPECT_LE(residentAtEnd - residentAfterFirstHour, 4 * 1024);
    }

    // What was played is what the next start finds.
    const double gold = CurrencyMgr::Instance().Gold();
    ASSERT_EQ(host.Quit(), EXIT_OK);
    auto r = testsupport::RunGame({"prefs", "get", "Currency__Gold", "--data-dir", data.Str()});
    EXPECT_EQ(r.out, FormatDouble(gold) + "\n") << r.err;
}

} // namespace
