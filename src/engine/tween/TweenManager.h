#pragma once
// Owns and steps every tween. Tweens live in a pool of slots in fixed blocks that never move, so a
// setter or completion that starts or kills tweens while the manager steps is safe: a tween started
// during a step waits for the next one, a tween killed during a step is not stepped again, and
// slots are freed only between steps. The pool grows only when more tweens run at once than ever
// before.
//
// When a tween ends inside a frame, the rest of that frame is handed on to the tweens its completion
// starts, so a chain of tweens started from completions keeps its timing instead of losing the tail
// of a frame at each link.
//
// The manager is a frame stepper of the player loop, registered at start-up with order STEP_ORDER.
// Tests drive it with Advance and clear it with Reset.

#include "engine/loop/PlayerLoop.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSlot.h"

#include <array>
#include <memory>
#include <vector>

namespace qs {

namespace tween_detail {
struct Starter;
}

class TweenManager final : public FrameStepper {
public:
    static constexpr int STEP_ORDER = 100;

    static TweenManager& Instance();

    // The ease of tweens that set none, read when a tween starts.
    static inline Ease defaultEase = Ease::OutQuad;

    ~TweenManager() override;

    // Advances every tween by this frame's Time::deltaTime and Time::unscaledDeltaTime.
    void Step() override;
    // Advances every tween by `deltaTime` seconds of game time and `unscaledDeltaTime` of real time.
    void Advance(float deltaTime, float unscaledDeltaTime);
    // Kills every tween without completing it and restores the default ease; the pool keeps its size.
    void Reset();

    // Tweens started and not yet ended or killed.
    size_t ActiveCount() const { return running.size() - deadCount; }
    size_t Capacity() const { return blocks.size() * BLOCK_SIZE; }
    // Makes room for `count` tweens at once (and a sixteenth as many paths).
    void Reserve(size_t count);

private:
    friend class Tween;
    friend struct tween_detail::Starter;

    static constexpr size_t BLOCK_SIZE = 64;
    // Completions that start tweens which complete in the rest of the same frame, and so on, hand the
    // frame on this many times; deeper chains go on in the next frame.
    static constexpr int MAX_HANDOFF_DEPTH = 8;

    using Slot = tween_detail::TweenSlot;
    struct Block {
        std::array<Slot, BLOCK_SIZE> slots;
    };

    TweenManager();

    Slot& At(uint32_t index) { return blocks[index / BLOCK_SIZE]->slots[index % BLOCK_SIZE]; }
    // The slot of a live tween, or null for a stale handle.
    Slot* Find(Tween tween);
    // A fresh slot for a new tween, waiting for the next step.
    Tween Acquire(tween_detail::Kind kind, Slot*& slot);
    tween_detail::PathBuffer* AcquirePath(uint32_t& index);
    void Kill(Tween tween, bool complete);

    // Steps one tween by `share` of the frame; `depth` counts the completions that handed it on.
    void StepIndex(uint32_t index, double share, int depth);
    // Ends the tween, runs its completion and steps what the completion started by `handoff` of the
    // frame.
    void Complete(uint32_t index, double handoff, int depth);
    // Marks the slot dead; its handles read stale from now on.
    void Retire(Slot& s);
    // Frees the slots of dead tweens and drops them from the running list.
    void Compact();

    std::vector<std::unique_ptr<Block>> blocks;
    std::vector<uint32_t> freeSlots;
    // Slots of started tweens in the order they started, dead ones included until the next compaction.
    std::vector<uint32_t> running;
    size_t deadCount = 0;
    std::vector<std::unique_ptr<tween_detail::PathBuffer>> paths;
    std::vector<uint32_t> freePaths;
    bool stepping = false;
    // Getters and setters running outside a step (from a kill with completion); slots are not freed
    // meanwhile, as one of them may be the caller's.
    int accessDepth = 0;
    float frameDelta = 0;
    float frameUnscaledDelta = 0;
};

} // namespace qs
