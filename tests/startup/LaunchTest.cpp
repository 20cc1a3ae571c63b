#include "frame/Launch.h"

#include "StartupFixture.h"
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

TEST_F(StartupFixture, SaveGameWithNoListenerDoesNothing) {
    LoadLaunchScene();
    Frames(1);
    EXPECT_NO_THROW(Launch::Instance()->SaveFlush());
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
