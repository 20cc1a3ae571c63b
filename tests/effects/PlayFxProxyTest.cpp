// Pooled particle effects: placed in the world, back in the pool after their time of game time, and
// the slow clear that fades the emission out first.

#include "effects/PlayFxProxy.h"

#include "assets/ObjectPool.h"
#include "content/TempContentRoot.h"
#include "effects/GameSceneTest.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <memory>

namespace {

using namespace gametest;

// An eighth of a second is exact in binary, so frame times add up without rounding: 3 s is exactly
// 24 frames.
constexpr float DT = 0.125f;

class PlayFxProxyTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        content = std::make_unique<TempContentRoot>();
        content->Write("Prefab/Particle/fx_Puff.json", R"({
            "name": "fx_Puff",
            "components": [{"type": "ParticleEffect", "playOnAwake": true, "loop": true, "duration": 1,
                            "emissionRate": 20, "startLifetime": 0.5, "startSpeed": 0,
                            "shape": {"type": "point"}}]
        })");
        // The pool is initialised before its root is used, and the effect's file is written before
        // any test asks for it.
        pool().Init();
        // The pool root is placed and turned, so that world and local placement differ.
        pool().PoolTrans()->SetPosition({10, 0, 0});
        pool().PoolTrans()->SetEulerAngles({0, 90, 0});
    }
    void TearDown() override {
        content.reset();
        GameSceneTest::TearDown();
    }

    static ObjectPool& pool() { return ObjectPool::Instance(); }
    static PlayFxProxy& fx() { return PlayFxProxy::Instance(); }
    // Being back in the pool takes three things at once: listed as idle under the instance's name,
    // switched off, and parented to the pool root. A name with no entry yet counts as not listed.
    static bool InPool(qs::GameObject* go) {
        auto idle = pool().poolDic.find("fx_Puff(Clone)");
        bool listed = idle != pool().poolDic.end() &&
                      std::any_of(idle->second.begin(), idle->second.end(),
                                  [go](const qs::Ref<qs::GameObject>& r) { return r.Get() == go; });
        return listed && !go->activeSelf() && go->transform().parent() == pool().PoolTrans();
    }
    // Frames of DT until the game clock reaches `seconds`.
    static void PlayUntil(double seconds) {
        // `seconds` is a reading of the game clock, not a length from now. Half a frame of
        // tolerance stops the loop on the frame nearest the target: for 3 it still runs at 2.875
        // and stops at 3. Game time must be running, or the loop would not end.
        while (qs::Time::time + DT * 0.5 < seconds)
            qs::PlayerLoop::Frame(DT);
    }

    std::unique_ptr<TempContentRoot> content;
};

TEST_F(PlayFxProxyTest, EffectPlaysAtTheWorldPlacementGiven) {
    const qs::Vec3 pos{1, 2, 3}, angle{30, 45, 0};
    qs::GameObject* go = fx().PlayFx("fx_Puff", pos, angle, 3);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(go->transform().parent(), pool().PoolTrans());
    EXPECT_TRUE(Near(go->transform().position(), pos));
    qs::Quat expected = qs::FromEuler(angle);
    // Two rotated axes fix the whole rotation, and comparing them avoids the sign of the
    // quaternion, since q and -q are the same turn.
    EXPECT_TRUE(Near(go->transform().rotation() * qs::Vec3::Forward(), expected * qs::Vec3::Forward()));
    EXPECT_TRUE(Near(go->transform().rotation() * qs::Vec3::Up(), expected * qs::Vec3::Up()));
    auto* effect = go->GetComponent<qs::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying()) << "the pool's activation starts it";
}

TEST_F(PlayFxProxyTest, EffectIsBackInThePoolAfterItsTimeAndNotBefore) {
    qs::GameObject* go = fx().PlayFx("fx_Puff", {1, 2, 3}, {}, 3);
    ASSERT_NE(go, nullptr);
    // This stops at 2.875 s, after 23 frames; the 24th frame must bring the effect back.
    PlayUntil(3 - DT);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(InPool(go));
    PlayUntil(3);
    EXPECT_TRUE(InPool(go));

    qs::GameObject* again = fx().PlayFx("fx_Puff", {4, 5, 6}, {}, 1);
    EXPECT_EQ(again, go) << "the pooled effect is reused";
    EXPECT_TRUE(again->activeSelf());
    // The reused effect has to be started again by its activation, just as a new one is.
    EXPECT_TRUE(again->GetComponent<qs::ParticleEffect>()->IsPlaying());
    EXPECT_TRUE(Near(again->transform().position(), {4, 5, 6}));
}

TEST_F(PlayFxProxyTest, PausedGameTimePausesTheCountdown) {
    qs::GameObject* go = fx().PlayFx("fx_Puff", {}, {}, 3);
    ASSERT_NE(go, nullptr);
    Frames(8, DT);
    qs::Time::timeScale = 0;
    Frames(100, DT);
    EXPECT_TRUE(go->activeSelf()) << "12.5 s of real time, 1 s of game time";
    qs::Time::timeScale = 1;
    // The 8 frames before the pause and these 15 make 2.875 s of game time, so the next frame is
    // the one that reaches 3.
    Frames(15, DT);
    EXPECT_TRUE(go->activeSelf());
    Frames(1, DT);
    EXPECT_TRUE(InPool(go));
}

TEST_F(PlayFxProxyTest, MissingEffectGivesNothingAndSchedulesNothing) {
    qs::LogCapture log;
    EXPECT_EQ(fx().PlayFx("fx_Nope", {}, {}, 3), nullptr);
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Particle/fx_Nope"), 1);
    log.Clear();
    EXPECT_EQ(fx().PlayFx_SlowClear("fx_Nope", {}, {}, 1, 1, 1), nullptr);
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Particle/fx_Nope"), 1);
    // A failed load must return before any delay is added, or a later action would run for an
    // effect that does not exist.
    EXPECT_TRUE(TimeDelayCtrl::Instance()->delayList.empty());
}

TEST_F(PlayFxProxyTest, SlowClearFadesTheEmissionOutThenRestoresItAndRecycles) {
    // Full emission lasts until 1 s, the fade until 1.5 s, and the remaining particles have until
    // 2.5 s before the effect goes back.
    const float durTime = 1, slowClearTime = 0.5f, longTime = 1;
    qs::GameObject* go =
        fx().PlayFx_SlowClear("fx_Puff", {1, 2, 3}, {0, 45, 0}, durTime, slowClearTime, longTime);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(Near(go->transform().position(), {1, 2, 3}));
    auto* effect = go->GetComponent<qs::ParticleEffect>();
    // The value differs from 1 and is set after the call, so the restore at the end shows that the
    // effect's own multiplier is read when the fade begins, not at the call and not assumed to be
    // 1.
    effect->SetEmissionRateMultiplier(0.8f);

    PlayUntil(durTime - DT);
    EXPECT_EQ(effect->emissionRateMultiplier(), 0.8f) << "full emission until durTime";
    PlayUntil(durTime + slowClearTime / 2);
    // Only the bounds are checked halfway, at 1.25 s, so the shape of the fade is left open.
    EXPECT_GT(effect->emissionRateMultiplier(), 0.0f);
    EXPECT_LT(effect->emissionRateMultiplier(), 0.8f);
    PlayUntil(durTime + slowClearTime);
    EXPECT_EQ(effect->emissionRateMultiplier(), 0.0f);

    const double end = durTime + slowClearTime + longTime;
    PlayUntil(end - 2 * DT);
    EXPECT_TRUE(go->activeSelf()) << "the live particles are given longTime to finish";
    EXPECT_EQ(effect->emissionRateMultiplier(), 0.0f);
    // The effect is checked as active at 2.25 s and as pooled at 2.625 s, which leaves room for a
    // frame of slip where one stage hands over to the next.
    PlayUntil(end + DT);
    EXPECT_TRUE(InPool(go));
    EXPECT_EQ(effect->emissionRateMultiplier(), 0.8f) << "the pooled effect keeps its emission as it was";
}

TEST_F(PlayFxProxyTest, PlayingAGivenEffectStartsItAndNothingIsNothing) {
    qs::GameObject* go = fx().PlayFx("fx_Puff", {}, {}, 3);
    auto* effect = go->GetComponent<qs::ParticleEffect>();
    // The effect already plays from its activation, so it is stopped first; otherwise the check
    // below would pass without the call doing anything.
    effect->Stop();
    fx().PlayFx(effect);
    EXPECT_TRUE(effect->IsPlaying());
    // The cast picks the overload that takes an effect. There is nothing to compare afterwards:
    // the test is that a null effect passes through without harm.
    fx().PlayFx(static_cast<qs::ParticleEffect*>(nullptr));
}

} // namespace
