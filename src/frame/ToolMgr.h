#pragma once
// Small shared helpers of the game.

#include "frame/Singleton.h"

#include <functional>

class ToolMgr : public Singleton<ToolMgr> {
public:
    // Runs `action` (if it is set) after `delayTime` seconds of game time, through a routine.
    void DelayCallBack(std::function<void()> action, float delayTime);
};
