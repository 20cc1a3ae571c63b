#pragma once
// A row of the number-unit table: the suffix for one power of 1000 (row 0 for thousands).

#include "persistence/RefBase.h"

#include <map>

class RefUnits : public RefBase {
public:
    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const TableRow& value, int _line) override;
    const char* RefTypeName() const override { return "RefUnits"; }
    static constexpr const char* TYPE_NAME = "RefUnits";

    // The record with that UnitsID; nothing after logging "error RefUnits key:" and the number.
    static const RefUnits* GetRef(int taskId);

    static std::map<int, RefUnits>& cacheMap();

    int UnitsID = 0;
    std::string Part;
};
