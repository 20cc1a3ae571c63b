#include "effects/TimeDelayCtrl.h"

#include "engine/core/Time.h"

#include <algorithm>

void TimeDelayProxy::SetData(float time, qs::Action _action) {
    action = std::move(_action);
    maxTime = time;
    curTime = 0;
}

void TimeDelayProxy::Stop() {
    action = nullptr;
    curTime = 0;
}

void TimeDelayProxy::Update(float deltaTime) {
    if (!action) return;
    curTime += deltaTime;
    if (curTime < maxTime) return;
    // The entry stays busy while its action runs: a delay the action adds takes another entry, which
    // the pass under way reaches and advances. The action is moved out first, so that stopping this
    // entry from inside it does not destroy the running action.
    qs::Action run = std::move(action);
    running = true;
    run();
    running = false;
    action = nullptr;
    curTime = 0;
}

TimeDelayProxy* TimeDelayCtrl::GetDelay() {
    for (TimeDelayProxy* d : delayList)
        if (d->IsIdle()) return d;
    owned.push_back(std::make_unique<TimeDelayProxy>());
    return owned.back().get();
}

TimeDelayProxy* TimeDelayCtrl::AddDelay(float time, qs::Action action) {
    TimeDelayProxy* delay = GetDelay();
    delay->SetData(time, std::move(action));
    auto at = std::find(delayList.begin(), delayList.end(), delay);
    if (at == delayList.end()) at = delayList.insert(at, delay);
    busyEnd = std::max(busyEnd, static_cast<size_t>(at - delayList.begin()) + 1);
    return delay;
}

void TimeDelayCtrl::Reserve(size_t count) {
    owned.reserve(count);
    delayList.reserve(count);
    while (owned.size() < count) {
        owned.push_back(std::make_unique<TimeDelayProxy>());
        delayList.push_back(owned.back().get());
    }
}

void TimeDelayCtrl::StopDelay(TimeDelayProxy* delay) {
    if (delay != nullptr) delay->Stop();
}

void TimeDelayCtrl::Update() {
    // A delay that an action adds moves the bound on, and this pass reaches it.
    for (size_t i = 0; i < busyEnd && i < delayList.size(); ++i)
        delayList[i]->Update(qs::Time::deltaTime);
    busyEnd = std::min(busyEnd, delayList.size());
    while (busyEnd > 0 && delayList[busyEnd - 1]->IsIdle())
        --busyEnd;
}
