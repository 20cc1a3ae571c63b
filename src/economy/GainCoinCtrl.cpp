#include "economy/GainCoinCtrl.h"

#include "assets/ObjectPool.h"
#include "camera/TransformHelper.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/Util.h"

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
    flyPos = TransformHelper::GetRotPos({spawnPos.x, spawnPos.y + radius, spawnPos.z}, spawnPos,
                                        static_cast<float>(a), false);
    float duration = qs::Distance(spawnPos, flyPos) * 0.5f;
    tweener = qs::TweenPosition(&gameObject(), flyPos, duration).OnComplete([this] {
        canCollect = true;
        Collect();
    });
}

void FxCoinProxy::Collect() {
    if (!canCollect) return;
    canCollect = false;
    tweener.Kill(false);
    float duration = std::min(qs::Distance(transform().position(), targetPos) / speed, 1.0f);
    tweener = qs::TweenPosition(&gameObject(), targetPos, duration).OnComplete([this] {
        tweener = {};
        ObjectPool::Instance().Recycle(&gameObject(), false);
        gameObject().SetActive(false);
    });
}

void GainCoinCtrl::ShowFlyEffect(int gain, qs::Vec3 start, qs::Vec3 final, int count,
                                 std::string_view iconStr) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    qs::Transform* parent = root ? root->Panel(WindowType::System) : nullptr;
    for (int i = 0; i < count; ++i) {
        qs::GameObject* go = ObjectPool::Instance().Get("Particle", "FxFly", parent, false);
        if (go == nullptr) return;
        FxCoinProxy* coin = go->GetOrAddComponent<FxCoinProxy>();
        go->transform().SetParent(parent, qs::WorldStays::Yes);
        coin->Init(iconStr);
        coin->Spawn(gain, start, final, 1, 0, 360.0f / static_cast<float>(count) * static_cast<float>(i), i,
                    1);
    }
}
