#pragma once
// One button of the upgrade bar: the price (or "Max"), a face tinted by whether the upgrade can be
// bought now, and a small advert button that offers the same upgrade for a rewarded advert when the
// player cannot afford it but the price is modest next to the port's income.
//
// The upgrade records are made anew on a change of world; the view keeps the type it shows and asks
// the manager for the current record, so it never reads one of the world left behind. Its click
// handlers live as long as the buttons: the main window and its panels are never destroyed in play.

#include "economy/UpgradeType.h"
#include "engine/core/Math.h"

namespace qs {
class Button;
class GameObject;
class Image;
class Text;
} // namespace qs

class ClickEffectProxy;
class UpgradeInfo;

class UpgradeItemView {
public:
    static constexpr const char* UNLOCK = "#F35FF2";
    static constexpr const char* LOCK = "#A6A6A6";
    static constexpr const char* AD_PLACEMENT = "AD_Upgrade";
    // The advert is offered for prices up to this many seconds of the port's income.
    static constexpr double AD_INCOME_SECONDS = 150;

    explicit UpgradeItemView(qs::GameObject* itemGO);
    UpgradeItemView(const UpgradeItemView&) = delete;
    UpgradeItemView& operator=(const UpgradeItemView&) = delete;

    void SetData(UpgradeInfo* info);
    // The record shown, or nothing before SetData (or when the item's name is no upgrade).
    UpgradeInfo* info() const;
    void Refresh();
    void CheckButton();
    void OnClick();
    void OnADClick();
    void Upgrade();
    qs::Vec3 GetPos() const;
    bool AdOffered() const { return adOffered; }

    qs::GameObject* ItemGO = nullptr;
    qs::Text* txtGold = nullptr;
    qs::Image* imgButton = nullptr;
    qs::Button* btnAD = nullptr;
    qs::Button* btnClick = nullptr;
    ClickEffectProxy* clickEffect = nullptr;

private:
    bool hasType = false;
    UpgradeType upgradeType = UpgradeType::AddCrane;
    bool adOffered = false;
};
