#pragma once
// The boost buttons at the right edge: the speed boost and double income, each for a rewarded advert.
// They stay off screen until the tutorial is over, and each slides away while its boost runs.

#include "engine/tween/Tween.h"
#include "frame/MsgArgs.h"

namespace qs {
class Button;
class GameObject;
} // namespace qs

class RightView {
public:
    static constexpr float SLIDE_SECONDS = 0.3f;
    static constexpr const char* BOOST_PLACEMENT = "ADBoost";
    static constexpr const char* DOUBLE_INCOME_PLACEMENT = "ADDoubleIncome";

    explicit RightView(qs::GameObject* itemGO);

    void OnPreOpen();
    void InitMsg();
    void ClearMsg();
    void OnBoostOpen(MsgArgs _objs);
    void OnAllGuideOver(MsgArgs _objs);
    void OnDoubleIncomOpen(MsgArgs _objs);
    void OnBoostClick();
    void OnDoubleIncomeClick();
    // Shown: the parent is activated and the button slides to local x 0. Hidden: it slides to hideX,
    // then its parent is deactivated.
    void ShowButton(qs::Button* btnTF, bool isShow);

    float hideX = 180;
    qs::GameObject* ItemGO = nullptr;
    qs::Button* btnBoost = nullptr;
    qs::Button* btnDoubleIncome = nullptr;

private:
    qs::Tween& SlideOf(qs::Button* btnTF) { return btnTF == btnBoost ? boostSlide : doubleIncomeSlide; }
    qs::Tween boostSlide;
    qs::Tween doubleIncomeSlide;
};
