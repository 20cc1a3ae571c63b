#include "frame/Launch.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "boosts/InterstitialMgr.h"
#include "camera/CameraMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "frame/CoDelegator.h"
#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "persistence/LocalSave.h"
#include "persistence/RefDataMgr.h"
#include "port/CraneMgr.h"
#include "port/LevelMgr.h"
#include "port/ShipMgr.h"
#include "port/TruckMgr.h"
#include "port/WorldMgr.h"
#include "template/SoundPlayer.h"
#include "template/TemplateManagers.h"

#include <clocale>
#include <locale>
#include <nlohmann/json.hpp>

bool Launch::LoadFields(const nlohmann::json& fields, std::string& error) {
    auto it = fields.find("OpenWindowCurve");
    if (it == fields.end()) return true;
    auto curve = std::make_shared<qs::AnimationCurve>();
    if (!curve->Load(*it, error)) {
        error = "OpenWindowCurve: " + error;
        return false;
    }
    OpenWindowCurve = std::move(curve);
    return true;
}

void Launch::Awake() {
    // Replaces the scene singleton's duplicate check: the start-up component never removes itself.
    qs::log::Info(" Launch Awake Begin......");
    qs::log::Info(std::string(" OrvoFrameWork Version:") + FRAMEWORK_VERSION);
    // Numbers format and parse with '.' whatever the device's language ("en-US" conventions). The
    // program's own formatting never reads the locale; this keeps library code from doing so either.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    qs::Screen::sleepTimeout = qs::Screen::SLEEP_NEVER;
    qs::Screen::vSyncCount = 1;
    gameObject().GetOrAddComponent<CoDelegator>();
    gameObject().GetOrAddComponent<SoundPlayer>();
    gameObject().persistent = true;
}

void Launch::Start() {
    CoDelegator::StartRoutine(InitClient());
}

qs::Routine Launch::InitClient() {
    RefDataMgr::Instance().InitBasic();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    qs::RoutineHandle tables = CoDelegator::StartRoutine(RefDataMgr::Instance().Init());
    co_await qs::WaitRoutine{tables};
    InitLogic();
}

void Launch::InitLogic() {
    ObjectPool::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    InterstitialMgr::Instance().Init();
    WorldMgr::Instance().Init();
    FlyRewardMgr::Instance().Init();
    ShipMgr::Instance().Init();
    TruckMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    GuideMgr::Instance().Init();
    CameraMgr::Instance().Init();
    CraneMgr::Instance().Init();
    LevelMgr::Instance().Init();
    initLogicDone = true;
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

// The frame driver: the managers' per-frame steps in their fixed order. It runs from the first frame,
// before the managers' Init; each step copes with that.
void Launch::Update() {
    ShipMgr::Instance().m_Update();
    CraneMgr::Instance().m_Update();
    WorldMgr::Instance().m_Update();
    GuideMgr::Instance().m_Update();
    FlyRewardMgr::Instance().m_Update();
    InterstitialMgr::Instance().m_Update();
}

// The late driver, after every component's frame call. Progress reaches the disk here: at the end of
// a frame that asked for it, and at least every FLUSH_SECONDS of unscaled time (real time in the
// window, the fixed delta's time headless), so a kill loses at most that much play.
void Launch::LateUpdate() {
    CameraMgr::Instance().m_LateUpdate();
    if (!initLogicDone) return;
    bool asked = LocalSave::TakeFlushRequest();
    if (asked || qs::Time::unscaledTime - lastFlushTime >= FLUSH_SECONDS) SaveFlush();
}

void Launch::SaveFlush() {
    lastFlushTime = qs::Time::unscaledTime;
    Send::SendMsg(SendType::SaveGame);
    LocalSave::SaveAll();
}

void Launch::OnApplicationQuit() {
    SaveFlush();
}

void Launch::OnApplicationFocus(bool focus) {
    if (!focus) SaveFlush();
}
