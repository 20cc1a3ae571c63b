#pragma once
// Floating income texts: "+amount" rises above each container that lands on a ship.

#include "assets/BaseComponentPool.h"
#include "assets/ComponentItem.h"
#include "engine/scene/GameObject.h"
#include "frame/Singleton.h"

namespace qs {
class Text3D;
}

class ShowEarnProxy : public ComponentItem {
public:
    static constexpr float RISE = 3;
    static constexpr float SHOW_SECONDS = 1.5f;

    void SetGO(qs::GameObject* itemGO);
    void SetParent();
    void ShowEarn(qs::Vec3 pos, double value);
    void Show() override;
    void ClearData() override;

    qs::Ref<qs::GameObject> ItemGO;
    qs::Text3D* txtCount = nullptr;
    qs::Vec3 angle{50, 110, 5};
};

class MoneyFxMgr : public Singleton<MoneyFxMgr> {
public:
    void CreateMoneyFX(qs::Vec3 pos, double value);
    ShowEarnProxy* GetEarnText();
    void RecycleShowText(ShowEarnProxy* item) { earnTextPool.Recycle(item); }

    BaseComponentPool<ShowEarnProxy> earnTextPool;
};
