#include "economy/UpgradeInfo.h"

#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

#include <cmath>

namespace {
// 5 to the power of the world index, as a single-precision power truncated to an integer.
int WorldMultiplier() {
    return static_cast<int>(std::pow(5.0f, static_cast<float>(WorldMgr::Instance().CurWorldIndex)));
}
} // namespace

UpgradeInfo::UpgradeInfo(UpgradeType type) : upgradeType(type) {
    std::string world = "World" + std::to_string(WorldMgr::Instance().CurWorldIndex);
    save = std::make_unique<SaveProxy>(
        std::vector<std::string>{"Upgrade", std::string(qs::EnumName(upgradeType)), world});
    level = save->GetInt(LEVEL, 1);
    preCost = save->GetDouble(PRE_COST, 0);
    RefreshCost();
}

void UpgradeInfo::SetLevel(int value) {
    level = value;
    save->SetInt(LEVEL, level);
}

double UpgradeInfo::GetCost() const {
    return curCost * WorldMultiplier();
}

bool UpgradeInfo::IsMax() const {
    switch (upgradeType) {
    case UpgradeType::AddCrane:
        return CraneMgr::Instance().CarCountIsMax();
    case UpgradeType::Merge:
        return !CraneMgr::Instance().CanMerge();
    case UpgradeType::AddIncome:
        return false;
    }
    return false;
}

int UpgradeInfo::GetMergeLevel() const {
    return CraneMgr::Instance().GetMergeLevel();
}

void UpgradeInfo::RefreshCost() {
    int L = level;
    switch (upgradeType) {
    case UpgradeType::AddCrane:
        addValue = 20 + L / 4;
        break;
    case UpgradeType::Merge:
        addValue = 75 + 5 * (L / 4);
        break;
    case UpgradeType::AddIncome: {
        float step = 25.0f + 30.0f * std::pow(2.2f, static_cast<float>(L - 1));
        addValue = static_cast<double>(step);
        break;
    }
    }
    curCost = preCost + addValue;
    if (L == 1) curCost = upgradeType == UpgradeType::Merge ? 50 : 20;
}

void UpgradeInfo::SetPreCost() {
    preCost = curCost;
    save->SetDouble(PRE_COST, preCost);
}
