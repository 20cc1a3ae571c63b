#pragma once
// Counts the containers that land on ships, and what they paid, from the bus: a landing is the one
// thing that raises the current port's uncollected money and announces it with WorldMoneyChange
// (collecting lowers it to zero). Counts from construction on.

#include "frame/Send.h"
#include "port/WorldMgr.h"

namespace testsupport {

class LandingCounter {
public:
    LandingCounter() : last(WorldMgr::Instance().Money()) {
        Send::RegisterMsg(SendType::WorldMoneyChange, BroadcastCallBack::Of<&LandingCounter::On>(this));
    }
    ~LandingCounter() {
        if (Send::HasInstance())
            Send::UnregisterMsg(SendType::WorldMoneyChange, BroadcastCallBack::Of<&LandingCounter::On>(this));
    }
    LandingCounter(const LandingCounter&) = delete;
    LandingCounter& operator=(const LandingCounter&) = delete;

    int containers = 0;
    double booked = 0;

private:
    void On(MsgArgs) {
        double now = WorldMgr::Instance().Money();
        if (now > last) {
            ++containers;
            booked += now - last;
        }
        last = now;
    }

    double last;
};

} // namespace testsupport
