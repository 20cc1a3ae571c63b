/*
 * Passes starts and stops to the engine's single runner, making the scene component first.
 */
#include "frame/CoDelegator.h"

qs::RoutineHandle CoDelegator::StartRoutine(qs::Routine routine) {
    Instance();
    return qs::RoutineRunner::Instance().Start(std::move(routine));
}

void CoDelegator::StopRoutine(qs::RoutineHandle handle) {
    qs::RoutineRunner::Instance().Stop(handle);
}
