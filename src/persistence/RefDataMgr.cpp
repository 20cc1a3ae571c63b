/*
 * Fills the static row maps of RefUnits and RefLanguage, one table after the other, then tells
 * LangMgr.
 */
#include "persistence/RefDataMgr.h"

#include "frame/CoDelegator.h"
#include "persistence/RefLanguage.h"
#include "persistence/RefUnits.h"
#include "template/LangMgr.h"

#include <vector>

qs::Routine RefDataMgr::Init() {
    qs::log::Info("RefDataMgr Init Start!!!");
    std::vector<qs::Routine> tables;
    tables.push_back(Co_LoadGeneric<int, RefUnits>(RefUnits::cacheMap()));
    tables.push_back(Co_LoadGeneric<std::string, RefLanguage>(RefLanguage::cacheMap()));
    for (auto& table : tables) {
        qs::RoutineHandle h = CoDelegator::StartRoutine(std::move(table));
        co_await qs::WaitRoutine{h};
    }
    // Must stay after the loop, which has by then waited for both load routines to finish.
    LangMgr::Instance().OnTableLoaded();
    qs::log::Info("RefDataMgr Init End!!!");
}
