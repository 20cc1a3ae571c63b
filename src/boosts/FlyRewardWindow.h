#pragma once
// The reward window of the flying reward: free cash (150 seconds of the port's income), or a speed
// boost or double income for five minutes, each taken for a rewarded advert.

#include "boosts/FlyRewardType.h"
#include "engine/tween/Tween.h"
#include "ui/framework/BaseWindowWrapper.h"

namespace qs {
class Button;
class Image;
class Text;
} // namespace qs

class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
    QS_COMPONENT(FlyRewardWindow)

public:
    static constexpr const char* AD_PLACEMENT = "fly";
    static constexpr int COLLECT_COINS = 15;
    static constexpr float SCALE_IN_SECONDS = 0.3f;

    void InitCtrl() override;
    void OpenWindow(FlyRewardType type, int _reward);
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnCloseClick();
    void OnAdClick();
    void SuccessAD();

    qs::Transform* bg = nullptr;
    qs::Button* btnClose = nullptr;
    qs::Text* txtTitle = nullptr;
    qs::Image* imgIcon = nullptr;
    qs::Text* txtDesc = nullptr;
    qs::Text* txtReward = nullptr;
    qs::Button* btnCollect = nullptr;
    qs::Button* btnDoubleIncome = nullptr;
    qs::Button* btnBoost = nullptr;
    int reward = 0;
    FlyRewardType curRewardType = FlyRewardType::Coin;

private:
    qs::Tween scaleIn;
};
