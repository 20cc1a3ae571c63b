#pragma once
// The crane roster of the current world: cranes by level, in the order they were added; adding,
// merging three of a level into one of the next, the income per container, the saved list of levels,
// and the boost messages passed on to every crane.

#include "assets/BaseComponentPool.h"
#include "frame/MsgArgs.h"
#include "frame/Singleton.h"
#include "persistence/SaveProxy.h"
#include "port/CraneInfo.h"
#include "port/CraneView.h"

#include <memory>
#include <utility>
#include <vector>

// Cranes by level index, keys in the order they first appeared (which is the save order).
using CraneLevelLists = std::vector<std::pair<int, std::vector<CraneInfo*>>>;

class CraneMgr : public Singleton<CraneMgr> {
public:
    static constexpr int MAX_LEVEL = 8;
    static constexpr int MAX_COUNT = 14;
    static constexpr const char* CRANE_DATA = "CraneData";

    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    void LoadCraneData();
    void LoadCraneView();
    void ClearAllData();
    void Save();
    void MergeNewCar(int level);
    void Merge(int mergeLevel);
    int GetMergeLevel() const;
    bool CanMerge() const { return GetMergeLevel() != -1; }
    bool CarCountIsMax() const { return viewList.size() > MAX_COUNT - 1; }
    int GetMaxLevel() const;
    double GetCarIncome(int carLevel) const;
    const CraneLevelLists& InfoDic() const { return infoDic; }
    void m_Update();

    CraneInfo* AddCraneInfo(int level);
    CraneView* AddCraneView(CraneInfo& info);
    CraneView* CreateCar(int level);

    void OnAddCar(MsgArgs _objs);
    void OnSaveGame(MsgArgs _objs);
    void OnBoostOpen(MsgArgs _objs);
    void OnClickBoostOpen(MsgArgs _objs);
    void OnDoubleIncomOpen(MsgArgs _objs);

    BaseComponentPool<CraneInfo> infoPool;
    BaseComponentPool<CraneView> viewPool;
    CraneLevelLists infoDic;
    std::vector<CraneView*> viewList;
    std::unique_ptr<SaveProxy> save;
    std::vector<int> saveInfoList;

private:
    // The speed multiplier the cranes and trucks were last all set to. Each crane and each truck drive
    // set their own speed when they start, so a boost message that leaves the multiplier as it was
    // (a tap while the tap boost runs) has nothing to change.
    float refreshedMultiplier = 0;

    std::vector<CraneInfo*>& ListFor(int level);
    const std::vector<CraneInfo*>* FindList(int level) const;
    // The stored levels that make a sound roster: bad entries are dropped with an error line.
    std::vector<int> ReadStoredLevels();
};
