/*
 * Flies a tappable reward across the main screen. OnOpen subscribes to the schedule's
 * announcement, which leads to Show: it picks a target, flies in and fixes the offer from the
 * current income. Wander then repeats itself through a delayed routine until Update finds the time
 * up and calls Leave, or a tap hides the object and opens the reward window. Tweens and the
 * routine hold a raw pointer to this object, so StopAnim or the destructor must end them before
 * their target state goes away.
 */
#include "boosts/FlyRewardProxy.h"

#include "boosts/FlyRewardWindow.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/CoDelegator.h"
#include "frame/Send.h"
#include "port/WorldMgr.h"
#include "ui/framework/Util.h"

namespace {
// The rewards a flying object may offer; the game enables the coin reward only.
constexpr FlyRewardType ENABLED_REWARDS[] = {FlyRewardType::Coin};

qs::Routine WanderAfter(FlyRewardProxy* fly, float seconds) {
    co_await qs::WaitSeconds{seconds};
    // The handle is cleared first because Wander stops whatever coDelay holds, which would
    // otherwise be the very routine that is calling it.
    fly->coDelay = {};
    fly->Wander();
}
} // namespace

FlyRewardProxy::FlyRewardProxy(qs::GameObject* itemGO) : ItemGO(itemGO) {
    if (ItemGO != nullptr) Trans = &ItemGO->transform();
    btnReward = Util::GetChildControl<qs::Button>(ItemGO, "Button");
    if (qs::GameObject* looks = Util::GetChild(ItemGO, "Button/fly")) {
        qs::Transform& t = looks->transform();
        for (int i = 0; i < t.childCount(); ++i)
            rewardModelList.push_back(t.GetChild(i));
    }
    posList = {{2, 3, 99}, {0, 0, 100}, {2, -3, 99}};
    // The start, the current target and the target list must shift together. repePos becomes (2,
    // 2, 99), equal to the first entry of posList, and that exact match is what lets RandomPos
    // leave it out on the first flight.
    spawnPos += offsetPos;
    repePos += offsetPos;
    for (qs::Vec3& p : posList)
        p += offsetPos;
    if (ItemGO != nullptr) ItemGO->SetActive(false);
}

FlyRewardProxy::~FlyRewardProxy() {
    // Tweens, the routine and the bus only: the object may be gone already when the screens go down.
    moveTW.Kill(false);
    repeTW.Kill(false);
    CoDelegator::StopRoutine(coDelay);
    Send::UnregisterMsg(SendType::ShowFlyReward,
                        BroadcastCallBack::Of<&FlyRewardProxy::OnShowFlyReward>(this));
}

bool FlyRewardProxy::IsShown() const {
    return ItemGO != nullptr && ItemGO->activeSelf();
}

void FlyRewardProxy::OnOpen() {
    if (ItemGO != nullptr) ItemGO->SetActive(false);
    if (btnReward != nullptr) btnReward->onClick.Add([this] { OnRewardClick(); }, this);
    // The flag keeps a second OnOpen without a close from subscribing twice.
    if (!registered)
        Send::RegisterMsg(SendType::ShowFlyReward,
                          BroadcastCallBack::Of<&FlyRewardProxy::OnShowFlyReward>(this));
    registered = true;
}

void FlyRewardProxy::OnClose() {
    Hide();
    if (btnReward != nullptr) btnReward->onClick.RemoveOwner(this);
    Send::UnregisterMsg(SendType::ShowFlyReward,
                        BroadcastCallBack::Of<&FlyRewardProxy::OnShowFlyReward>(this));
    registered = false;
}

void FlyRewardProxy::OnShowFlyReward(MsgArgs) {
    isRecycle = false;
    // Sent before Show, which may answer with HideFlyReward when there is no income. In the other
    // order the schedule would end up believing a reward is on screen and stop counting.
    Send::SendMsg(SendType::AlreadyShowFlyReward);
    Show();
}

void FlyRewardProxy::Show() {
    // Entering afresh: a wander still pending from an earlier flight must not move this one.
    StopAnim();
    if (Trans == nullptr) return;
    RandomPos();
    Trans->SetPosition(spawnPos);
    isRecycle = false;
    dir = 1;
    startTime = static_cast<float>(qs::Time::time);
    moveTW =
        qs::TweenPosition(ItemGO, repePos, ENTRY_SECONDS).SetEase(qs::Ease::InOutQuad).OnComplete([this] {
            moveTW = {};
            Wander();
        });

    const WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    const double income = world != nullptr ? world->PersecondIncome : 0;
    // Written as a negation so that a NaN income is turned away along with zero and negative ones.
    // The entry tween is already running here, hence the StopAnim.
    if (!(income > 0)) {
        // Nothing to offer: the object stays hidden, and the schedule starts its count again, so a
        // reward comes a minute after the port begins to earn.
        StopAnim();
        Send::SendMsg(SendType::HideFlyReward);
        return;
    }
    curRewardType = ENABLED_REWARDS[qs::Random::Range(0, static_cast<int>(std::size(ENABLED_REWARDS)))];
    std::string_view look;
    if (curRewardType == FlyRewardType::Coin) {
        // The amount is fixed on entry, so income gained during the flight does not change it:
        // 12.5 per second offers 1875.
        reward = static_cast<int>(income * REWARD_TIME);
        look = COIN_LOOK;
    }
    for (qs::Transform* model : rewardModelList)
        model->gameObject().SetActive(model->gameObject().name() == look);
    ItemGO->SetActive(true);
}

void FlyRewardProxy::RandomPos() {
    // Evenly among the targets other than the current one.
    qs::Vec3 others[8];
    int n = 0;
    for (const qs::Vec3& p : posList)
        if (p != repePos && n < 8) others[n++] = p;
    if (n > 0) repePos = others[qs::Random::Range(0, n)];
}

// Inner points advance by a fifth of the x distance and alternate above and below 1.2 times the
// starting height. From x -2 to 2 the x values are -2, -1.2, -0.4, 0.4 and then 2, as the last
// point is replaced by the end. With a starting y of 2, point 1 lies between 2.45 and 2.55 and
// point 2 between 2.25 and 2.35.
FlyRewardProxy::Path FlyRewardProxy::GetMovePath(qs::Vec3 start, qs::Vec3 end) {
    Path points{};
    points[0] = {start.x, start.y * 1.2f, start.z};
    for (int i = 1; i < PATH_POINTS; ++i) {
        const float offset =
            (i % 2 == 1) ? qs::Random::Range(0.05f, 0.15f) : qs::Random::Range(-0.15f, -0.05f);
        points[static_cast<size_t>(i)] = {points[static_cast<size_t>(i - 1)].x +
                                              (end.x - start.x) / PATH_POINTS,
                                          start.y * 1.2f + offset, Z_POS};
    }
    points[PATH_POINTS - 1] = end;
    return points;
}

void FlyRewardProxy::Wander() {
    if (Trans == nullptr) return;
    RandomPos();
    // Target x values are zero or positive, so the sign of dir picks the side. Show sets it to 1,
    // which makes the first swing go left, or to the middle when the target's x is 0.
    dir = -dir;
    const Path path =
        GetMovePath(Trans->position(), {repePos.x * static_cast<float>(dir), repePos.y, repePos.z});
    repeTW = qs::TweenPath(ItemGO, path, ANIM_TIME, 10).SetEase(qs::Ease::InOutQuad);
    CoDelegator::StopRoutine(coDelay);
    coDelay = CoDelegator::StartRoutine(WanderAfter(this, ANIM_TIME + WAIT_TIME));
}

void FlyRewardProxy::Update() {
    // Leave sets isRecycle, so the exit is started once and not again on each frame it takes.
    if (!IsShown() || isRecycle) return;
    if (qs::Time::time - startTime >= REWARD_DISAPPEAR_TIME) Leave();
}

void FlyRewardProxy::Leave() {
    isRecycle = true;
    // Ends a pending swing too, which would otherwise move the object against the exit tween.
    StopAnim();
    const Path path =
        GetMovePath(Trans->position(), {spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z});
    moveTW = qs::TweenPath(ItemGO, path, ENTRY_SECONDS, 10).SetEase(qs::Ease::InOutQuad).OnComplete([this] {
        // The finished tween's handle is dropped before StopAnim, so it is not killed from inside
        // its own callback.
        moveTW = {};
        Send::SendMsg(SendType::HideFlyReward);
        StopAnim();
        if (ItemGO != nullptr) ItemGO->SetActive(false);
    });
}

void FlyRewardProxy::OnRewardClick() {
    const FlyRewardType type = curRewardType;
    // Type and amount are copied before Hide, so nothing its message sets off can change what the
    // window offers.
    const int amount = reward;
    Hide();
    if (FlyRewardWindow* window = FlyRewardWindow::Instance()) window->OpenWindow(type, amount);
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    StopAnim();
    if (ItemGO != nullptr) ItemGO->SetActive(false);
}

void FlyRewardProxy::StopAnim() {
    moveTW.Kill(false);
    repeTW.Kill(false);
    moveTW = {};
    repeTW = {};
    CoDelegator::StopRoutine(coDelay);
    coDelay = {};
}
