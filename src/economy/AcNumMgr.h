#pragma once
// The one way amounts are shown: a few digits and the suffix of their power of 1000 (1.5K, 80M),
// printed the same on every device. Suffixes come from the units table.

#include "frame/Singleton.h"

#include <string>

class AcNumMgr : public Singleton<AcNumMgr> {
public:
    // A double holds 15 significant digits; no threshold is of more.
    static constexpr int MAX_UNIT_COUNT = 15;
    static constexpr int MAX_DECIMALS = 20;

    // Amounts below 10^unitCount are shown whole (one decimal with `getFloat`); larger ones are divided
    // by 1000 until they are below it and shown with up to one decimal and the unit suffix. A unit count
    // outside [1, MAX_UNIT_COUNT] counts as the nearer end.
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    // The suffix for 1000 to the power `Units`; empty below 1 or beyond the table.
    static std::string GetUnit(int Units);
    // `value` rounded to `decimals` places (halves away from zero, after 15 significant digits),
    // with '.' as the decimal point and no group separators. `decimals` outside [0, MAX_DECIMALS]
    // counts as the nearer end.
    static std::string FormatFixed(double value, int decimals);
};
