#pragma once
// One world: whether it has been bought, its crane places, and its income per second, which it keeps
// paying into the uncollected money while another world is current.

#include "persistence/SaveProxy.h"
#include "port/CranePoint.h"

#include <memory>
#include <string>
#include <vector>

class WorldInfo {
public:
    static constexpr int CRANE_MAX_COUNT = 14;
    static constexpr const char* UNLOCK_KEY = "Unlock";
    static constexpr double UNLOCK_COST = 8e7;

    explicit WorldInfo(int index);

    // Loads the unlock flag (world 0 is stored as unlocked first).
    void SetData();
    void m_Update();
    // Marks the world bought; the caller has taken the price.
    void Unlock();
    double GetUnlockCost() const { return UNLOCK_COST; }
    // The free crane place of lowest index, or nothing.
    CranePoint* GetCanUseCranePoint();
    // Sum of the roster's income per container, divided by 6 (a container every six seconds or so).
    void RefreshPersecondIncome();
    std::string GetSaveBaseKey() const { return "World" + std::to_string(WorldIndex); }

    int WorldIndex;
    double PersecondIncome = 0;
    bool IsUnlock = false;
    std::vector<std::unique_ptr<CranePoint>> cranePointList;
    std::unique_ptr<SaveProxy> save;
    float addPersecondIncomeTimer = 0;
};
