#pragma once
// The upgrade bar of the main screen: one button per upgrade, in the order of the upgrade types, each
// child of the panel named after its type.

#include "economy/UpgradeType.h"
#include "engine/tween/Tween.h"
#include "frame/MsgArgs.h"
#include "ui/screens/UpgradeItemView.h"

#include <memory>
#include <vector>

namespace qs {
class GameObject;
class RectTransform;
} // namespace qs

class BottomView {
public:
    static constexpr float SHOW_Y = 80;

    explicit BottomView(qs::GameObject* itemGO);

    void InitUpgradeView();
    void InitMsg();
    void ClearMsg();
    void OnGoldChange(MsgArgs _objs);
    void OnResetBottomData(MsgArgs _objs);
    void OnRefreshBottomView(MsgArgs _objs);
    void OnRefreshUpgradeButton(MsgArgs _objs);
    void RefreshAll();
    void CheckAllButton();
    UpgradeItemView* GetUpgradeItemView(UpgradeType upgradeType) const;
    // Slides the bar in (to y 80 over 0.3 s) or out (to y -80 over 0.25 s).
    void Show(bool isShow);

    qs::GameObject* ItemGO = nullptr;
    std::vector<std::unique_ptr<UpgradeItemView>> upgradeViewList;
    qs::RectTransform* rt = nullptr;
    bool isShow = true;

private:
    qs::Tween showTween;
};
