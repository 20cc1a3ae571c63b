#pragma once
// Hit points for whatever content attaches it to: damage down to zero (the object is then dead and
// takes no more damage until it recovers or revives), recovery up to the maximum. The owner's actions
// hear of each change; any of them may be left empty.

#include "engine/scene/Component.h"

#include <functional>

class CanBeAttackProxy : public qs::Component {
    QS_COMPONENT(CanBeAttackProxy)

public:
    using Action = std::function<void()>;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // Full hit points of `maxHp`; `refresh` runs after every change (and now), `beAttack` after each
    // hit, `dead` when a hit takes the last point.
    void SetData(float maxHp, Action refresh, Action beAttack, Action dead);
    void GetDamage(float damage);
    void Recover(float value);
    void Revive();

    float MaxHP = 0;
    float HP = 0;
    Action refresh;
    Action beAttacked;
    Action dead;

protected:
    bool WantsUpdate() const override { return false; }
};
