#pragma once
// The opening grace period of interstitial adverts: none plays until three minutes of one session's
// play have passed once on the device; from then on the rule never applies again.

#include "frame/Singleton.h"

class InterstitialMgr : public Singleton<InterstitialMgr> {
public:
    static constexpr float GRACE_SECONDS = 180.0f;
    static constexpr const char* IS_OVER_THREE_MIN = "IsOverThreeMin";

    void Init();
    void Clear() {}
    void m_Update();
    // Plays an interstitial (paced by the advert bridge) once the grace period is over.
    void ShowInterstitial();

    bool IsOverThreeMin = false;
    float timer = 0;
};
