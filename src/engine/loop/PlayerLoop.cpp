#include "engine/loop/PlayerLoop.h"

#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace qs {

std::vector<PlayerLoop::Entry>& PlayerLoop::Steppers() {
    static std::vector<Entry> steppers;
    return steppers;
}

void PlayerLoop::Frame(float unscaledDt) {
    // Whichever front end runs the frame, a stall (a dragged window, a breakpoint, a huge fixed delta)
    // never throws the game forward, and a delta that is not a positive number counts as none.
    if (!(unscaledDt > 0)) unscaledDt = 0;
    Time::Advance(std::min(unscaledDt, Time::MAX_DELTA));
    Scene& scene = Scene::Current();
    auto& steppers = Steppers();
    size_t i = 0;
    // Steppers of negative order (input events) run before the components' frame calls.
    for (; i < steppers.size() && steppers[i].order < 0; ++i)
        steppers[i].stepper->Step();
    scene.RunStarts();
    scene.RunUpdates();
    RoutineRunner::Instance().ResumeAll();
    for (; i < steppers.size(); ++i)
        steppers[i].stepper->Step();
    scene.RunLateUpdates();
    scene.ReleaseDestroyed();
}

void PlayerLoop::AddStepper(FrameStepper* stepper, int order) {
    auto& list = Steppers();
    RemoveStepper(stepper);
    auto at = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.order > order; });
    list.insert(at, Entry{stepper, order});
}

void PlayerLoop::RemoveStepper(FrameStepper* stepper) {
    auto& list = Steppers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.stepper == stepper; }),
               list.end());
}

void PlayerLoop::ApplicationQuit() {
    Scene::Current().BroadcastApplicationQuit();
}

void PlayerLoop::ApplicationFocus(bool focus) {
    Scene::Current().BroadcastApplicationFocus(focus);
}

} // namespace qs
