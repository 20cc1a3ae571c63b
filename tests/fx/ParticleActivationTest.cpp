/*
 * Checks when an effect plays, pauses, restarts and leaves the stepper as its object or component
 * is switched on, off or destroyed. Counts follow from rate times elapsed time, and snapshots
 * taken before and after an idle stretch show whether anything moved.
 */
#include "FxTest.h"
#include "engine/fx/ParticleStepper.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <vector>

namespace qs::fx_test {
namespace {

class ParticleActivation : public FxTest {};

TEST_F(ParticleActivation, PlaysWhenItsObjectBecomesActiveOnlyIfPlayOnAwake) {
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake ? "plays on awake" : "waits for Play");
        Scene::ResetCurrent();
        Time::Reset();
        ParticleEffect* fx = Make({{"emissionRate", 20}, {"playOnAwake", playOnAwake}}, /*active=*/false);
        Frames(10);
        EXPECT_FALSE(fx->IsPlaying());
        EXPECT_EQ(fx->ParticleCount(), 0);
        fx->gameObject().SetActive(true);
        EXPECT_EQ(fx->IsPlaying(), playOnAwake);
        Frames(30);
        // Thirty frames of 1/60 s make 0.5 s, and 20 a second gives 10. The frames run while
        // inactive add nothing.
        EXPECT_EQ(fx->ParticleCount(), playOnAwake ? 10 : 0);
        fx->Play();
        EXPECT_TRUE(fx->IsPlaying());
    }
}

TEST_F(ParticleActivation, BecomingActiveAgainStartsAfresh) {
    nlohmann::json fields = BurstOnly(3);
    fields["duration"] = 0.5;
    fields["loop"] = false;
    ParticleEffect* fx = Make(fields);
    RunUntil(1.0);
    ASSERT_EQ(fx->ParticleCount(), 3);
    // The 0.5 s cycle is over, yet its particles live 100 s, so the effect has stopped playing
    // with 3 still alive.
    ASSERT_FALSE(fx->IsPlaying());
    fx->gameObject().SetActive(false);
    fx->gameObject().SetActive(true);
    EXPECT_TRUE(fx->IsPlaying());
    // Reactivation clears the old particles at once, and the burst at time 0 fires only in the
    // next step.
    EXPECT_EQ(fx->ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(fx->ParticleCount(), 3);
}

// Holds copies, so the state can be compared after the effect itself has gone on.
struct Snapshot {
    std::vector<Particle> particles;
    float cycleTime;
};

Snapshot Take(const ParticleEffect& fx) {
    return {{fx.Particles().begin(), fx.Particles().end()}, fx.cycleTime()};
}

// Compares floats exactly on purpose: an idle effect must not be touched at all, so no tolerance
// applies.
bool SameState(const Snapshot& a, const Snapshot& b) {
    if (a.cycleTime != b.cycleTime || a.particles.size() != b.particles.size()) return false;
    for (size_t i = 0; i < a.particles.size(); ++i)
        if (a.particles[i].age != b.particles[i].age ||
            a.particles[i].simPosition != b.particles[i].simPosition)
            return false;
    return true;
}

TEST_F(ParticleActivation, StandsStillWhileInactiveOrDisabled) {
    struct Way {
        const char* name;
        std::function<void(ParticleEffect&, bool on)> set;
    };
    const Way ways[] = {
        {"object inactive", [](ParticleEffect& fx, bool on) { fx.gameObject().SetActive(on); }},
        {"parent inactive",
         [](ParticleEffect& fx, bool on) { fx.transform().parent()->gameObject().SetActive(on); }},
        {"component disabled", [](ParticleEffect& fx, bool on) { fx.SetEnabled(on); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Scene::ResetCurrent();
        Time::Reset();
        GameObject* parent = GameObject::Create("Parent");
        // Not on awake, so that coming back resumes rather than restarts.
        ParticleEffect* fx = Make({{"emissionRate", 20}, {"startLifetime", 10}, {"playOnAwake", false}}, true,
                                  &parent->transform());
        fx->Play();
        RunUntil(0.5);
        Snapshot before = Take(*fx);
        ASSERT_EQ(before.particles.size(), 10u);
        way.set(*fx, false);
        Frames(60);
        EXPECT_TRUE(SameState(before, Take(*fx)));
        EXPECT_TRUE(fx->IsPlaying());
        way.set(*fx, true);
        Frames(1);
        // One frame is added after 60 idle ones, so the missed time is not made up.
        EXPECT_NEAR(fx->cycleTime(), before.cycleTime + DT, 1e-5);
        EXPECT_NEAR(fx->Particles()[0].age, before.particles[0].age + DT, 1e-5);
    }
}

TEST_F(ParticleActivation, DestroyedEffectsLeaveTheStepper) {
    // Counts are taken relative to this, so effects already held by the stepper do not matter.
    size_t base = ParticleStepper::Instance().EffectCount();
    ParticleEffect* a = Make({{"emissionRate", 5}});
    ParticleEffect* b = Make({{"emissionRate", 5}});
    EXPECT_EQ(ParticleStepper::Instance().EffectCount(), base + 2);
    GameObject::Destroy(&a->gameObject());
    EXPECT_EQ(ParticleStepper::Instance().EffectCount(), base + 1);
    Frames(30);
    // 5 a second over 0.5 s is 2.5, and the unfinished half is not emitted.
    EXPECT_EQ(b->ParticleCount(), 2);
}

} // namespace
} // namespace qs::fx_test
