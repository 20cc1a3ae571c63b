#pragma once
// A gate for checks that need not run every frame: it opens every `interval` seconds of game time and
// stays open until its owner has done the check and closed it.

class TimeIntervalProxy {
public:
    TimeIntervalProxy(float interval, bool startCheck) : CanCheck(startCheck), interval(interval) {}

    void Update(float deltaTime) {
        if (CanCheck) return;
        timer += deltaTime;
        if (timer >= interval) {
            CanCheck = true;
            timer = 0;
        }
    }

    bool CanCheck;
    float timer = 0;
    float interval;
};
