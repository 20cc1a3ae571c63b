#pragma once
// The routine runner as the game sees it: a scene singleton on the start-up object through which
// every routine that spans frames is started and stopped.

#include "engine/routine/RoutineRunner.h"
#include "frame/Singleton.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
    QS_COMPONENT(CoDelegator)

public:
    // Runs `routine` up to its first wait; the handle can be waited on (qs::WaitRoutine) or stopped.
    static qs::RoutineHandle StartRoutine(qs::Routine routine);
    // Stops a routine; stopping one that has finished does nothing.
    static void StopRoutine(qs::RoutineHandle handle);

protected:
    bool WantsUpdate() const override { return false; }
};
