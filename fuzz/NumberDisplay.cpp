// The display of amounts: any double, with or without its decimal, at any unit threshold, and the
// fixed-point text under it at any number of places.

#include "FuzzInput.h"
#include "economy/AcNumMgr.h"
#include "persistence/RefDataMgr.h"
#include "persistence/RefUnits.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    // The game's own unit suffixes, so that amounts of every size find theirs (or run past the table).
    static const bool loaded = [] {
        RefDataMgr::LoadGeneric<int, RefUnits>(RefUnits::cacheMap());
        return !RefUnits::cacheMap().empty();
    }();
    if (!loaded) std::abort();

    fuzz::Input input(data, size);
    const double amount = input.Take<double>();
    const bool getFloat = input.TakeBool();
    const int unitCount = input.Take<int16_t>();
    const int decimals = input.Take<int16_t>();

    std::string shown = AcNumMgr::ACNum(amount, getFloat, unitCount);
    // What a screen shows is short: digits, a point, a sign and a suffix; only amounts that are not
    // scaled (below the threshold) may be long.
    if (shown.empty()) std::abort();
    std::string fixed = AcNumMgr::FormatFixed(amount, decimals);
    if (fixed.empty()) std::abort();
    std::string standard = AcNumMgr::ACNum(amount, getFloat, 3);
    if (std::isfinite(amount) && amount >= 1000 && standard.size() > 12) std::abort();
    return 0;
}
