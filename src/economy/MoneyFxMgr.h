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

// A text rises per container that lands and lives SHOW_SECONDS. A crane lands at most one container
// per cycle of its clips (a get, then a put), which at its fastest, under both boosts, takes
// (get + put length) / (its clip speed x 4); a landing follows its put after a flight of 1/(SPEED x m)
// seconds, m the boosts' factor then, so the landings of one text's lifetime come from puts within
// SHOW_SECONDS plus the spread of flight times. The texts of every crane's count are made ahead when a
// crane is built, and a text beyond them (a bound broken) is skipped rather than made in play.
class MoneyFxMgr : public Singleton<MoneyFxMgr> {
public:
    void CreateMoneyFX(qs::Vec3 pos, double value);
    ShowEarnProxy* GetEarnText();
    void RecycleShowText(ShowEarnProxy* item) { earnTextPool.Recycle(item); }

    // The most texts alive at once from one crane whose fastest cycle of clips takes `cycleSeconds`.
    static int CraneTextBound(float cycleSeconds);
    // Makes the texts of the cranes there are now ahead, and the delays that recycle them.
    void MakeTextsAhead();

    BaseComponentPool<ShowEarnProxy> earnTextPool;
    // Texts made ahead (0: none yet, and none is skipped), and those skipped at that many.
    int textsAhead = 0;
    long skippedTexts = 0;
};
