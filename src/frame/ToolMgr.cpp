/*
 * Delays a callback by running it as a routine.
 */
#include "frame/ToolMgr.h"

#include "frame/CoDelegator.h"

namespace {
// Taken by value, so the coroutine keeps its own action across the wait.
qs::Routine DelayRoutine(std::function<void()> action, float delayTime) {
    co_await qs::WaitSeconds{delayTime};
    if (action) action();
}
} // namespace

void ToolMgr::DelayCallBack(std::function<void()> action, float delayTime) {
    CoDelegator::StartRoutine(DelayRoutine(std::move(action), delayTime));
}
