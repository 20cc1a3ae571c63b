#include "economy/AcNumMgr.h"

#include "persistence/RefUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string AcNumMgr::FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    bool negative = std::signbit(value);
    // The digits are worked on in fixed buffers: the amounts on screen are formatted every time they
    // change, and a frame allocates nothing. The largest double has 309 digits before the point.
    constexpr int MAX_DECIMALS = 40;
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    // 15 significant digits first; the rounding below works on that decimal text.
    // to_chars gives printf's "%.14e" (both round the exact binary value), at a fraction of its cost.
    char buf[40];
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14).ptr = '\0';
    int pointPos = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    char digits[400];
    int n = 0;
    // Leading zeros of an amount below one, so that the point falls after the first digit.
    for (int z = pointPos; z <= 0; ++z)
        digits[n++] = '0';
    if (pointPos <= 0) pointPos = 1;
    for (const char* p = buf; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    const int cut = pointPos + decimals;
    while (n < cut + 1)
        digits[n++] = '0';
    const bool roundUp = digits[cut] >= '5';
    // The kept digits, with room for a carry out of the first one.
    char kept[402];
    kept[0] = '0';
    std::memcpy(kept + 1, digits, static_cast<size_t>(cut));
    if (roundUp) {
        int i = cut;
        for (; i >= 1 && kept[i] == '9'; --i)
            kept[i] = '0';
        ++kept[i];
    }
    const char* first = kept[0] == '0' ? kept + 1 : kept;
    if (first == kept) ++pointPos;
    const char* point = first + pointPos;
    const char* end = point + decimals;
    // The whole part without leading zeros, or "0".
    const char* whole = first;
    while (whole < point - 1 && *whole == '0')
        ++whole;
    bool zero = whole == point - 1 && *whole == '0';
    for (const char* f = point; zero && f < end; ++f)
        zero = *f == '0';
    // An amount that rounds to nothing is shown as 0, without a sign.
    char out[420];
    int len = 0;
    if (negative && !zero) out[len++] = '-';
    for (const char* w = whole; w < point; ++w)
        out[len++] = *w;
    if (decimals > 0) {
        out[len++] = '.';
        for (const char* f = point; f < end; ++f)
            out[len++] = *f;
    }
    return std::string(out, static_cast<size_t>(len));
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
