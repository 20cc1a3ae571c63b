#pragma once
// The boosts and the flying reward's schedule. The speed boost and the tap boost each double the speed
// of cranes, trucks, ships and container flights (together four times); double income doubles what a
// container pays. Nothing here is saved: every launch starts with no boost.

#include "frame/MsgArgs.h"
#include "frame/Singleton.h"

class FlyRewardMgr : public Singleton<FlyRewardMgr> {
public:
    static constexpr float MAX_DOUBLEINCOME_TIME = 300;
    static constexpr float MAX_BOOST_TIME = 300;
    static constexpr float MAX_SHOW_FLY_TIME = 60;
    static constexpr float MAX_CLICK_TIME = 0.5f;

    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();
    void m_Update();

    // Seconds left, as the countdown shows them (truncated).
    int GetBoostTime() const;
    int GetDoubleIncomeTime() const;
    // 1, 2 or 4: the speed factor of the port's work under the speed and tap boosts.
    static constexpr float BOOST_SPEED = 2.0f;
    static constexpr float MAX_SPEED_MULTIPLIER = BOOST_SPEED * BOOST_SPEED;
    float SpeedMultiplier() const { return (BoostOpen ? BOOST_SPEED : 1.0f) * (ClickBoostOpen ? BOOST_SPEED : 1.0f); }

    void OnOpenBoost(MsgArgs _objs);
    void OnOpenClick(MsgArgs _objs);
    void OnOpenDoubleIncome(MsgArgs _objs);
    void OnAlreadyShowFlyReward(MsgArgs _objs);
    void OnHideFlyReward(MsgArgs _objs);

    bool DoubleIncomeOpen = false;
    float doubleIncomeTime = 0;
    bool BoostOpen = false;
    float boostTime = 0;
    bool IsShowFly = false;
    float curShowFlyTime = 0;
    bool ClickBoostOpen = false;
    float curClickTime = 0;
};
