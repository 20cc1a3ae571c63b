#include "frame/Launch.h"

#include "StartupFixture.h"
#include "boosts/FlyRewardMgr.h"
#include "boosts/InterstitialMgr.h"
#include "guide/GuideMgr.h"
#include "port/CraneMgr.h"
#include "port/CraneView.h"
#include "port/ShipMgr.h"
#include "port/ShipView.h"
#include "port/WorldInfo.h"
#include "port/WorldMgr.h"
#include "engine/core/Screen.h"
#include "frame/CoDelegator.h"
#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "template/SoundPlayer.h"
#include "ui/framework/WindowMgr.h"

using qs::LogLevel;

namespace {
struct SaveGameProbe {
    int calls = 0;
    void OnSaveGame(MsgArgs) { ++calls; }
};
} // namespace

TEST_F(StartupFixture, LaunchAppliesItsSettingsWhenCreated) {
    qs::LogCapture cap;
    LoadLaunchScene();
    const auto& lines = cap.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, " Launch Awake Begin......");
    EXPECT_EQ(lines[1].text, " OrvoFrameWork Version:0.2.6");
    EXPECT_EQ(qs::Screen::sleepTimeout, qs::Screen::SLEEP_NEVER);
    EXPECT_EQ(qs::Screen::vSyncCount, 1);
    Launch* launch = Launch::Instance();
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->gameObject().persistent);
    EXPECT_NE(launch->gameObject().GetComponent<CoDelegator>(), nullptr);
    EXPECT_NE(launch->gameObject().GetComponent<SoundPlayer>(), nullptr);
}

TEST_F(StartupFixture, StagedStartUpPassesThroughLoadingToMain) {
    LoadLaunchScene();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None);
    qs::LogCapture cap;
    Frames(1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_TRUE(Launch::Instance()->initLogicDone);
    // The tables load between the loading state and the managers.
    auto at = [&](const char* text) {
        for (size_t i = 0; i < cap.Lines().size(); ++i)
            if (cap.Lines()[i].text == text) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(at("RefDataMgr Init Start!!!"), 0);
    EXPECT_LT(at("RefDataMgr Init Start!!!"), at("LoadTable:<units> end !!! cnt:104"));
    EXPECT_LT(at("LoadTable:<units> end !!! cnt:104"), at("RefDataMgr Init End!!!"));
}

TEST_F(StartupFixture, SavesOnQuitAndOnEachFocusLossButNotOnFocusGain) {
    LoadLaunchScene();
    Frames(2);
    SaveGameProbe probe;
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&SaveGameProbe::OnSaveGame>(&probe));

    qs::PlayerLoop::ApplicationFocus(false);
    qs::PlayerLoop::ApplicationFocus(false);
    EXPECT_EQ(probe.calls, 2);
    qs::PlayerLoop::ApplicationFocus(true);
    EXPECT_EQ(probe.calls, 2);
    qs::PlayerLoop::ApplicationQuit();
    EXPECT_EQ(probe.calls, 3);
    Send::UnregisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&SaveGameProbe::OnSaveGame>(&probe));
}

namespace {
// A listener that stores something of its own when told to save, as the managers do.
struct SavingListener {
    int calls = 0;
    void OnSaveGame(MsgArgs) {
        ++calls;
        LocalSave::SetInt("probe", calls);
    }
};
} // namespace

// What the listeners store on SaveGame goes into the same flush: the message comes first.
TEST_F(StartupFixture, SaveFlushTellsTheListenersThenWritesWhatTheyStored) {
    LoadLaunchScene();
    Frames(1);
    SavingListener listener;
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&SavingListener::OnSaveGame>(&listener));
    qs::Time::unscaledTime += 3;
    Launch::Instance()->SaveFlush();
    Send::UnregisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&SavingListener::OnSaveGame>(&listener));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(LocalSave::GetInt("probe", 0), 1);
    EXPECT_FALSE(qs::PrefsStore::Instance().HasUnsavedChanges());
    EXPECT_EQ(Launch::Instance()->lastFlushTime, qs::Time::unscaledTime) << "the periodic flush counts from here";
}

// The staged start-up: nothing of the port exists until the managers have started; the level is
// loaded last (LevelMgr), from the pool that ObjectPool made first, so everything it makes lies under
// the pool's root, and the ships and cranes stand in the world it loaded.
TEST_F(StartupFixture, LevelLoadsLastIntoThePoolTheFirstManagerMade) {
    LoadLaunchScene();
    EXPECT_EQ(qs::Scene::Current().FindRoot("Pool"), nullptr);
    qs::LogCapture cap;
    Frames(1);
    ASSERT_TRUE(Launch::Instance()->initLogicDone);
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
    qs::GameObject* pool = qs::Scene::Current().FindRoot("Pool");
    ASSERT_NE(pool, nullptr) << "ObjectPool first";
    struct Under {
        const char* path;
        int children;
    };
    const Under cases[] = {
        {"Pool/Env(Clone)", -1},
        {"Pool/World_0(Clone)", -1},
        {"Pool/forklift(Clone)", -1},
        // The line of ten ships (the rest of the ships made ahead follow in the frames of play), and
        // the first crane.
        {"Pool/World_0(Clone)/ShipRoot", ShipMgr::SHIP_MAX_COUNT},
        {"Pool/World_0(Clone)/CraneRoot", 1},
    };
    for (const Under& c : cases) {
        qs::GameObject* go = qs::Scene::Current().Find(c.path);
        ASSERT_NE(go, nullptr) << c.path;
        if (c.children >= 0) {
            EXPECT_EQ(go->transform().childCount(), c.children) << c.path;
        }
    }
}

namespace {
// The clocks that the frame driver's steps advance, one a manager, in the driver's order.
struct DriverClocks {
    float ship = 0, crane = 0, world = 0, guide = 0, interstitial = 0;

    static DriverClocks Now() {
        DriverClocks c;
        c.ship = ShipMgr::Instance().viewList.front()->PosX();
        c.crane = CraneMgr::Instance().viewList.front()->checkPutTimer;
        c.world = WorldMgr::Instance().GetWorldInfo(1)->addPersecondIncomeTimer;
        c.guide = GuideMgr::Instance().checkTimer;
        c.interstitial = InterstitialMgr::Instance().timer;
        return c;
    }
};

// Reads the clocks when the flying rewards' step ends a boost (its BoostOpen message), and when the
// late driver flushes (SaveGame).
struct ClockProbe {
    DriverClocks atBoostEnd, atFlush;
    int boostEnds = 0, flushes = 0;
    void OnBoostOpen(MsgArgs args) {
        if (ArgBool(args, 0)) return;
        ++boostEnds;
        atBoostEnd = DriverClocks::Now();
    }
    void OnSaveGame(MsgArgs) {
        ++flushes;
        atFlush = DriverClocks::Now();
    }
};
} // namespace

// Ships, cranes, worlds and the guide step before the flying rewards, the grace timer after them; the
// late driver flushes after all of them.
TEST_F(StartupFixture, FrameDriverStepsTheManagersInOrderAndTheLateDriverFlushesAfter) {
    LoadLaunchScene();
    Frames(2);
    ASSERT_FALSE(ShipMgr::Instance().viewList.empty());
    ASSERT_FALSE(CraneMgr::Instance().viewList.empty());
    ASSERT_FALSE(GuideMgr::Instance().IsGuideOver) << "a new game's guide runs its check timer";
    // A speed boost that ends in the coming frame, and a flush asked for at its end.
    FlyRewardMgr::Instance().BoostOpen = true;
    FlyRewardMgr::Instance().boostTime = FlyRewardMgr::MAX_BOOST_TIME - 0.001f;
    LocalSave::RequestFlush();

    ClockProbe probe;
    Send::RegisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&ClockProbe::OnBoostOpen>(&probe));
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&ClockProbe::OnSaveGame>(&probe));
    const DriverClocks before = DriverClocks::Now();
    Frames(1);
    const DriverClocks after = DriverClocks::Now();
    Send::UnregisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&ClockProbe::OnBoostOpen>(&probe));
    Send::UnregisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&ClockProbe::OnSaveGame>(&probe));

    ASSERT_EQ(probe.boostEnds, 1);
    ASSERT_EQ(probe.flushes, 1);
    struct Step {
        const char* name;
        float DriverClocks::*clock;
        bool beforeFlyRewards;
    };
    const Step steps[] = {{"ShipMgr", &DriverClocks::ship, true},
                          {"CraneMgr", &DriverClocks::crane, true},
                          {"WorldMgr", &DriverClocks::world, true},
                          {"GuideMgr", &DriverClocks::guide, true},
                          {"InterstitialMgr", &DriverClocks::interstitial, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(after.*s.clock, before.*s.clock) << "it steps every frame";
        EXPECT_EQ(probe.atBoostEnd.*s.clock, s.beforeFlyRewards ? after.*s.clock : before.*s.clock);
        EXPECT_EQ(probe.atFlush.*s.clock, after.*s.clock) << "the flush comes after every step";
    }
}

TEST_F(StartupFixture, SwitchingToTheSameStateLogsAndSwitchesAnyway) {
    LoadLaunchScene();
    Frames(1);
    WindowMgr::Instance().OpenWindow("LoadingWindow");
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    qs::LogCapture cap;
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_EQ(cap.Count(LogLevel::Error, "The Same State, Please Check Code"), 1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow")) << "every group's windows are closed";
}

TEST_F(StartupFixture, UndefinedStateClosesWindowsAndOpensNothing) {
    LoadLaunchScene();
    Frames(1);
    WindowMgr::Instance().OpenWindow("LoadingWindow");
    qs::LogCapture cap;
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(7));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Undefined:7"), 1);
    EXPECT_EQ(static_cast<int>(GameStateMgr::Instance().curState), 7);
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

TEST_F(StartupFixture, LoadingStateOpensTheLoadingWindow) {
    LoadLaunchScene();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    EXPECT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"LoadingWindow"});
    GameStateMgr::Instance().SwitchState(GameState::None);
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

// A missing window is logged by the window manager (tests/windows); every state has its window here.
TEST_F(StartupFixture, EachStateOpensItsOwnWindow) {
    LoadLaunchScene();
    qs::LogCapture cap;
    for (auto [state, window] :
         {std::pair{GameState::GameOver, "GameOverWindow"}, std::pair{GameState::Battle, "BattleWindow"}}) {
        GameStateMgr::Instance().SwitchState(state);
        EXPECT_EQ(GameStateMgr::Instance().curState, state);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen(window)) << window;
    }
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
}
