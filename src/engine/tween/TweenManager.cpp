#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace qs {

using tween_detail::Phase;

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

namespace {
constexpr size_t INITIAL_TWEENS = 256;

// Made before main, so the manager is never added to the player loop while the loop walks its
// steppers (as it would be if the first tween of the program started from inside another stepper).
[[maybe_unused]] TweenManager& g_startUp = TweenManager::Instance();
} // namespace

TweenManager::TweenManager() {
    Reserve(INITIAL_TWEENS);
    PlayerLoop::AddStepper(this, STEP_ORDER);
}

TweenManager::~TweenManager() {
    PlayerLoop::RemoveStepper(this);
}

void TweenManager::Reserve(size_t count) {
    while (Capacity() < count) {
        auto first = static_cast<uint32_t>(Capacity());
        blocks.push_back(std::make_unique<Block>());
        running.reserve(Capacity());
        freeSlots.reserve(Capacity());
        // Pushed in reverse so that the lowest free slot is taken first.
        for (uint32_t i = BLOCK_SIZE; i-- > 0;)
            freeSlots.push_back(first + i);
    }
    size_t pathCount = std::max<size_t>(count / 16, 1);
    freePaths.reserve(pathCount);
    paths.reserve(pathCount);
}

void TweenManager::Step() {
    Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    if (stepping || accessDepth > 0) {
        log::Error("tweens are stepping already; the nested step is skipped");
        return;
    }
    stepping = true;
    frameDelta = deltaTime;
    frameUnscaledDelta = unscaledDeltaTime;
    // Tweens started during the pass are appended beyond `count` and wait for the next step.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i)
        StepIndex(running[i], 1.0, 0);
    stepping = false;
    Compact();
}

void TweenManager::StepIndex(uint32_t index, double share, int depth) {
    Slot& s = At(index);
    if (s.phase != Phase::Delay && s.phase != Phase::Running) return;
    if (tween_detail::OwnerGone(s)) {
        Retire(s);
        return;
    }
    if (s.paused) return;
    double frame = s.clock == TweenClock::Unscaled ? frameUnscaledDelta : frameDelta;
    double dt = frame * share * s.timeScale;
    double left = 0;
    if (tween_detail::Step(s, dt, left)) return;
    // Its own setter or getter may have killed it.
    if (s.phase == Phase::Dead) return;
    double leftShare = dt > 0 ? share * std::clamp(left / dt, 0.0, 1.0) : share;
    Complete(index, leftShare, depth);
}

void TweenManager::Complete(uint32_t index, double handoff, int depth) {
    Slot& s = At(index);
    // Moved out first: the completion may start tweens, and the slot is no longer this tween's.
    Action done = std::move(s.onComplete);
    Retire(s);
    if (!done) return;
    const size_t firstStarted = running.size();
    done();
    if (handoff <= 0 || depth >= MAX_HANDOFF_DEPTH) return;
    const size_t endStarted = running.size();
    for (size_t i = firstStarted; i < endStarted; ++i)
        StepIndex(running[i], handoff, depth + 1);
}

void TweenManager::Retire(Slot& s) {
    s.phase = Phase::Dead;
    if (++s.generation == 0) s.generation = 1;
    s.onComplete = nullptr;
    s.owner.Reset();
    s.curve.reset();
    if (s.path != nullptr) {
        freePaths.push_back(s.pathIndex);
        s.path = nullptr;
    }
    ++deadCount;
    // The getter and setter stay until the slot is freed: this may run inside the setter itself.
}

void TweenManager::Compact() {
    if (deadCount == 0) return;
    size_t kept = 0;
    for (uint32_t index : running) {
        Slot& s = At(index);
        if (s.phase == Phase::Dead) {
            s.phase = Phase::Free;
            s.access = std::monostate{};
            freeSlots.push_back(index);
        } else {
            running[kept++] = index;
        }
    }
    running.resize(kept);
    deadCount = 0;
}

void TweenManager::Reset() {
    if (stepping || accessDepth > 0) {
        log::Error("tweens cannot be reset while they step");
        return;
    }
    for (uint32_t index : running) {
        Slot& s = At(index);
        if (s.phase == Phase::Delay || s.phase == Phase::Running) Retire(s);
    }
    Compact();
    defaultEase = Ease::OutQuad;
}

TweenManager::Slot* TweenManager::Find(Tween tween) {
    if (tween.IsNull() || tween.slot >= Capacity()) return nullptr;
    Slot& s = At(tween.slot);
    if (s.generation != tween.generation) return nullptr;
    if (s.phase != Phase::Delay && s.phase != Phase::Running) return nullptr;
    return &s;
}

Tween TweenManager::Acquire(tween_detail::Kind kind, Slot*& slot) {
    // Dead slots are freed only between steps, as the step in progress walks the running list.
    if (freeSlots.empty() && deadCount > 0 && !stepping && accessDepth == 0) Compact();
    if (freeSlots.empty()) Reserve(Capacity() + BLOCK_SIZE);
    uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    running.push_back(index);
    Slot& s = At(index);
    s.phase = Phase::Delay;
    s.kind = kind;
    s.clock = TweenClock::Scaled;
    s.paused = false;
    s.finishing = false;
    s.hasOwner = false;
    s.ease = defaultEase;
    s.duration = 0;
    s.timeScale = 1;
    s.delayLeft = 0;
    s.elapsed = 0;
    s.from = s.to = {};
    s.access = std::monostate{};
    slot = &s;
    return Tween(index, s.generation);
}

tween_detail::PathBuffer* TweenManager::AcquirePath(uint32_t& index) {
    if (freePaths.empty()) {
        freePaths.push_back(static_cast<uint32_t>(paths.size()));
        paths.push_back(std::make_unique<tween_detail::PathBuffer>());
        // Room for every buffer in the free list, so retiring a path tween never allocates.
        freePaths.reserve(paths.capacity());
    }
    index = freePaths.back();
    freePaths.pop_back();
    return paths[index].get();
}

void TweenManager::Kill(Tween tween, bool complete) {
    Slot* s = Find(tween);
    if (s == nullptr || (complete && s->finishing)) return;
    if (!complete || tween_detail::OwnerGone(*s)) {
        Retire(*s);
        return;
    }
    s->finishing = true;
    ++accessDepth;
    if (s->phase == Phase::Delay) tween_detail::Begin(*s);
    // The getter may have killed the tween.
    if (s->phase != Phase::Dead) tween_detail::SetEnd(*s);
    --accessDepth;
    if (s->phase == Phase::Dead) return;
    Complete(tween.slot, 0, 0);
}

} // namespace qs
