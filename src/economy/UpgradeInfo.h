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
    // The highest level play can reach; a stored level above it reads as 1.
    static int MaxLevel(UpgradeType type);

    int Level() const { return level; }
    // Stores the level and saves it at once.
    void SetLevel(int value);
    // The price charged: the base price times 5 to the power of the world index.
    double GetCost() const;
    bool IsMax() const;
    // Whether it can be bought with gold now: not at its maximum, affordable, no merge running, and
    // not held back by the tutorial's step.
    bool CanUpgrade() const;
    // One purchase's effect; the caller has taken the gold (or an advert paid for it).
    void Upgrade();
    int GetMergeLevel() const;
    // Merges three cranes of `mergeLevel` into one of the next level.
    static void MergeOver(int mergeLevel);
    void RefreshCost();
    void SetPreCost();

    int level = 1;
    double preCost = 0;
    double curCost = 0;
    double addValue = 0;
    UpgradeType upgradeType;
    std::unique_ptr<SaveProxy> save;
};
