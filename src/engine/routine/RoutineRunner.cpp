/*
 * Keeps coroutines in reusable numbered slots and decides when each may go on. A coroutine runs
 * only inside ResumeSlot, reached from Start, from the ResumeAll pass and from Finish when it
 * wakes waiters. Code run by a resume may start or stop other routines, so slots and order can
 * change under the caller, and a Slot reference must be taken anew afterwards.
 */
#include "engine/routine/RoutineRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace qs {

using routine_detail::WaitKind;

RoutineRunner& RoutineRunner::Instance() {
    static RoutineRunner runner;
    return runner;
}

RoutineRunner::RoutineRunner() {
    slots.reserve(256);
    freeSlots.reserve(256);
    order.reserve(256);
    finishedScratch.reserve(256);
}

RoutineHandle RoutineRunner::Start(Routine routine) {
    if (routine.IsNull()) {
        log::Error("routine is null");
        return {};
    }
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[slot];
    s.coroutine = routine.Release();
    s.live = true;
    s.running = false;
    // A reused slot may still carry the request of a routine that was stopped while it ran.
    s.stopRequested = false;
    // Made before the first resume: a routine that ends during it raises the generation, and the
    // caller gets a handle that is already not running.
    RoutineHandle handle(slot, s.generation);
    order.push_back(slot);
    ResumeSlot(slot);
    return handle;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    if (handle.IsNull() || handle.slot >= slots.size()) return false;
    const Slot& s = slots[handle.slot];
    return s.live && s.generation == handle.generation;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots[handle.slot];
    if (s.running) {
        s.stopRequested = true;
        return;
    }
    Finish(handle.slot);
}

bool RoutineRunner::IsReady(const routine_detail::WaitState& w) const {
    switch (w.kind) {
    case WaitKind::None:
        return true;
    case WaitKind::Frame:
        return Time::frameCount > w.sinceFrame;
    case WaitKind::Seconds:
        // A wait of 0 seconds begun in frame 10 still lasts until frame 11.
        return Time::frameCount > w.sinceFrame && Time::time >= w.until;
    case WaitKind::SecondsRealtime:
        return Time::frameCount > w.sinceFrame && Time::unscaledTime >= w.until;
    case WaitKind::Routine:
        return !IsRunning(w.target);
    }
    return true;
}

void RoutineRunner::ResumeSlot(uint32_t slot) {
    Slot& s = slots[slot];
    Handle h = s.coroutine;
    h.promise().wait.kind = WaitKind::None;
    s.running = true;
    h.resume();
    // `slots` may have grown while the routine ran.
    Slot& after = slots[slot];
    after.running = false;
    // A Stop made while the routine ran takes effect here, since only a suspended coroutine may be
    // destroyed.
    if (h.done() || after.stopRequested) Finish(slot);
}

void RoutineRunner::Finish(uint32_t slot) {
    Slot& s = slots[slot];
    if (!s.live) return;
    RoutineHandle finished(slot, s.generation);
    Handle h = s.coroutine;
    s.coroutine = nullptr;
    s.live = false;
    // Makes old handles stale: once slot 3 ends at generation 1, handle (3, 1) no longer matches,
    // even when the slot is reused.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    order.erase(std::find(order.begin(), order.end(), slot));
    freeSlots.push_back(slot);
    // Comes after the bookkeeping, so destructors in the frame that call the runner find this
    // routine ended.
    h.destroy();

    // Routines waiting for this one go on now, in the order they were started.
    for (;;) {
        // Each resume may change order, so the search starts over; ResumeSlot has cleared the
        // wait, so it is not found twice.
        uint32_t waiter = UINT32_MAX;
        for (uint32_t o : order) {
            const Slot& w = slots[o];
            if (!w.running && w.coroutine.promise().wait.kind == WaitKind::Routine &&
                w.coroutine.promise().wait.target == finished) {
                waiter = o;
                break;
            }
        }
        if (waiter == UINT32_MAX) break;
        ResumeSlot(waiter);
    }
}

void RoutineRunner::ResumeAll() {
    // Routines started during this pass wait at least until the next one.
    finishedScratch.clear();
    for (uint32_t slot : order) {
        finishedScratch.push_back(slot);
        // Stored beside the slot, hence the step of 2 below, to tell a listed routine from a newer
        // one in its slot.
        finishedScratch.push_back(slots[slot].generation);
    }
    for (size_t i = 0; i < finishedScratch.size(); i += 2) {
        uint32_t slot = finishedScratch[i];
        const Slot& s = slots[slot];
        if (!s.live || s.generation != finishedScratch[i + 1] || s.running) continue;
        if (IsReady(s.coroutine.promise().wait)) ResumeSlot(slot);
    }
}

void RoutineRunner::StopAll() {
    while (!order.empty()) {
        // Read anew each turn, since Finish may wake waiters that start or end routines.
        uint32_t slot = order.back();
        if (slots[slot].running) {
            slots[slot].stopRequested = true;
            break;
        }
        Finish(slot);
    }
}

} // namespace qs
