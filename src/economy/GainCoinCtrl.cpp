/*
 * Flies a burst of pooled coins from one point to another. ShowFlyEffect takes idle coins, and
 * each then moves by itself: Spawn tweens it outwards in a random direction, and the end of that
 * tween calls Collect, which tweens it to the target and recycles it. MakeCoinsAhead stocks the
 * pool first, because a burst uses only coins that are already idle.
 */
#include "economy/GainCoinCtrl.h"

#include "assets/ObjectPool.h"
#include "camera/TransformHelper.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/Util.h"

namespace {
constexpr std::string_view IDLE_KEY = "FxFly(Clone)";
} // namespace

void FxCoinProxy::Init(std::string_view iconStr) {
    imgCoin = Util::GetChildControl<qs::Image>(&gameObject(), "imgIcon");
    if (imgCoin != nullptr && imgCoin->spriteName != iconStr) Util::SetSprite(imgCoin, iconStr, "UI", false);
    isSpawn = false;
    canCollect = false;
    gameObject().SetActive(true);
}

void FxCoinProxy::Spawn(int _gain, qs::Vec3 _spawnPos, qs::Vec3 _targetPos, float radius, float _spawnTime,
                        float _totalTime, int _index, float size) {
    gain = _gain;
    spawnPos = _spawnPos;
    targetPos = _targetPos;
    spawnTime = _spawnTime;
    totalTime = _totalTime;
    index = _index;
    transform().SetPosition(spawnPos);
    transform().SetLocalScale({size, size, size});
    int a = qs::Random::Range(0, 361);
    // Starts from the point `radius` above the spawn position and turns it about z, so the coins
    // scatter on a circle in the xy plane.
    flyPos = TransformHelper::GetRotPos({spawnPos.x, spawnPos.y + radius, spawnPos.z}, spawnPos,
                                        static_cast<float>(a), false);
    // Time grows with distance: a radius of 1 takes 0.5.
    float duration = qs::Distance(spawnPos, flyPos) * 0.5f;
    tweener = qs::TweenPosition(&gameObject(), flyPos, duration).OnComplete([this] {
        canCollect = true;
        Collect();
    });
}

void FxCoinProxy::Collect() {
    if (!canCollect) return;
    // Cleared at once, so another call during the flight does not restart it.
    canCollect = false;
    tweener.Kill(false);
    // The cap of 1 makes coins with a distant target fly faster than `speed`.
    float duration = std::min(qs::Distance(transform().position(), targetPos) / speed, 1.0f);
    tweener = qs::TweenPosition(&gameObject(), targetPos, duration).OnComplete([this] {
        tweener = {};
        ObjectPool::Instance().Recycle(&gameObject(), false);
        gameObject().SetActive(false);
    });
}

void GainCoinCtrl::MakeCoinsAhead() {
    if (coinsAhead >= MAX_COINS) return;
    ObjectPool& pool = ObjectPool::Instance();
    pool.Reserve("Particle", "FxFly", pool.PoolTrans(), MAX_COINS);
    auto idle = pool.poolDic.find(std::string_view(IDLE_KEY));
    // Leaves coinsAhead unchanged, so the next burst tries again.
    if (idle == pool.poolDic.end()) return;
    idle->second.reserve(MAX_COINS);
    // Adds the component now, so that a burst finds it already on the coins.
    for (const auto& ref : idle->second)
        if (qs::GameObject* go = ref.Get()) go->GetOrAddComponent<FxCoinProxy>();
    qs::TweenManager& tweens = qs::TweenManager::Instance();
    tweens.Reserve(tweens.Capacity() + MAX_COINS);
    coinsAhead = MAX_COINS;
}

void GainCoinCtrl::ShowFlyEffect(int gain, qs::Vec3 start, qs::Vec3 final, int count,
                                 std::string_view iconStr) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    qs::Transform* parent = root ? root->Panel(WindowType::System) : nullptr;
    MakeCoinsAhead();
    ObjectPool& pool = ObjectPool::Instance();
    // Looked up after MakeCoinsAhead, which may be what creates the entry.
    const auto idle = pool.poolDic.find(std::string_view(IDLE_KEY));
    for (int i = 0; i < count; ++i) {
        if (idle == pool.poolDic.end() || idle->second.empty()) {
            // If the coins run out at i = 7 of 10, the remaining 3 are counted as skipped and the
            // burst ends.
            skippedCoins += count - i;
            return;
        }
        qs::GameObject* go = ObjectPool::Instance().Get("Particle", "FxFly", parent, false);
        if (go == nullptr) return;
        FxCoinProxy* coin = go->GetOrAddComponent<FxCoinProxy>();
        go->transform().SetParent(parent, qs::WorldStays::Yes);
        coin->Init(iconStr);
        coin->Spawn(gain, start, final, 1, 0, 360.0f / static_cast<float>(count) * static_cast<float>(i), i,
                    1);
    }
}
