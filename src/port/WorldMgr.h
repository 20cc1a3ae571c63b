#pragma once
// The worlds: their models, the scenes of those that have been made, which one is current, and the
// money the ports have earned but the player has not sold yet (shared by all worlds, not saved).

#include "frame/MsgArgs.h"
#include "frame/Singleton.h"
#include "port/WorldInfo.h"
#include "port/WorldView.h"

#include <memory>
#include <vector>

class WorldMgr : public Singleton<WorldMgr> {
public:
    static constexpr int WORLD_COUNT = 2;

    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    void LoadWorldData();
    void LoadWorld();
    void AddWorldView(WorldInfo& info);
    void m_Update();

    WorldInfo* GetCurWorldInfo() const { return GetWorldInfo(CurWorldIndex); }
    WorldView* GetCurWorldView() const;
    WorldInfo* GetWorldInfo(int index) const;

    double Money() const { return money; }
    void AddMoney(double addValue);
    // Sells: the uncollected money becomes gold and the ships drop their cargo.
    void CollectMoney();

    void OnToWorld(MsgArgs _objs);
    void OnRefreshPersecondIncome(MsgArgs _objs);
    void OnToNextWorld(MsgArgs _objs);

    std::vector<std::unique_ptr<WorldInfo>> infoList;
    std::vector<std::unique_ptr<WorldView>> viewList;
    int CurWorldIndex = 0;

private:
    double money = 0;
};
