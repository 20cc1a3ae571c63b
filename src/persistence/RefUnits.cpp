/*
 * Fills number-unit rows, owns the static map that holds them and looks them up by id.
 */
#include "persistence/RefUnits.h"

#include "engine/core/Log.h"

void RefUnits::LoadByLine(const TableRow& value, int _line) {
    RefBase::LoadByLine(value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

std::map<int, RefUnits>& RefUnits::cacheMap() {
    static std::map<int, RefUnits> map;
    return map;
}

// Uses find, so an unknown id adds no empty row to the map.
const RefUnits* RefUnits::GetRef(int taskId) {
    auto it = cacheMap().find(taskId);
    if (it == cacheMap().end()) {
        qs::log::Error("error RefUnits key:" + std::to_string(taskId));
        return nullptr;
    }
    return &it->second;
}
