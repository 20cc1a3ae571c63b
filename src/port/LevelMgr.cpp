/*
 * Puts the steps that build a world in order across the managers. Init restores the saved numbers
 * and runs LoadLevel, which loads data before views; ChangeWorldReload empties the upgrades,
 * cranes and ships and loads them again, without touching the scenery or the camera.
 */
#include "port/LevelMgr.h"

#include "assets/ObjectPool.h"
#include "camera/CameraMgr.h"
#include "economy/UpgradeMgr.h"
#include "persistence/LocalSave.h"
#include "port/CraneMgr.h"
#include "port/ShipMgr.h"
#include "port/WorldMgr.h"

void LevelMgr::Init() {
    qs::GameObject* env = ObjectPool::Instance().Get("Env", false);
    if (env != nullptr) {
        env->transform().SetPosition(qs::Vec3::Zero());
        env->transform().SetEulerAngles(qs::Vec3::Zero());
    }
    EnvTF = env;
    SetLevel(LocalSave::GetInt(LEVEL, 1, 1, MAX_LEVEL));
    // Counts levels played, one at a time: any positive count is one play may reach.
    SetLogLevel(LocalSave::GetInt(LOG_LEVEL, 1, 1, INT32_MAX));
    LoadLevel();
}

void LevelMgr::SetLevel(int value) {
    m_level = value > MAX_LEVEL ? 1 : value;
    // Setting the same level again keeps the record with its IsSucceed; a new number starts one
    // that has not succeeded.
    if (curLevel.level != m_level) curLevel = {m_level, false};
    LocalSave::SetInt(LEVEL, m_level);
}

void LevelMgr::SetLogLevel(int value) {
    m_log_level = value;
    LocalSave::SetInt(LOG_LEVEL, m_log_level);
}

void LevelMgr::LoadLevel() {
    WorldMgr& worlds = WorldMgr::Instance();
    worlds.LoadWorldData();
    UpgradeMgr::Instance().LoadUpgradeData();
    CraneMgr::Instance().LoadCraneData();
    if (WorldInfo* info = worlds.GetCurWorldInfo()) info->RefreshPersecondIncome();
    worlds.LoadWorld();
    CraneMgr::Instance().LoadCraneView();
    // Needs the crane data and the world: the ships' models are drawn from a range set by the
    // strongest crane, and their parent comes from the current world view.
    ShipMgr::Instance().LoadShipView();
    CameraMgr::Instance().InitCamera();
}

void LevelMgr::ChangeWorldReload() {
    UpgradeMgr::Instance().ClearAllData();
    CraneMgr::Instance().ClearAllData();
    // LoadShipView appends ten ships to the line, so the old ones must go first.
    ShipMgr::Instance().ClearAllData();
    UpgradeMgr::Instance().LoadUpgradeData();
    CraneMgr::Instance().LoadCraneData();
    if (WorldInfo* info = WorldMgr::Instance().GetCurWorldInfo()) info->RefreshPersecondIncome();
    CraneMgr::Instance().LoadCraneView();
    ShipMgr::Instance().LoadShipView();
}
