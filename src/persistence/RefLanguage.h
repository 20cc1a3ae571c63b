#pragma once
// A row of the language table: an English screen text (the key, also its English text) and its
// Simplified Chinese text.

#include "persistence/RefBase.h"

#include <map>
#include <string>

class RefLanguage : public RefBase {
public:
    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const TableRow& value, int _line) override;
    const char* RefTypeName() const override { return "RefLanguage"; }
    static constexpr const char* TYPE_NAME = "RefLanguage";

    static std::map<std::string, RefLanguage>& cacheMap();

    std::string Key;
    std::string CN;
};
