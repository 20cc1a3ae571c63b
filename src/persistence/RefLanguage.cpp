/*
 * Copies a language row's two text columns into its fields and owns the static map of rows.
 */
#include "persistence/RefLanguage.h"

void RefLanguage::LoadByLine(const TableRow& value, int _line) {
    RefBase::LoadByLine(value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
}

std::map<std::string, RefLanguage>& RefLanguage::cacheMap() {
    static std::map<std::string, RefLanguage> map;
    return map;
}
