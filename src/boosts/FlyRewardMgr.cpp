/*
 * Keeps the clocks of three boosts and of the flying reward's schedule, and trades messages with
 * the rest of the game. An open message starts a boost from zero and broadcasts true; m_Update
 * advances the running ones and broadcasts false when one runs out. The same update counts toward
 * the next flying reward, pausing while one is shown. The open messages have no effect until Init
 * has registered the handlers.
 */
#include "boosts/FlyRewardMgr.h"

#include "engine/core/Time.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"

namespace {

// Advances a running boost's clock; at its length the boost ends and announces that it closed.
void StepBoost(bool& open, float& elapsed, float length, SendType closed, float dt) {
    if (!open) return;
    elapsed += dt;
    if (elapsed < length) return;
    // The state is reset before the broadcast, so a listener that reads the flag sees the boost
    // closed, and one that reopens it is not overwritten.
    open = false;
    elapsed = 0;
    Send::SendMsg(closed, {false});
}

} // namespace

void FlyRewardMgr::Init() {
    InitMsg();
}

void FlyRewardMgr::Clear() {
    ClearMsg();
}

void FlyRewardMgr::InitMsg() {
    Send::RegisterMsg(SendType::OpenBoost, BroadcastCallBack::Of<&FlyRewardMgr::OnOpenBoost>(this));
    Send::RegisterMsg(SendType::OpenClick, BroadcastCallBack::Of<&FlyRewardMgr::OnOpenClick>(this));
    Send::RegisterMsg(SendType::OpenDoubleIncome,
                      BroadcastCallBack::Of<&FlyRewardMgr::OnOpenDoubleIncome>(this));
    Send::RegisterMsg(SendType::AlreadyShowFlyReward,
                      BroadcastCallBack::Of<&FlyRewardMgr::OnAlreadyShowFlyReward>(this));
    Send::RegisterMsg(SendType::HideFlyReward, BroadcastCallBack::Of<&FlyRewardMgr::OnHideFlyReward>(this));
}

// Each pair of message and method must match one in InitMsg, so a handler added there needs its
// line here too.
void FlyRewardMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::OpenBoost, BroadcastCallBack::Of<&FlyRewardMgr::OnOpenBoost>(this));
    Send::UnregisterMsg(SendType::OpenClick, BroadcastCallBack::Of<&FlyRewardMgr::OnOpenClick>(this));
    Send::UnregisterMsg(SendType::OpenDoubleIncome,
                        BroadcastCallBack::Of<&FlyRewardMgr::OnOpenDoubleIncome>(this));
    Send::UnregisterMsg(SendType::AlreadyShowFlyReward,
                        BroadcastCallBack::Of<&FlyRewardMgr::OnAlreadyShowFlyReward>(this));
    Send::UnregisterMsg(SendType::HideFlyReward, BroadcastCallBack::Of<&FlyRewardMgr::OnHideFlyReward>(this));
}

void FlyRewardMgr::m_Update() {
    float dt = qs::Time::deltaTime;
    StepBoost(BoostOpen, boostTime, MAX_BOOST_TIME, SendType::BoostOpen, dt);
    StepBoost(ClickBoostOpen, curClickTime, MAX_CLICK_TIME, SendType::ClickBoostOpen, dt);
    StepBoost(DoubleIncomeOpen, doubleIncomeTime, MAX_DOUBLEINCOME_TIME, SendType::DoubleIncomOpen, dt);
    // While the guide is still running the clock goes on past 60, so the first announcement comes
    // as soon as the guide is over.
    if (!IsShowFly) {
        curShowFlyTime += dt;
        // Announced every frame until a flying reward answers.
        if (curShowFlyTime >= MAX_SHOW_FLY_TIME && GuideMgr::Instance().IsGuideOver)
            Send::SendMsg(SendType::ShowFlyReward);
    }
}

// Gives 300 when no boost runs, because the clock then rests at zero, so BoostOpen tells the two
// cases apart. At 0.5 seconds elapsed it gives 299.
int FlyRewardMgr::GetBoostTime() const {
    return static_cast<int>(MAX_BOOST_TIME - boostTime);
}

int FlyRewardMgr::GetDoubleIncomeTime() const {
    return static_cast<int>(MAX_DOUBLEINCOME_TIME - doubleIncomeTime);
}

// Opening a boost that is already running restarts it rather than adding to it: at 200 seconds
// elapsed, the 100 left become 300.
void FlyRewardMgr::OnOpenBoost(MsgArgs) {
    boostTime = 0;
    BoostOpen = true;
    Send::SendMsg(SendType::BoostOpen, {true});
}

void FlyRewardMgr::OnOpenClick(MsgArgs) {
    curClickTime = 0;
    ClickBoostOpen = true;
    Send::SendMsg(SendType::ClickBoostOpen, {true});
}

void FlyRewardMgr::OnOpenDoubleIncome(MsgArgs) {
    doubleIncomeTime = 0;
    DoubleIncomeOpen = true;
    Send::SendMsg(SendType::DoubleIncomOpen, {true});
}

void FlyRewardMgr::OnAlreadyShowFlyReward(MsgArgs) {
    curShowFlyTime = 0;
    IsShowFly = true;
}

// The count is not touched here: it was zeroed when the reward appeared and stood still since, so
// a full 60 seconds follow the hiding.
void FlyRewardMgr::OnHideFlyReward(MsgArgs) {
    IsShowFly = false;
}
