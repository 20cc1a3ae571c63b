/*
 * Adds up frame time in memory but saves only the finished flag, so a session ending at 170
 * seconds leaves the next one to count from zero.
 */
#include "boosts/InterstitialMgr.h"

#include "boosts/AdManager.h"
#include "engine/core/Time.h"
#include "persistence/LocalSave.h"

void InterstitialMgr::Init() {
    IsOverThreeMin = LocalSave::GetInt(IS_OVER_THREE_MIN, 0, 0, 1) == 1;
}

void InterstitialMgr::m_Update() {
    if (IsOverThreeMin) return;
    timer += qs::Time::deltaTime;
    if (timer >= GRACE_SECONDS) {
        IsOverThreeMin = true;
        LocalSave::SetInt(IS_OVER_THREE_MIN, 1);
    }
}

void InterstitialMgr::ShowInterstitial() {
    if (IsOverThreeMin) AdManager::Instance()->ShowInterstitialAD();
}
