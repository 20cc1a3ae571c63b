/*
 * Holds the current world's upgrades and finds them by type.
 */
#include "economy/UpgradeMgr.h"

void UpgradeMgr::LoadUpgradeData() {
    // Appends without clearing, and lookups return the first match, so ClearAllData must come
    // before a reload.
    for (UpgradeType t : {UpgradeType::AddCrane, UpgradeType::Merge, UpgradeType::AddIncome})
        upgradeList.push_back(std::make_unique<UpgradeInfo>(t));
}

UpgradeInfo* UpgradeMgr::GetUpgradeInfo(UpgradeType upgradeType) const {
    for (const auto& u : upgradeList)
        if (u->upgradeType == upgradeType) return u.get();
    return nullptr;
}

int UpgradeMgr::AddIncomeLevel() const {
    UpgradeInfo* info = GetUpgradeInfo(UpgradeType::AddIncome);
    return info ? info->Level() : 1;
}
