/*
 * Builds the bars and reward proxies from fixed child paths and passes opening, message
 * registration, closing and per-frame work on to those that need it. Its own part is driven by
 * messages: a money change shows or hides the sell button, a gold change refreshes the map hint,
 * and a tap on imgCtrl is told from a drag by comparing the press and release points. InitCtrl has
 * to run first, because the later methods use the sub-views without a null test. What InitMsg
 * registers, ClearMsg takes back with the same owner.
 */
#include "ui/screens/MainWindow.h"

#include "assets/ObjectPool.h"
#include "camera/TransformHelper.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "port/ShipMgr.h"
#include "port/WorldMgr.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/Util.h"

void MainWindow::InitCtrl() {
    qs::GameObject* self = &gameObject();
    topView = std::make_unique<TopView>(Util::GetChild(self, "Root/Top"));
    rightView = std::make_unique<RightView>(Util::GetChild(self, "Root/Right"));
    bottomView = std::make_unique<BottomView>(Util::GetChild(self, "Root/Bottom"));
    timePanel = std::make_unique<TimePanelProxy>(Util::GetChild(self, "Root/AD"));
    flyReward = std::make_unique<FlyRewardProxy>(Util::GetChild(self, "Root/FlyReward"));

    if (qs::GameObject* p = Util::GetChild(self, "Point")) point = &p->transform();
    imgCtrl = Util::GetChildControl<qs::EventTrigger>(self, "imgCtrl");
    btnMap = Util::GetChildControl<qs::Button>(self, "Root/btnMap");
    btnSell = Util::GetChildControl<qs::Button>(self, "Root/btnSell");
    sellRT = Util::GetChildControl<qs::RectTransform>(self, "Root/btnSell");
    collectFX = Util::GetChildControl<qs::ParticleEffect>(self, "fx_ConfettiUI");
    txtSellMoney = Util::GetChildControl<qs::Text>(self, "Root/btnSell/btn/txtMoney");
    tipGO = Util::GetChild(self, "Root/btnMap/iconTip");
    speedUpTip = Util::GetChild(self, "Root/txtAcceleration");

    // The starting x and sellButtonIsShow have to agree: ShowSellButton returns early when asked
    // for the state it believes it has, so a true flag here would leave the button off screen at
    // the first sale.
    if (sellRT != nullptr) sellRT->SetAnchoredPosition({hideSellX, sellRT->anchoredPosition().y});
    sellButtonIsShow = false;
    if (speedUpTip != nullptr) speedUpTip->SetActive(false);
    tipIsShow = false;
}

void MainWindow::OnPreOpen() {
    topView->OnPreOpen();
    rightView->OnPreOpen();
    timePanel->SetData();
    flyReward->OnOpen();
    // Both are computed at opening, so the screen is right at once and does not wait for the next
    // gold or money message.
    RefreshTipShow();
    RefreshShowSellButton();
}

void MainWindow::OnClose() {
    BaseWindow::OnClose();
    timePanel->ClearData();
    flyReward->OnClose();
}

void MainWindow::InitMsg() {
    topView->InitMsg();
    rightView->InitMsg();
    bottomView->InitMsg();
    if (btnMap != nullptr) btnMap->onClick.Add([this] { OnMapClick(); }, this);
    if (btnSell != nullptr) btnSell->onClick.Add([this] { OnSellClick(); }, this);
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&MainWindow::OnGoldChange>(this));
    Send::RegisterMsg(SendType::WorldMoneyChange,
                      BroadcastCallBack::Of<&MainWindow::OnWorldMoneyChange>(this));
    // Both pointer listeners carry this window as owner, which lets the single RemoveOwner call in
    // ClearMsg drop the two together.
    Util::AddListener(
        imgCtrl, qs::PointerEventType::PointerUp, [this](const qs::PointerEventData& e) { OnPointUp(e); },
        this);
    Util::AddListener(
        imgCtrl, qs::PointerEventType::PointerDown, [this](const qs::PointerEventData& e) { OnPointDown(e); },
        this);
}

void MainWindow::ClearMsg() {
    topView->ClearMsg();
    rightView->ClearMsg();
    bottomView->ClearMsg();
    if (btnMap != nullptr) btnMap->onClick.RemoveOwner(this);
    if (btnSell != nullptr) btnSell->onClick.RemoveOwner(this);
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&MainWindow::OnGoldChange>(this));
    Send::UnregisterMsg(SendType::WorldMoneyChange,
                        BroadcastCallBack::Of<&MainWindow::OnWorldMoneyChange>(this));
    if (imgCtrl != nullptr) imgCtrl->RemoveOwner(this);
}

void MainWindow::Update() {
    timePanel->Update();
    flyReward->Update();
    ShowTipUpdate();
}

void MainWindow::OnGoldChange(MsgArgs) {
    RefreshTipShow();
}

void MainWindow::OnWorldMoneyChange(MsgArgs) {
    RefreshShowSellButton();
}

void MainWindow::OnMapClick() {
    WindowMgr::Instance().OpenWindow("MapWindow");
}

void MainWindow::OnSellClick() {
    const GuideMgr& guide = GuideMgr::Instance();
    // Only the Sell step is ended here; a sale outside the guide, or during another step, sends
    // nothing to it.
    if (guide.IsInGuide && guide.CurGuideType == GuideType::Sell) Send::SendMsg(SendType::CurGuideOver);
    // The containers are counted before CollectMoney runs, so the count belongs to the sale being
    // made. The test is strict: 20 containers give no confetti, 21 do.
    if (ShipMgr::Instance().GetCurViewContainerCount() > CONFETTI_CONTAINERS && collectFX != nullptr)
        collectFX->Play();
    WorldMgr::Instance().CollectMoney();
}

void MainWindow::OnPointDown(const qs::PointerEventData& event) {
    downPos = event.position;
}

void MainWindow::OnPointUp(const qs::PointerEventData& event) {
    upPos = event.position;
    // A move from (100, 100) to (106, 108) is exactly 10 pixels and counts as a drag; one to (106,
    // 107) is about 9.2 and counts as a tap.
    if (qs::Distance(downPos, upPos) >= TAP_MAX_PIXELS) return;
    Send::SendMsg(SendType::OpenClick);
    if (speedUpTip != nullptr && speedUpTip->activeSelf()) speedUpTip->SetActive(false);
    // Clearing the flag and the timer together restarts the hint's wait, so steady tapping keeps
    // it from appearing.
    tipIsShow = false;
    showTipTimer = 0;

    UIRootTwoD* root = UIRootTwoD::Instance();
    qs::GameObject* modal = root ? root->modalCanvas.Get() : nullptr;
    qs::GameObject* mark =
        ObjectPool::Instance().Get("Item", "Click_BG", modal ? &modal->transform() : nullptr, false);
    if (mark == nullptr) return;
    mark->transform().SetLocalPosition(TransformHelper::ScreenToCanvas({upPos.x, upPos.y, 0}));
    // The delayed action holds a Ref instead of the raw pointer and asks it again when the time is
    // up, so a mark destroyed in the meantime is skipped.
    qs::Ref<qs::GameObject> markRef = mark;
    if (TimeDelayCtrl* delays = TimeDelayCtrl::Instance())
        delays->AddDelay(TAP_MARK_SECONDS, [markRef] {
            if (qs::GameObject* go = markRef.Get()) ObjectPool::Instance().Recycle(go, false);
        });
}

void MainWindow::RefreshShowSellButton() {
    const double money = WorldMgr::Instance().Money();
    ShowSellButton(money > 0);
    // The text is set even when the money is zero, so the button slides out showing the new amount
    // and not the one just sold.
    if (txtSellMoney != nullptr) txtSellMoney->SetText(AcNumMgr::ACNum(money, false, 3));
}

void MainWindow::ShowSellButton(bool isShow) {
    // Money messages can come in quick succession; only a change between shown and hidden starts a
    // slide, so one under way is not restarted by each of them.
    if (isShow == sellButtonIsShow) return;
    sellButtonIsShow = isShow;
    if (sellRT == nullptr) return;
    // The old slide goes first, otherwise two tweens would drive the same x when the state flips
    // within 0.3 s.
    sellTween.Kill(false);
    sellTween = Util::TweenAnchoredX(sellRT, isShow ? showSellX : hideSellX, SELL_SLIDE_SECONDS);
}

void MainWindow::RefreshTipShow() {
    if (tipGO == nullptr) return;
    // World indices start at 0, so 1 is the second world. The hint shows while that world is
    // locked and the gold covers its price, equality included, and goes away once it is unlocked.
    const WorldInfo* second = WorldMgr::Instance().GetWorldInfo(1);
    const bool show =
        second != nullptr && !second->IsUnlock && CurrencyMgr::Instance().Gold() >= second->GetUnlockCost();
    tipGO->SetActive(show);
}

void MainWindow::ShowTipUpdate() {
    // Time is counted only after the guide is over and while the hint is hidden. With the default
    // interval the hint comes up after 40 s without a tap; tipIsShow then stops the count until
    // OnPointUp clears it.
    if (tipIsShow || !GuideMgr::Instance().IsGuideOver) return;
    showTipTimer += qs::Time::deltaTime;
    if (showTipTimer >= showTipInterval) {
        showTipTimer = 0;
        if (speedUpTip != nullptr) speedUpTip->SetActive(true);
        tipIsShow = true;
    }
}

MainWindow* MainWindow::OpenInstance() {
    return WindowMgr::Instance().IsOpen(TypeName) ? Instance() : nullptr;
}

// Gives the zero vector when the button was not found, so a caller cannot tell that case from a
// real position at the origin.
qs::Vec3 MainWindow::GetSellButtonPos() const {
    return btnSell != nullptr ? btnSell->transform().position() : qs::Vec3{};
}

qs::Vec3 MainWindow::CanvasToPosition(qs::Vec3 canvasPos) {
    if (point == nullptr) return canvasPos;
    // `point` is a scratch transform: writing its local position and reading back its world
    // position lets its parents do the conversion. Each call moves it, so nothing else should rely
    // on where it stands.
    point->SetLocalPosition(canvasPos);
    return point->position();
}
