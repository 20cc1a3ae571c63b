#pragma once
// The play screen, open over the port for the whole game. It holds the top bar (gold), the boost
// buttons, the upgrade bar, and handles itself the sell button (which slides in while the port has
// money to sell), the map button with its hint dot, the speed-up hint, and taps on the play area
// (each starts the tap boost and leaves a short-lived mark).
//
// Positions handed to the coin flights are world positions of the screens' space (the UI camera's):
// `CanvasToPosition` turns a point of the canvas into one.

#include "boosts/FlyRewardProxy.h"
#include "boosts/TimePanelProxy.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "frame/MsgArgs.h"
#include "ui/framework/BaseWindowWrapper.h"
#include "ui/screens/BottomView.h"
#include "ui/screens/RightView.h"
#include "ui/screens/TopView.h"

#include <memory>

namespace qs {
class Button;
class EventTrigger;
class ParticleEffect;
class RectTransform;
class Text;
struct PointerEventData;
} // namespace qs

class MainWindow : public BaseWindowWrapper<MainWindow> {
    QS_COMPONENT(MainWindow)

public:
    static constexpr float SELL_SLIDE_SECONDS = 0.3f;
    // A sale of more containers than this throws confetti.
    static constexpr int CONFETTI_CONTAINERS = 20;
    // Press and release at least this many pixels apart make a drag, not a tap.
    static constexpr float TAP_MAX_PIXELS = 10;
    static constexpr float TAP_MARK_SECONDS = 2;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnGoldChange(MsgArgs _objs);
    void OnWorldMoneyChange(MsgArgs _objs);
    void OnMapClick();
    void OnSellClick();
    void OnPointDown(const qs::PointerEventData& event);
    void OnPointUp(const qs::PointerEventData& event);

    void RefreshShowSellButton();
    void ShowSellButton(bool isShow);
    void RefreshTipShow();
    void ShowTipUpdate();

    // The main screen while it is open, else nothing (and nothing is made).
    static MainWindow* OpenInstance();

    qs::Vec3 GetSellButtonPos() const;
    // The world position of a point of the canvas (origin at the screen's centre, canvas units).
    qs::Vec3 CanvasToPosition(qs::Vec3 canvasPos);

    float showSellX = -73;
    float hideSellX = 120;
    qs::EventTrigger* imgCtrl = nullptr;
    std::unique_ptr<TopView> topView;
    std::unique_ptr<RightView> rightView;
    std::unique_ptr<BottomView> bottomView;
    std::unique_ptr<TimePanelProxy> timePanel;
    std::unique_ptr<FlyRewardProxy> flyReward;
    qs::Transform* point = nullptr;
    qs::Button* btnMap = nullptr;
    qs::Button* btnSell = nullptr;
    qs::Text* txtSellMoney = nullptr;
    qs::RectTransform* sellRT = nullptr;
    qs::GameObject* tipGO = nullptr;
    bool sellButtonIsShow = false;
    qs::GameObject* speedUpTip = nullptr;
    float showTipTimer = 0;
    float showTipInterval = 40;
    bool tipIsShow = false;
    qs::ParticleEffect* collectFX = nullptr;
    qs::Vec2 downPos{};
    qs::Vec2 upPos{};

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;

private:
    qs::Tween sellTween;
};
