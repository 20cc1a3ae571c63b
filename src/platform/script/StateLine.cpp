#include "platform/script/StateLine.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "frame/GameStateMgr.h"
#include "ui/framework/WindowMgr.h"

#include <nlohmann/json.hpp>

std::string BuildStateLine() {
    nlohmann::ordered_json j;
    j["frame"] = qs::Time::frameCount;
    j["time"] = qs::Time::time;
    j["gameState"] = qs::EnumNameOrNumber(GameStateMgr::Instance().curState);
    j["windows"] = WindowMgr::Instance().openList;
    return j.dump();
}
