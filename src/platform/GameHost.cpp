#include "platform/GameHost.h"

#include "boosts/SDKBundle.h"
#include "engine/content/Content.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "frame/GameComponents.h"
#include "frame/Launch.h"

#include <iostream>

namespace {
constexpr const char* LAUNCH_SCENE = "Scene/Launch";
}

GameHost::GameHost() = default;

GameHost::~GameHost() {
    if (started && !quit) Quit();
}

int GameHost::Start(const GameOptions& options) {
    qs::log::Init(options.logLevel);
    qs::Random::Seed(options.seed);
    LangMgr::Instance().SetCurrent(options.language.value_or(LangMgr::FromEnvironment()));
    qs::Screen::width = options.screenWidth;
    qs::Screen::height = options.screenHeight;
    if (options.contentDir) qs::Content::SetRoot(*options.contentDir);

    dataDir = options.dataDir ? *options.dataDir : qs::DefaultDataDir();
    std::string error;
    if (!qs::EnsureDataDir(dataDir, error)) {
        qs::log::Error("cannot use the data folder {}: {}", dataDir.string(), error);
        return EXIT_START_FAILED;
    }
    if (!lock.Acquire(dataDir)) {
        qs::log::Error(lock.Error());
        return lock.InUse() ? EXIT_DATA_DIR_IN_USE : EXIT_START_FAILED;
    }
    // A damaged store is moved aside by the store itself, which loads its last good copy or starts
    // fresh. A store the game cannot save to (newer, read-only, unreachable) is left as it is, and the
    // game does not play progress it could not keep; the store has said why in one line.
    if (!qs::PrefsStore::Instance().Open(dataDir)) {
        qs::PrefsStore::Instance().Close();
        lock.Release();
        return EXIT_START_FAILED;
    }

    RegisterGameComponents();
    InstallEngineSystems();
    qs::AdService::Instance().SetMode(options.adMode);
    qs::AdService::Instance().SetAdSeconds(options.adSeconds);
    SDKBundle::Init(dataDir);
    if (!qs::LoadSceneFile(LAUNCH_SCENE, error)) {
        qs::log::Error("cannot load the launch scene {}: {}", LAUNCH_SCENE, error);
        qs::PrefsStore::Instance().Close();
        return EXIT_START_FAILED;
    }
    started = true;
    return EXIT_OK;
}

void GameHost::Frame(float dt) {
    if (!IsRunning()) return;
    qs::PlayerLoop::Frame(dt);
}

void GameHost::SetFocus(bool focus) {
    if (!IsRunning()) return;
    qs::PlayerLoop::ApplicationFocus(focus);
}

void GameHost::Save() {
    if (!IsRunning()) return;
    if (Launch* launch = qs::Scene::Current().FindComponentOfType<Launch>()) launch->SaveFlush();
}

int GameHost::Quit() {
    if (!started || quit) return EXIT_OK;
    quit = true;
    qs::PlayerLoop::ApplicationQuit();
    // The quit step flushed; what is still unsaved is lost, and the exit status says so.
    const bool saved = !qs::PrefsStore::Instance().HasUnsavedChanges();
    if (!saved) qs::log::Error("the game quit without saving its last changes");
    qs::PrefsStore::Instance().Close();
    qs::Analytics::Instance().Close();
    // Take the scene down now, while every system it reaches is still alive.
    qs::RoutineRunner::Instance().StopAll();
    qs::Scene::ResetCurrent();
    lock.Release();
    return saved ? EXIT_OK : EXIT_SAVE_FAILED;
}
