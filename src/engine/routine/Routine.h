#pragma once
// Routines: C++20 coroutines that do a step of work, then wait for the next frame, for seconds of game
// (or real) time, or for another routine to end, and go on from there. They run on the game thread,
// resumed once per frame by the RoutineRunner:
//
//   qs::Routine Blink(GameObject* go) {
//       for (;;) { go->SetActive(!go->activeSelf()); co_await qs::WaitSeconds{0.5f}; }
//   }
//
// Coroutine frames come from a pool of reused blocks, so starting and ending routines in steady play
// does not reach the heap.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace qs {

struct WaitFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsRealtime {
    float seconds;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

private:
    friend class RoutineRunner;
    RoutineHandle(uint32_t slot, uint32_t generation) : slot(slot), generation(generation) {}
    uint32_t slot = 0;
    uint32_t generation = 0;
};

struct WaitRoutine {
    RoutineHandle routine;
};

namespace routine_detail {
void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size);
void LogUnhandled();

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    int64_t sinceFrame = 0;
    double until = 0;
    RoutineHandle target;
};

// Fills `w` for a wait that begins now; returns true when there is nothing to wait for.
bool BeginWait(WaitState& w, WaitKind kind, float seconds, RoutineHandle target);
} // namespace routine_detail

class Routine {
public:
    struct promise_type {
        routine_detail::WaitState wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { routine_detail::LogUnhandled(); }

        static void* operator new(std::size_t size) { return routine_detail::AllocateFrame(size); }
        static void operator delete(void* p, std::size_t size) { routine_detail::FreeFrame(p, size); }

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitFrame) {
            return {routine_detail::BeginWait(wait, routine_detail::WaitKind::Frame, 0, {})};
        }
        Awaiter await_transform(WaitSeconds w) {
            return {routine_detail::BeginWait(wait, routine_detail::WaitKind::Seconds, w.seconds, {})};
        }
        Awaiter await_transform(WaitSecondsRealtime w) {
            return {
                routine_detail::BeginWait(wait, routine_detail::WaitKind::SecondsRealtime, w.seconds, {})};
        }
        Awaiter await_transform(WaitRoutine w) {
            return {routine_detail::BeginWait(wait, routine_detail::WaitKind::Routine, 0, w.routine)};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool IsNull() const { return !handle; }

private:
    friend class RoutineRunner;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, nullptr); }
    std::coroutine_handle<promise_type> handle;
};

} // namespace qs
