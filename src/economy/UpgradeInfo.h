#pragma once
// One upgrade of the current world: its level (from 1, saved per world), and its price, which grows
// with the level by a rule of its own.

#include "economy/UpgradeType.h"
#include "persistence/SaveProxy.h"

#include <memory>

class UpgradeInfo {
public:
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* PRE_COST = "PreCost";

    // Reads the level and previous price of the world that is current now.
    explicit UpgradeInfo(UpgradeType upgradeType);

    int Level() const { return level; }
    // Stores the level and saves it at once.
    void SetLevel(int value);
    // The price charged: the base price times 5 to the power of the world index.
    double GetCost() const;
    bool IsMax() const;
    int GetMergeLevel() const;
    void RefreshCost();
    void SetPreCost();

    int level = 1;
    double preCost = 0;
    double curCost = 0;
    double addValue = 0;
    UpgradeType upgradeType;
    std::unique_ptr<SaveProxy> save;
};
