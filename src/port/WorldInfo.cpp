/*
 * Keeps one world's crane places, unlock flag and income rate. The constructor opens the save
 * under the world's own key, and SetData then reads the flag from it. While another world is
 * current, m_Update pays out the rate last worked out by RefreshPersecondIncome.
 */
#include "port/WorldInfo.h"

#include "boosts/SDKBundle.h"
#include "engine/core/Time.h"
#include "frame/Send.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

WorldInfo::WorldInfo(int index) : WorldIndex(index) {
    for (int i = 0; i < CRANE_MAX_COUNT; ++i)
        cranePointList.push_back(std::make_unique<CranePoint>(i));
    save = std::make_unique<SaveProxy>(std::vector<std::string>{GetSaveBaseKey()});
}

void WorldInfo::SetData() {
    if (WorldIndex == 0) save->SetBool(UNLOCK_KEY, true);
    IsUnlock = save->GetBool(UNLOCK_KEY, false);
}

void WorldInfo::m_Update() {
    if (WorldMgr::Instance().CurWorldIndex == WorldIndex) return;
    addPersecondIncomeTimer += qs::Time::deltaTime;
    if (addPersecondIncomeTimer > 1.0f) {
        addPersecondIncomeTimer = 0;
        WorldMgr::Instance().AddMoney(PersecondIncome);
    }
}

void WorldInfo::Unlock() {
    IsUnlock = true;
    save->SetBool(UNLOCK_KEY, true);
    LocalSave::RequestFlush();
    Send::SendMsg(SendType::UnlockWorld, {int32_t{WorldIndex}});
    SDKBundle::TrackCustomEvent("NewWorldUnlock", nlohmann::json::array({WorldIndex}));
}

CranePoint* WorldInfo::GetCanUseCranePoint() {
    for (auto& p : cranePointList)
        if (!p->IsUsing) return p.get();
    return nullptr;
}

void WorldInfo::RefreshPersecondIncome() {
    // The sum covers CraneMgr's whole roster, with no choice by world, so WorldMgr calls this for
    // the current world only. Two cranes earning 30 and 60 give 90 / 6 = 15 per second.
    double sum = 0;
    for (const auto& [level, list] : CraneMgr::Instance().InfoDic())
        for (const CraneInfo* info : list)
            sum += info->GetIncome();
    PersecondIncome = sum / 6;
    Send::SendMsg(SendType::RefreshPersecondIncomeText);
}
