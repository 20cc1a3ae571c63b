/*
 * Keeps one upgrade's level and price, saved under the world current at construction, and carries
 * out a purchase. CanUpgrade tells whether a purchase is open; Upgrade itself tests nothing, but
 * raises and saves the level, sets off the effect and then moves the price on. Each price builds
 * on the one before, so preCost is saved beside the level. The world's multiplier enters only in
 * GetCost, which leaves the saved price in base terms.
 */
#include "economy/UpgradeInfo.h"

#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"
#include "ui/framework/WindowMgr.h"
#include "ui/screens/MergeWindow.h"
#include "ui/screens/RateMgr.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// 5 to the power of the world index, as a single-precision power truncated to an integer.
int WorldMultiplier() {
    // World 0 gives 1, so its prices are the base ones; world 2 gives 25.
    return static_cast<int>(std::pow(5.0f, static_cast<float>(WorldMgr::Instance().CurWorldIndex)));
}
} // namespace

UpgradeInfo::UpgradeInfo(UpgradeType type) : upgradeType(type) {
    std::string world = "World" + std::to_string(WorldMgr::Instance().CurWorldIndex);
    save = std::make_unique<SaveProxy>(
        std::vector<std::string>{"Upgrade", std::string(qs::EnumName(upgradeType)), world});
    level = save->GetInt(LEVEL, 1, 1, MaxLevel(type));
    preCost = save->GetDouble(PRE_COST, 0, 0, std::numeric_limits<double>::infinity());
    // curCost is not saved; it is rebuilt from the level and the previous price, so both have to
    // be read first.
    RefreshCost();
}

int UpgradeInfo::MaxLevel(UpgradeType type) {
    // Every crane of a full roster at the top level, each made of 3^MAX_LEVEL bought cranes; each
    // merge turns three cranes into one.
    int64_t topCranes = 1;
    for (int i = 0; i < CraneMgr::MAX_LEVEL; ++i)
        topCranes *= 3;
    const int64_t bought = CraneMgr::MAX_COUNT * topCranes;
    switch (type) {
    case UpgradeType::AddCrane:
        return static_cast<int>(1 + bought);
    case UpgradeType::Merge:
        // Building one top crane takes (3^n - 1) / 2 merges: with n = 2, nine cranes need 3 + 1 =
        // 4. The leading 1 is the starting level.
        return static_cast<int>(1 + CraneMgr::MAX_COUNT * (topCranes - 1) / 2);
    case UpgradeType::AddIncome: {
        // Past the level whose price step overflows a float, the price is infinite and never paid.
        static const int top = [] {
            int l = 1;
            while (std::isfinite(30.0f * std::pow(2.2f, static_cast<float>(l))))
                ++l;
            // RefreshCost raises 2.2 to the level minus one, so the first exponent l that
            // overflows belongs to level l + 1.
            return l + 1;
        }();
        return top;
    }
    }
    return 1;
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

bool UpgradeInfo::CanUpgrade() const {
    if (IsMax()) return false;
    if (CurrencyMgr::Instance().Gold() < GetCost()) return false;
    if (UpgradeMgr::Instance().IsInMerge) return false;
    const GuideMgr& guide = GuideMgr::Instance();
    if (guide.IsInGuide) {
        // In the Merge step only Merge can be bought; the AddCrane step holds back just AddIncome.
        if (guide.CurGuideType == GuideType::Merge && upgradeType != UpgradeType::Merge) return false;
        if (guide.CurGuideType == GuideType::AddCrane && upgradeType == UpgradeType::AddIncome) return false;
    }
    return true;
}

void UpgradeInfo::Upgrade() {
    SetLevel(level + 1);
    LocalSave::RequestFlush();
    switch (upgradeType) {
    case UpgradeType::AddIncome:
        Send::SendMsg(SendType::RefreshPersecondIncome);
        break;
    case UpgradeType::Merge: {
        // The level is taken now and captured by value, so the window's callback merges what was
        // chosen here and does not need this object.
        int mergeLevel = GetMergeLevel();
        if (MergeWindow* window = MergeWindow::Instance()) {
            window->OpenWindow(mergeLevel, [mergeLevel] {
                WindowMgr::Instance().CloseGroupWindow(1);
                MergeOver(mergeLevel);
                Send::SendMsg(SendType::RefreshPersecondIncome);
            });
        } else {
            // Without its screen the merge still happens, so the price paid is never lost.
            MergeOver(mergeLevel);
            Send::SendMsg(SendType::RefreshPersecondIncome);
        }
        Send::SendMsg(SendType::RefreshBottomView);
        break;
    }
    case UpgradeType::AddCrane:
        Send::SendMsg(SendType::AddCrane, {int32_t{0}});
        Send::SendMsg(SendType::RefreshPersecondIncome);
        // The level is already raised here, so this is the purchase that goes from 4 to 5.
        if (level == 5) RateMgr::Instance().ShowRateWindow();
        break;
    }
    // SetPreCost has to run first: it stores the price of the level just left, and RefreshCost
    // then adds the new level's step to it.
    SetPreCost();
    RefreshCost();
}

void UpgradeInfo::MergeOver(int mergeLevel) {
    if (mergeLevel < 0) return;
    CraneMgr::Instance().Merge(mergeLevel);
    CraneMgr::Instance().MergeNewCar(mergeLevel + 1);
    LocalSave::RequestFlush();
}

int UpgradeInfo::GetMergeLevel() const {
    return CraneMgr::Instance().GetMergeLevel();
}

void UpgradeInfo::RefreshCost() {
    // The price is a running sum. AddCrane starts at 20, then adds 20 at levels 2 and 3 and 21 at
    // level 4, since L / 4 is an integer division: 20, 40, 60, 81.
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
    // Level 1 has a fixed price, whatever preCost and addValue hold.
    if (L == 1) curCost = upgradeType == UpgradeType::Merge ? 50 : 20;
}

void UpgradeInfo::SetPreCost() {
    preCost = curCost;
    save->SetDouble(PRE_COST, preCost);
}
