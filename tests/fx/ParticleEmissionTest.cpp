/*
 * Checks how many particles an effect emits, when they are born and when they die, by running
 * frames and comparing counts and ages with values worked out from the settings. Rate, bursts,
 * lifetime, particle cap, stop, clear and seeding are each isolated by settings that keep the
 * others from interfering, such as a lifetime longer than the run. Tests that loop over cases
 * reset the scene and clock first, because the expected counts depend on a clock starting at zero.
 */
#include "FxTest.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace qs::fx_test {
namespace {

class ParticleEmission : public FxTest {};

// One run of the emitter. The expected count is rate times multiplier times seconds, plus the
// burst, which the multiplier does not scale: 10 * 0.5 * 1 + 6 = 11.
struct RateCase {
    const char* name;
    float rate;
    float multiplier;
    int burst; // particles of one burst at 0.2 s, or none
    double seconds;
    float dt;
    int expected;
};

TEST_F(ParticleEmission, RateTimesMultiplierGivesExactCountsAndBurstsKeepTheirs) {
    // Long frames of a third of a second bring the total to 3.33, 6.67 and 10, so 3, 6 and 10
    // particles exist after them. As a float 0.32 is slightly too small, so 100 times it falls
    // just under 32, and the emitter must still give 32.
    const RateCase cases[] = {
        {"ten a second for a second", 10, 1, 0, 1.0, DT, 10},
        {"ten a second for half a second", 10, 1, 0, 0.5, DT, 5},
        {"seven a second for three seconds", 7, 1, 0, 3.0, DT, 21},
        {"one a frame", 60, 1, 0, 1.0, DT, 60},
        {"many a frame", 1000, 1, 0, 1.0, DT, 1000},
        {"slower than the frames", 0.5f, 1, 0, 4.0, DT, 2},
        {"long frames", 10, 1, 0, 1.0, 1.0f / 3.0f, 10},
        {"a frame a hair short as a float", 100, 1, 0, 0.32, 0.32f, 32},
        {"halved", 10, 0.5f, 0, 2.0, DT, 10},
        {"scaled up", 10, 2.5f, 0, 1.0, DT, 25},
        {"multiplier leaves a burst alone", 10, 0.5f, 6, 1.0, DT, 11},
        {"zero multiplier leaves only the burst", 10, 0, 6, 1.0, DT, 6},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::ResetCurrent();
        Time::Reset();
        // Long life and a high cap keep deaths and the limit of 5000 out of the count, and a cycle
        // of 50 s keeps the burst from repeating.
        nlohmann::json fields = {
            {"emissionRate", c.rate}, {"startLifetime", 100}, {"duration", 50}, {"maxParticles", 5000}};
        if (c.burst > 0) fields["bursts"] = {{{"time", 0.2}, {"count", c.burst}}};
        ParticleEffect* fx = Make(fields);
        ASSERT_NE(fx, nullptr);
        fx->SetEmissionRateMultiplier(c.multiplier);
        // The half frame of margin keeps rounding in the summed clock from adding or dropping a
        // frame.
        while (Time::time + c.dt * 0.5 < c.seconds) {
            PlayerLoop::Frame(c.dt);
            // The fraction carried between frames keeps the count within one of the ideal at all times.
            double ideal = c.rate * c.multiplier * Time::time + (Time::time > 0.2 ? c.burst : 0);
            ASSERT_NEAR(fx->ParticleCount(), ideal, 1.0) << "at " << Time::time;
        }
        EXPECT_EQ(fx->ParticleCount(), c.expected);
    }
}

TEST_F(ParticleEmission, MultiplierChangeTakesEffectFromThatFrame) {
    ParticleEffect* fx = Make({{"emissionRate", 20}, {"startLifetime", 100}, {"duration", 50}});
    RunUntil(1.0);
    ASSERT_EQ(fx->ParticleCount(), 20);
    // A multiplier of 0 holds the count at 20 for a second, and that second is not made up later.
    fx->SetEmissionRateMultiplier(0);
    RunUntil(2.0);
    EXPECT_EQ(fx->ParticleCount(), 20);
    // A negative multiplier is stored as 0.
    fx->SetEmissionRateMultiplier(-3);
    EXPECT_EQ(fx->emissionRateMultiplier(), 0.0f);
    // 20 * 3 = 60 a second, and over half a second that adds 30 to the 20 already there.
    fx->SetEmissionRateMultiplier(3);
    RunUntil(2.5);
    EXPECT_EQ(fx->ParticleCount(), 50);
}

TEST_F(ParticleEmission, BurstsFireAtTheirTimesEachCycleWhenLooping) {
    // Particle counts expected at a given time. Particles outlive the run, so the looping count
    // goes 3, 7, then 10 and 14 in the second cycle, while the single cycle stays at 7.
    struct Checkpoint {
        double time;
        int countLooping;
        int countOnce;
    };
    // Bursts of 3 at 0.25 s and 4 at 0.5 s in a cycle of 1 s, given out of order.
    const Checkpoint checkpoints[] = {{0.2, 0, 0}, {0.3, 3, 3},  {0.6, 7, 7},
                                      {1.1, 7, 7}, {1.3, 10, 7}, {1.6, 14, 7}};
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Scene::ResetCurrent();
        Time::Reset();
        nlohmann::json fields = BurstOnly(4, 0.5f);
        // Appended after the burst at 0.5 s although it fires earlier, so the effect cannot rely
        // on list order.
        fields["bursts"].push_back({{"time", 0.25}, {"count", 3}});
        fields["duration"] = 1;
        fields["loop"] = loop;
        ParticleEffect* fx = Make(fields);
        for (const Checkpoint& cp : checkpoints) {
            RunUntil(cp.time);
            EXPECT_EQ(fx->ParticleCount(), loop ? cp.countLooping : cp.countOnce) << "at " << cp.time;
        }
        // Without looping the cycle ends at 1 s and play stops, but the long-lived particles keep
        // the effect alive.
        EXPECT_EQ(fx->IsPlaying(), loop);
        EXPECT_TRUE(fx->IsAlive());
    }
}

TEST_F(ParticleEmission, BurstParticlesAreAsOldAsTheTimeSinceTheirBurst) {
    // Frames of 0.1 s put the burst at 0.25 s halfway through the third frame.
    ParticleEffect* fx = Make(BurstOnly(5, 0.25f));
    // The clock ends at 0.3 s, so the particles must be 0.05 s old, not 0 or a whole frame.
    Frames(3, 0.1f);
    ASSERT_EQ(fx->ParticleCount(), 5);
    for (const Particle& p : fx->Particles())
        EXPECT_NEAR(p.age, Time::time - 0.25, 1e-5);
}

// The dead leave their places to the last particles, which must age once in that step like the rest:
// none skipped, none twice. Bursts 0.1 s apart tell each survivor's birth by its age.
TEST_F(ParticleEmission, ParticlesMovedIntoADeadOnesPlaceAgeOnceInThatStep) {
    const float bursts[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
    nlohmann::json list = nlohmann::json::array();
    for (float t : bursts)
        list.push_back({{"time", t}, {"count", 3}});
    ParticleEffect* fx = Make({{"emissionRate", 0},
                               {"bursts", list},
                               {"startLifetime", 0.25},
                               {"duration", 1},
                               {"loop", false}});
    int deaths = 0, before = 0;
    // With a life of 0.25 s the first burst dies while those of 0.1 s and 0.2 s are still alive,
    // which is what makes survivors change places.
    while (Time::time < 0.8) {
        Frames(1);
        // Counts the net drop between frames, so deaths hidden by births in the same frame are
        // missed and the total is a lower bound.
        deaths += std::max(0, before - fx->ParticleCount());
        for (const Particle& p : fx->Particles()) {
            const double age = p.age;
            // A skipped or doubled step would shift an age by a frame, about 0.0167 s. That is far
            // beyond the tolerance and too little to match a neighbouring burst.
            const bool fromABurst = std::any_of(std::begin(bursts), std::end(bursts), [&](float t) {
                return std::fabs(age - (Time::time - t)) < 1e-4;
            });
            ASSERT_TRUE(fromABurst) << "age " << age << " at " << Time::time;
        }
        before = fx->ParticleCount();
    }
    EXPECT_GE(deaths, 9) << "particles died beside live ones";
}

TEST_F(ParticleEmission, RateParticlesOfALongFrameAreSpreadOverIt) {
    // Twenty a second over a frame of a quarter second: born at 0.05, 0.1, ... 0.25 s.
    ParticleEffect* fx = Make({{"emissionRate", 20}, {"startLifetime", 10}});
    Frames(1, 0.25f);
    ASSERT_EQ(fx->ParticleCount(), 5);
    std::vector<float> ages;
    for (const Particle& p : fx->Particles())
        ages.push_back(p.age);
    // Sorted because the order of the live particles is not part of what is tested. The ages
    // should then be 0, 0.05, 0.1, 0.15 and 0.2.
    std::sort(ages.begin(), ages.end());
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(ages[static_cast<size_t>(i)], 0.05f * static_cast<float>(i), 1e-5) << i;
}

TEST_F(ParticleEmission, ParticlesDieAtTheEndOfTheirLifetime) {
    // Lifetimes are drawn between 0.25 and 0.75 s, so all 50 live at 0.2 s, part of them at 0.5 s
    // and none at 0.8 s.
    ParticleEffect* fx = Make({{"emissionRate", 0},
                               {"bursts", {{{"time", 0}, {"count", 50}}}},
                               {"startLifetime", {0.25, 0.75}},
                               {"duration", 0.1},
                               {"loop", false}});
    RunUntil(0.2);
    EXPECT_EQ(fx->ParticleCount(), 50);
    RunUntil(0.5);
    EXPECT_GT(fx->ParticleCount(), 0);
    EXPECT_LT(fx->ParticleCount(), 50);
    for (const Particle& p : fx->Particles()) {
        EXPECT_GE(p.lifetime, 0.25f);
        EXPECT_LE(p.lifetime, 0.75f);
        // Strictly less: a particle that has reached its lifetime must already be gone.
        EXPECT_LT(p.age, p.lifetime);
    }
    // Emission ended with the 0.1 s cycle, yet the effect counts as alive until its last particle
    // dies.
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
    RunUntil(0.8);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEmission, ConstantLifetimeEndsOnTime) {
    ParticleEffect* fx =
        Make({{"emissionRate", 0}, {"bursts", {{{"time", 0}, {"count", 3}}}}, {"startLifetime", 0.5}});
    // Looks one frame before and one after the lifetime, since rounding may put the death on
    // either side of the exact moment.
    RunUntil(0.5 - DT);
    EXPECT_EQ(fx->ParticleCount(), 3);
    RunUntil(0.5 + DT);
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleEmission, MaxParticlesCapsBurstsAndRateAndFreedSlotsRefill) {
    ParticleEffect* fx = Make({{"maxParticles", 5},
                               {"emissionRate", 100},
                               {"bursts", {{{"time", 0}, {"count", 20}}}},
                               {"startLifetime", 0.5}});
    Frames(1);
    EXPECT_EQ(fx->ParticleCount(), 5);
    bool refilled = false;
    while (Time::time < 2.0) {
        Frames(1);
        ASSERT_LE(fx->ParticleCount(), 5);
        // A particle younger than 0.1 s after the first second was born past 0.9 s, so it took a
        // slot freed by one that had lived its 0.5 s.
        for (const Particle& p : fx->Particles())
            refilled = refilled || (Time::time > 1.0 && p.age < 0.1f);
    }
    EXPECT_TRUE(refilled);
    EXPECT_EQ(fx->Particles().size(), 5u);
}

TEST_F(ParticleEmission, StopEndsEmissionAndKeepsOrClearsTheLiveParticles) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "stop and clear" : "stop");
        Scene::ResetCurrent();
        Time::Reset();
        ParticleEffect* fx = Make({{"emissionRate", 20}, {"startLifetime", 1}});
        RunUntil(0.5);
        ASSERT_EQ(fx->ParticleCount(), 10);
        fx->Stop(clear);
        EXPECT_FALSE(fx->IsPlaying());
        EXPECT_EQ(fx->ParticleCount(), clear ? 0 : 10);
        EXPECT_EQ(fx->IsAlive(), !clear);
        int last = fx->ParticleCount();
        // The youngest particle was born at about 0.5 s and lives 1 s, so a run to 1.6 s sees them
        // all die. The count may only fall on the way.
        while (Time::time < 1.6) {
            Frames(1);
            ASSERT_LE(fx->ParticleCount(), last) << "a stopped effect emitted at " << Time::time;
            last = fx->ParticleCount();
        }
        EXPECT_EQ(fx->ParticleCount(), 0);
        EXPECT_FALSE(fx->IsAlive());
        // A stopped effect can be played again, and half a second at 20 a second gives 10 once
        // more.
        fx->Play();
        Frames(30);
        EXPECT_EQ(fx->ParticleCount(), 10);
    }
}

TEST_F(ParticleEmission, ClearRemovesParticlesAndEmissionGoesOn) {
    ParticleEffect* fx = Make({{"emissionRate", 20}, {"startLifetime", 10}});
    RunUntil(0.5);
    fx->Clear();
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_TRUE(fx->IsPlaying());
    RunUntil(1.0);
    // Ten more come from the half second after Clear, and the ten removed are not replaced.
    EXPECT_EQ(fx->ParticleCount(), 10);
}

TEST_F(ParticleEmission, RepeatsExactlyUnderTheSameSeed) {
    // Returns copies, because the next run resets the scene that holds the effect. Seeding comes
    // before emission, so the random draws start from the same state in runs with equal seeds.
    auto run = [this](uint64_t seed) {
        Scene::ResetCurrent();
        Time::Reset();
        Random::Seed(seed);
        ParticleEffect* fx = Make({{"emissionRate", 50},
                                   {"startLifetime", {0.2, 1.0}},
                                   {"startSpeed", {1, 3}},
                                   {"startSize", {0.1, 0.4}},
                                   {"shape", {{"type", "sphere"}, {"radius", 1}}},
                                   {"gravity", 1}});
        Frames(40);
        return std::vector<Particle>(fx->Particles().begin(), fx->Particles().end());
    };
    // Exact comparison: the same seed must repeat every value to the last bit, not just nearly.
    auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].position != b[i].position || a[i].velocity != b[i].velocity ||
                a[i].lifetime != b[i].lifetime || a[i].size != b[i].size)
                return false;
        return true;
    };
    auto first = run(7);
    // Guards against a comparison of empty or tiny lists, which would prove little.
    ASSERT_GT(first.size(), 10u);
    EXPECT_TRUE(same(first, run(7)));
    EXPECT_FALSE(same(first, run(8)));
}

} // namespace
} // namespace qs::fx_test
