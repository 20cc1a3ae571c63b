// Particle effects: one frame of 20 effects holding 200 live particles each, in either simulation
// space, with births and deaths going on as in play.

#include "AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleStepper.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int EFFECTS = 20;
constexpr int PARTICLES = 200;

// Deaths set the pace of births: 200 particles living 1 second on average lose about 3.3 a frame,
// while the emitter offers 400 / 60, about 6.7, so each gap is soon filled.
qs::ParticleSettings BusySettings(qs::SimulationSpace space) {
    qs::ParticleSettings s;
    s.maxParticles = PARTICLES;
    // Twice what the store holds, so it stays full and every frame replaces the particles that died.
    s.emissionRate = 2.0f * PARTICLES;
    s.startLifetime = {0.8f, 1.2f};
    s.startSpeed = {1, 3};
    s.startSize = {0.1f, 0.3f};
    s.shape.type = qs::EmitterShapeType::Cone;
    s.gravity = 0.5f;
    s.space = space;
    // Cleared first, so that only the keys added here shape the curve: size grows from 0.2 to 1 at
    // 0.3 of the life, then shrinks to 0.
    s.sizeOverLife.Clear();
    s.sizeOverLife.Add(0, 0.2f);
    s.sizeOverLife.Add(0.3f, 1);
    s.sizeOverLife.Add(1, 0);
    s.colorOverLife.Clear();
    s.colorOverLife.Add(0, {1, 0.9f, 0.5f, 1});
    s.colorOverLife.Add(1, {0.4f, 0.4f, 0.4f, 0});
    return s;
}

void BM_FxFrame(benchmark::State& state) {
    qs::Scene::ResetCurrent();
    qs::Time::Reset();
    // A fixed seed gives each run the same random sequence, so timings can be compared.
    qs::Random::Seed(42);
    auto space = state.range(0) == 0 ? qs::SimulationSpace::Local : qs::SimulationSpace::World;
    qs::ParticleSettings settings = BusySettings(space);
    for (int i = 0; i < EFFECTS; ++i) {
        qs::GameObject* go = qs::GameObject::Create("Effect" + std::to_string(i));
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        go->AddComponent<qs::ParticleEffect>()->Configure(settings);
    }
    // Set once: Step takes no time argument and the clock is not advanced again, so every step is
    // measured at the same 1/60 s.
    qs::Time::Advance(1.0f / 60.0f);
    qs::ParticleStepper& stepper = qs::ParticleStepper::Instance();
    // 120 steps make 2 seconds, longer than the longest life of 1.2, so the first particles have
    // died and been replaced before the count begins.
    for (int i = 0; i < 120; ++i)
        stepper.Step();

    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        stepper.Step();
    uint64_t after = bench::AllocationCount();

    // Counted after the last allocation reading and before the reset destroys the effects; full
    // stores give 20 * 200 = 4000.
    int live = 0;
    for (const auto& root : qs::Scene::Current().Roots())
        if (auto* fx = root->GetComponent<qs::ParticleEffect>()) live += fx->ParticleCount();
    state.counters["allocs/op"] =
        benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = live;
    state.SetItemsProcessed(state.iterations() * live);
    qs::Scene::ResetCurrent();
}
// 0 runs the local space and 1 the world space.
BENCHMARK(BM_FxFrame)->ArgName("world")->Arg(0)->Arg(1);

} // namespace
