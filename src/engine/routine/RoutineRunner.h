#pragma once
// Runs every routine of the program. Start runs a routine up to its first wait; ResumeAll, once per
// frame, resumes each routine whose wait is over, in the order the routines were started. When a
// routine ends, the routines waiting for it go on at once.

#include "engine/routine/Routine.h"

#include <vector>

namespace qs {

class RoutineRunner {
public:
    static RoutineRunner& Instance();

    // A null routine is refused with the error "routine is null" and gives a null handle.
    RoutineHandle Start(Routine routine);
    // Ends a routine where it waits; it is not resumed again. Ending an ended routine does nothing.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void ResumeAll();
    size_t RunningCount() const { return order.size(); }
    // Ends every routine (tests, and the end of the program).
    void StopAll();

    // The wait state of the routine being resumed now; used by the awaiters.
    static bool IsFinished(RoutineHandle handle) { return !Instance().IsRunning(handle); }

private:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Slot {
        Handle coroutine;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };

    RoutineRunner();
    // Resumes the routine in `slot` and finishes it if it ended; then wakes its waiters.
    void ResumeSlot(uint32_t slot);
    void Finish(uint32_t slot);
    bool IsReady(const routine_detail::WaitState& w) const;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order;
    std::vector<uint32_t> finishedScratch;
};

} // namespace qs
