#pragma once
// The rating prompt's gate: it opens at most once per installation, and "IsShowed" remembers that it
// did, from the moment it opens.

#include "frame/Singleton.h"

class RateMgr : public Singleton<RateMgr> {
public:
    static constexpr const char* IS_SHOWED = "IsShowed";

    void Init() {}
    void Clear() {}
    void ShowRateWindow();
    // Asks the platform for the store's rating dialog.
    void ShowRate();

    bool isShowRate = false;
};
