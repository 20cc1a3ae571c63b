/*
 * Backs the routine promise: frame memory from free lists by size, logging of an escaped
 * exception, and the record of what a co_await waits for. Freed frames return to the list they are
 * next handed out from. The lists take no lock, so frames must be created and destroyed on one
 * thread.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"

#include <exception>
#include <new>
#include <vector>

namespace qs::routine_detail {
namespace {

constexpr std::size_t CLASS_SIZE = 64;
constexpr std::size_t CLASS_COUNT = 32; // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[CLASS_COUNT] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + CLASS_SIZE - 1) / CLASS_SIZE;
}

} // namespace

void* AllocateFrame(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls >= CLASS_COUNT) return ::operator new(size);
    if (FreeBlock* b = g_free[cls]) {
        g_free[cls] = b->next;
        return b;
    }
    // Allocates the whole class, so any later frame of that class fits: 100 bytes give class 2, a
    // 128-byte block.
    return ::operator new(cls* CLASS_SIZE);
}

void FreeFrame(void* p, std::size_t size) {
    // The block doesn't store its class, so `size` must match the one given to AllocateFrame.
    std::size_t cls = ClassOf(size);
    if (cls >= CLASS_COUNT) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[cls];
    g_free[cls] = b;
}

void LogUnhandled() {
    try {
        // Rethrows the exception being handled to find its type; with none, the program would
        // terminate.
        throw;
    } catch (const std::exception& e) {
        log::Error("routine failed: {}", e.what());
    } catch (...) {
        log::Error("routine failed");
    }
}

bool BeginWait(WaitState& w, WaitKind kind, float seconds, RoutineHandle target) {
    w.kind = kind;
    w.sinceFrame = Time::frameCount;
    w.target = target;
    switch (kind) {
    case WaitKind::Seconds:
        w.until = Time::time + seconds;
        return false;
    case WaitKind::SecondsRealtime:
        w.until = Time::unscaledTime + seconds;
        return false;
    case WaitKind::Routine:
        // Waiting for a routine that has already ended (or never started) does not wait.
        if (RoutineRunner::IsFinished(target)) {
            // The coroutine runs on without suspending, so no wait stays recorded.
            w.kind = WaitKind::None;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace qs::routine_detail
