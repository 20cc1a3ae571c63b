#include "economy/AcNumMgr.h"

#include "persistence/RefUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string AcNumMgr::FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    bool negative = std::signbit(value);
    // 15 significant digits first; the rounding below works on that decimal text.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    for (const char* p = buf; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int pointPos = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    if (pointPos <= 0) {
        digits.insert(0, static_cast<size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    size_t cut = static_cast<size_t>(pointPos + decimals);
    if (digits.size() < cut + 1) digits.append(cut + 1 - digits.size(), '0');
    bool roundUp = digits[cut] >= '5';
    std::string kept = digits.substr(0, cut);
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            kept.insert(0, 1, '1');
            ++pointPos;
        }
    }
    std::string whole = kept.substr(0, static_cast<size_t>(pointPos));
    size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
    std::string fraction = kept.substr(static_cast<size_t>(pointPos));
    bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    // An amount that rounds to nothing is shown as 0, without a sign.
    std::string out = negative && !zero ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + fraction;
    return out;
}

std::string AcNumMgr::GetUnit(int Units) {
    if (Units < 1 || Units >= static_cast<int>(RefUnits::cacheMap().size())) return "";
    const RefUnits* row = RefUnits::GetRef(Units - 1);
    return row ? row->Part : "";
}

std::string AcNumMgr::ACNum(double num, bool getFloat, int unitCount) {
    // Below 1 the limit could reach 0, and no amount would ever be scaled below it.
    double limit = std::pow(10.0, std::clamp(unitCount, 1, MAX_UNIT_COUNT));
    // Amounts below the limit, negative ones, and values that are not finite numbers are not scaled.
    if (!(num >= limit) || std::isinf(num)) return FormatFixed(num, getFloat ? 1 : 0);
    int u = 0;
    do {
        num /= 1000.0;
        ++u;
    } while (num >= limit);
    int decimals = 1;
    if (num >= 100) {
        double whole = std::trunc(num);
        double digit = std::trunc((num - whole) * 10);
        decimals = digit > 0 ? 1 : 0;
    }
    std::string text = FormatFixed(num, decimals);
    if (decimals != 0) {
        // Trailing zeros go, and the point with them; the first character always stays.
        for (size_t i = text.size() - 1; i >= 1; --i) {
            char c = text[i];
            if (c == '0') {
                text.erase(i);
                continue;
            }
            if (c < '0' || c > '9') text.erase(i);
            break;
        }
    }
    return text + GetUnit(u);
}
