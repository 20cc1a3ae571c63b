#pragma once
// Coin bursts on the screens: coins spring out of a point and fly into the gold counter.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "frame/Singleton.h"

#include <string>
#include <string_view>

namespace qs {
class Image;
}

class FxCoinProxy : public qs::Component {
    QS_COMPONENT(FxCoinProxy)

public:
    static constexpr float SPEED = 8;

    void Init(std::string_view iconStr);
    void Spawn(int gain, qs::Vec3 spawnPos, qs::Vec3 targetPos, float radius, float spawnTime,
               float totalTime, int index, float size);
    void Collect();

    qs::Image* imgCoin = nullptr;
    float spawnTime = 0, totalTime = 0;
    qs::Vec3 spawnPos{}, flyPos{}, targetPos{};
    qs::Tween tweener;
    bool isSpawn = false;
    bool canCollect = false;
    float speed = SPEED;
    int gain = 0;
    int index = 0;

protected:
    bool WantsUpdate() const override { return false; }
};

// A sale flies coins from every container on the line, up to three each, so the rules bound the coins
// in flight only by the line's whole capacity (a thousand and more). Past a few hundred a burst reads
// the same, so at most MAX_COINS fly at once: they are made ahead, and a coin beyond them is skipped
// (the newest, so that no coin in flight jumps back to a start).
class GainCoinCtrl : public SingletonMonoBehavior<GainCoinCtrl> {
    QS_COMPONENT(GainCoinCtrl)

public:
    static constexpr int MAX_COINS = 300;

    void ShowFlyEffect(int gain, qs::Vec3 start, qs::Vec3 final, int count, std::string_view iconStr);
    // Makes the coins ahead, with their component and room for their flights' tweens.
    void MakeCoinsAhead();

    int coinsAhead = 0;
    long skippedCoins = 0;

protected:
    bool WantsUpdate() const override { return false; }
};
