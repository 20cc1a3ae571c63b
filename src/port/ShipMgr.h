#pragma once
// The line of ten ships that sails along the quay of the current world. A ship that has sailed past
// x = -180 leaves; a new one joins at the back, so the line always holds ten. Each ship's model is
// drawn at random; the pools hold enough of every model that the line never makes a ship in play.

#include "assets/BaseComponentPool.h"
#include "frame/MsgArgs.h"
#include "frame/Singleton.h"
#include "port/ShipView.h"

#include <cstdint>
#include <vector>

class ShipMgr : public Singleton<ShipMgr> {
public:
    static constexpr int SHIP_TYPE = 6;
    static constexpr int SHIP_MAX_COUNT = 10;
    static constexpr float FIRST_SHIP_X = -40;
    static constexpr float SHIP_OFFSET = 7;
    static constexpr float FIRST_START_X0 = -25;
    static constexpr float FIRST_START_X1 = 120;
    static constexpr float VIEW_MIN_X = -130;
    static constexpr const char* IS_FIRST_SHIP = "IsFirstShip";

    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    void LoadShipView();
    void ClearAllData();
    void m_Update();
    ShipView* GetNearShip(float posX) const;
    int GetCurViewContainerCount() const;
    ShipView* CreateShip();
    // The models a new ship may be: "ship_01" up to this, growing with the strongest crane.
    int PickableModels() const;
    // Each pickable model waits in the pool as often as the line holds ships, so a line of any draw of
    // models is made of ships made ahead. The deck sizes and the containers' bound are worked out at
    // once; the ships themselves are made now, or over the first frames of play, MADE_A_FRAME a frame.
    enum class Ahead { Now, OverFrames };
    static constexpr int MADE_A_FRAME = 4;
    void MakeShipsAhead(Ahead when);
    void MakeSomeShipsAhead(int budget);
    void AddLastShip();
    void RecycleShip(ShipView* ship);
    float GetShipBirthX(const ShipView& curShip, const ShipView& preShip) const;

    void OnClearAllContainer(MsgArgs _objs);
    void OnShowContainerEffect(MsgArgs _objs);

    float firstShip_X = FIRST_SHIP_X;
    float ship_offset = SHIP_OFFSET;
    BaseComponentPool<ShipView> viewPool;
    std::vector<ShipView*> viewList;
    // The models made ahead so far (MakeShipsAhead), and the most deck slots one of them has.
    int madeAheadModels = 0;
    int maxSlots = 0;
    // Some of the ships made ahead are still to be made.
    bool shipsDue = false;
    int64_t shipsDueFrom = 0;
};
