#pragma once
// The three upgrades of the current world (more cranes, merging, higher income per container).

#include "economy/UpgradeInfo.h"
#include "frame/Singleton.h"

#include <memory>
#include <vector>

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    // Reads the upgrades of the world that is current now.
    void LoadUpgradeData();
    void ClearAllData() { upgradeList.clear(); }
    UpgradeInfo* GetUpgradeInfo(UpgradeType upgradeType) const;
    void SetInMerge(bool isInMerge) { IsInMerge = isInMerge; }
    // Level of the AddIncome upgrade (1 before any is loaded or bought).
    int AddIncomeLevel() const;

    std::vector<std::unique_ptr<UpgradeInfo>> upgradeList;
    bool IsInMerge = false;
};
