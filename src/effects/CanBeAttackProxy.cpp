/*
 * Tracks hit points and reports changes through callbacks, which may be empty.
 */
#include "effects/CanBeAttackProxy.h"

#include "engine/content/FieldReader.h"

#include <algorithm>
#include <utility>

namespace {

void Run(const CanBeAttackProxy::Action& action) {
    if (action) action();
}

} // namespace

bool CanBeAttackProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("MaxHP", MaxHP, 0).Float("HP", HP, 0);
    return r.Finish();
}

void CanBeAttackProxy::SetData(float maxHp, Action onRefresh, Action onBeAttack, Action onDead) {
    MaxHP = HP = maxHp;
    refresh = std::move(onRefresh);
    beAttacked = std::move(onBeAttack);
    dead = std::move(onDead);
    Run(refresh);
}

void CanBeAttackProxy::GetDamage(float damage) {
    // Further hits at 0 do nothing, so dead runs once until Recover or Revive lifts HP again.
    if (HP <= 0) return;
    HP -= damage;
    if (HP <= 0) {
        // Clamped before the callbacks, so none of them sees a negative HP; a killing hit runs
        // dead, then beAttacked, then refresh.
        HP = 0;
        Run(dead);
    }
    Run(beAttacked);
    Run(refresh);
}

void CanBeAttackProxy::Recover(float value) {
    HP = std::min(HP + value, MaxHP);
    Run(refresh);
}

void CanBeAttackProxy::Revive() {
    HP = MaxHP;
    Run(refresh);
}
