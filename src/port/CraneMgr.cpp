/*
 * Keeps the cranes of the current world as models grouped by level and as a flat list of views.
 * LoadCraneData reads the saved levels into models, and LoadCraneView, which must come after it,
 * gives each model a view. During play, messages add cranes, save them or pass boosts on, and
 * m_Update drives the views. Models live in infoDic and views in viewList, so whatever removes a
 * crane has to take it out of both.
 */
#include "port/CraneMgr.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "boosts/SDKBundle.h"
#include "economy/MoneyFxMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/ContainerMgr.h"
#include "port/WorldMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

void CraneMgr::InitMsg() {
    Send::RegisterMsg(SendType::AddCrane, BroadcastCallBack::Of<&CraneMgr::OnAddCar>(this));
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&CraneMgr::OnSaveGame>(this));
    Send::RegisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&CraneMgr::OnBoostOpen>(this));
    Send::RegisterMsg(SendType::ClickBoostOpen, BroadcastCallBack::Of<&CraneMgr::OnClickBoostOpen>(this));
    Send::RegisterMsg(SendType::DoubleIncomOpen, BroadcastCallBack::Of<&CraneMgr::OnDoubleIncomOpen>(this));
}

// Mirrors InitMsg entry for entry; a message registered there needs its counterpart here.
void CraneMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::AddCrane, BroadcastCallBack::Of<&CraneMgr::OnAddCar>(this));
    Send::UnregisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&CraneMgr::OnSaveGame>(this));
    Send::UnregisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&CraneMgr::OnBoostOpen>(this));
    Send::UnregisterMsg(SendType::ClickBoostOpen, BroadcastCallBack::Of<&CraneMgr::OnClickBoostOpen>(this));
    Send::UnregisterMsg(SendType::DoubleIncomOpen, BroadcastCallBack::Of<&CraneMgr::OnDoubleIncomOpen>(this));
}

// Finds the level's list or appends an empty one, which keeps the keys in order of first
// appearance. Appending can move the other lists, so a returned reference must not be held across
// a call that adds a new level.
std::vector<CraneInfo*>& CraneMgr::ListFor(int level) {
    for (auto& [key, list] : infoDic)
        if (key == level) return list;
    infoDic.emplace_back(level, std::vector<CraneInfo*>{});
    return infoDic.back().second;
}

const std::vector<CraneInfo*>* CraneMgr::FindList(int level) const {
    for (const auto& [key, list] : infoDic)
        if (key == level) return &list;
    return nullptr;
}

// Base income is 2 * 4.4^level * 5^world. While the base is below 10, each upgrade level above 1
// adds 1; from there on it adds a tenth of the base. In world 0 at upgrade level 3, a level 0
// crane earns 2 * (1 + 0.5 * 2) = 4, and a level 2 crane earns 38.72 * 1.2, about 46.46.
double CraneMgr::GetCarIncome(int carLevel) const {
    int W = WorldMgr::Instance().CurWorldIndex;
    int w = static_cast<int>(std::pow(5.0f, static_cast<float>(W)));
    float base = 2.0f * std::pow(4.4f, static_cast<float>(carLevel)) * static_cast<float>(w);
    float share = std::clamp(1.0f / base, 0.1f, 1.0f);
    int U = UpgradeMgr::Instance().AddIncomeLevel();
    float factor = 1.0f + share * static_cast<float>(U - 1);
    return static_cast<double>(base) * static_cast<double>(factor);
}

CraneInfo* CraneMgr::AddCraneInfo(int level) {
    CraneInfo* info = infoPool.Get();
    info->Init();
    ListFor(level).push_back(info);
    // Has to follow Init, which sets the level back to 0.
    info->SetLevel(level);
    return info;
}

CraneView* CraneMgr::CreateCar(int level) {
    CraneView* view = viewPool.Get();
    char name[24];
    std::snprintf(name, sizeof name, "Crane_%d", level + 1);
    WorldView* world = WorldMgr::Instance().GetCurWorldView();
    qs::GameObject* go = ObjectPool::Instance().Get("Crane", name, world ? world->CraneRoot : nullptr, false);
    view->SetGO(go);
    return view;
}

CraneView* CraneMgr::AddCraneView(CraneInfo& info) {
    // CreateCar binds the scene object and its truck first, because SetInfo then positions both
    // and sets their speed.
    CraneView* view = CreateCar(info.Level);
    view->SetInfo(&info);
    viewList.push_back(view);
    // A crane of a new level, or one more of a level, may need more containers and income texts.
    ContainerMgr::Instance().MakeContainersAhead();
    MoneyFxMgr::Instance().MakeTextsAhead();
    return view;
}

void CraneMgr::MergeNewCar(int level) {
    CraneInfo* info = AddCraneInfo(level);
    CraneView* view = AddCraneView(*info);
    if (level == 0)
        view->PlayAddFx();
    else
        view->PlayMergeFX();
    Send::SendMsg(SendType::RefreshBottomView);
    std::string key = "IsNewCar_" + std::to_string(level);
    // The stored flag defaults to true, so the event goes out the first time a level is reached
    // and not again once false is saved.
    if (LocalSave::GetBool(key, true)) {
        SDKBundle::TrackCustomEvent("UnlockNewCrane", nlohmann::json::array({level + 1}));
        LocalSave::SetBool(key, false);
    }
}

// Takes away up to three cranes, the earliest added first. It does not create the next level's
// crane; that arrives through MergeNewCar. A level that was never added changes nothing, and an
// emptied list stays in infoDic, so its level keeps its place in the save order.
void CraneMgr::Merge(int mergeLevel) {
    std::vector<CraneInfo*>* list = nullptr;
    for (auto& [key, l] : infoDic)
        if (key == mergeLevel) list = &l;
    if (list == nullptr) return;
    for (int i = 0; i < 3 && !list->empty(); ++i) {
        CraneInfo* info = list->front();
        if (CraneView* view = info->View) {
            // Taken off viewList before going back to the pool, so updates and boost messages no
            // longer reach this view.
            viewList.erase(std::remove(viewList.begin(), viewList.end(), view), viewList.end());
            viewPool.Recycle(view);
        }
        infoPool.Recycle(info);
        list->erase(list->begin());
    }
    Send::SendMsg(SendType::RefreshBottomView);
}

int CraneMgr::GetMergeLevel() const {
    // The lowest level with three cranes wins: two of level 0 and four of level 1 give 1.
    // MAX_LEVEL is left out, as there is no level above it to merge into.
    for (int level = 0; level < MAX_LEVEL; ++level) {
        const auto* list = FindList(level);
        if (list != nullptr && list->size() > 2) return level;
    }
    return -1;
}

// Goes by the keys and not by list sizes, so a level emptied by merging still counts. With no
// cranes the result is 0.
int CraneMgr::GetMaxLevel() const {
    int best = 0;
    for (const auto& [key, list] : infoDic)
        if (key < 10 && key > best) best = key;
    return best;
}

void CraneMgr::Save() {
    saveInfoList.clear();
    // Writes one entry per crane, so two cranes of level 0 and one of level 1 become 0, 0, 1.
    // Places are not stored; loading hands them out anew.
    for (const auto& [key, list] : infoDic)
        for (size_t i = 0; i < list.size(); ++i)
            if (key <= 9) saveInfoList.push_back(key);
    if (save) save->SetList(CRANE_DATA, saveInfoList);
}

// Needs save to be set. Nothing stored gives an empty list without an error line, while unreadable
// text gives one with it.
std::vector<int> CraneMgr::ReadStoredLevels() {
    std::string fullKey = save->GetSaveKey(CRANE_DATA);
    std::string text = LocalSave::GetString(fullKey, "");
    std::vector<int> levels;
    if (text.empty()) return levels;
    // With exceptions turned off, bad text yields a discarded value, which is checked below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto target = j.is_object() ? j.find("target") : j.end();
    if (j.is_discarded() || target == j.end() || !target->is_array()) {
        qs::log::Error("save: {} holds \"{}\", not a list of crane levels; starting with one crane", fullKey,
                       text.substr(0, 80));
        return levels;
    }
    int dropped = 0;
    for (const auto& entry : *target) {
        bool whole = entry.is_number_integer();
        int level = whole ? entry.get<int>() : -1;
        // Bad entries are skipped one by one and the good ones kept: 0, 12, "a", 3 loads as 0, 3
        // with two dropped. Once 14 are accepted, the rest are dropped too.
        if (!whole || level < 0 || level > MAX_LEVEL || static_cast<int>(levels.size()) >= MAX_COUNT) {
            ++dropped;
            continue;
        }
        levels.push_back(level);
    }
    if (dropped > 0)
        qs::log::Error(
            "save: {} held {} crane entr{} that could not be placed (a level outside 0 to {}, not a "
            "whole number, or more than {} cranes); dropped",
            fullKey, dropped, dropped == 1 ? "y" : "ies", MAX_LEVEL, MAX_COUNT);
    return levels;
}

void CraneMgr::LoadCraneData() {
    WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    save = std::make_unique<SaveProxy>(
        std::vector<std::string>{"Crane", world ? world->GetSaveBaseKey() : std::string("World0")});
    // This empties the lists only; handing models back to the pool is the work of ClearAllData.
    infoDic.clear();
    std::vector<int> levels = ReadStoredLevels();
    if (levels.empty()) {
        AddCraneInfo(0);
        return;
    }
    // Places are handed out level by level, levels in the order they first appear, so the cranes stand
    // grouped by level from place 0 even when the stored list is not grouped.
    for (size_t first = 0; first < levels.size(); ++first) {
        // Skips a level already handled at an earlier index. Stored levels 1, 0, 1 are therefore
        // added as 1, 1, 0.
        if (std::find(levels.begin(), levels.begin() + static_cast<long>(first), levels[first]) !=
            levels.begin() + static_cast<long>(first))
            continue;
        for (size_t i = first; i < levels.size(); ++i)
            if (levels[i] == levels[first]) AddCraneInfo(levels[i]);
    }
}

void CraneMgr::LoadCraneView() {
    for (auto& [key, list] : infoDic)
        for (CraneInfo* info : list)
            AddCraneView(*info);
}

void CraneMgr::ClearAllData() {
    for (CraneView* view : viewList) {
        // Read before the view is recycled, because CraneView::ClearData sets its info to null.
        CraneInfo* info = view->info;
        viewPool.Recycle(view);
        if (info != nullptr) infoPool.Recycle(info);
    }
    viewList.clear();
    infoDic.clear();
}

void CraneMgr::m_Update() {
    ContainerMgr::Instance().MakeSomeAhead();
    // Indexing with a fresh size check stays valid even if an update appends a view and the vector
    // reallocates.
    for (size_t i = 0; i < viewList.size(); ++i)
        viewList[i]->m_Update();
}

void CraneMgr::OnAddCar(MsgArgs _objs) {
    MergeNewCar(ArgInt(_objs, 0));
}

void CraneMgr::OnSaveGame(MsgArgs) {
    Save();
}

void CraneMgr::OnBoostOpen(MsgArgs _objs) {
    bool open = ArgBool(_objs, 0);
    // Recorded here as well, so that a tap message arriving later with the same multiplier is
    // skipped.
    refreshedMultiplier = FlyRewardMgr::Instance().SpeedMultiplier();
    for (CraneView* view : viewList) {
        view->RefreshSpeed();
        view->ShowAdSpeedFX(open);
    }
}

void CraneMgr::OnClickBoostOpen(MsgArgs) {
    const float multiplier = FlyRewardMgr::Instance().SpeedMultiplier();
    if (multiplier == refreshedMultiplier) return;
    refreshedMultiplier = multiplier;
    for (CraneView* view : viewList)
        view->RefreshSpeed();
}

void CraneMgr::OnDoubleIncomOpen(MsgArgs _objs) {
    bool open = ArgBool(_objs, 0);
    for (CraneView* view : viewList)
        view->ShowAdMoneyFX(open);
}
