#pragma once
// The delay timer: runs an action after a number of seconds of game time. Entries are shared and
// reused: the list grows to the largest number of delays pending at once, and idle entries serve the
// next delays, so steady play adds none.

#include "engine/core/InlineFunction.h"
#include "frame/Singleton.h"

#include <memory>
#include <vector>

class TimeDelayProxy {
public:
    void SetData(float time, qs::Action _action);
    void Stop();
    // Advances by the frame's game time; runs the action once its time is up.
    void Update(float deltaTime);
    bool IsIdle() const { return !action && !running; }

    float curTime = 0;
    float maxTime = 0;
    qs::Action action;

private:
    bool running = false;
};

class TimeDelayCtrl : public SingletonMonoBehavior<TimeDelayCtrl> {
    QS_COMPONENT(TimeDelayCtrl)

public:
    TimeDelayProxy* AddDelay(float time, qs::Action action);
    // The first idle entry, or a new one not yet in the list.
    TimeDelayProxy* GetDelay();
    void StopDelay(TimeDelayProxy* delay);
    // Makes idle entries ahead until `count` exist, so that up to that many pending at once add none.
    void Reserve(size_t count);

    std::vector<TimeDelayProxy*> delayList;

protected:
    void Update() override;

private:
    std::vector<std::unique_ptr<TimeDelayProxy>> owned;
    // Every entry of delayList from here on is idle. Delays take the first idle entry, so the busy ones
    // gather at the front, and a frame visits only those.
    size_t busyEnd = 0;
};
