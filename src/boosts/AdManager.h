#pragma once
// The game's only door to the advert service. Rewarded adverts pay for boosts, coin rewards and free
// upgrades; interstitials are paced by an interval gate (none within `interstitialIntervalTime`
// seconds of the last advert). Every step is reported to analytics as a design event, and the
// numbers of adverts watched are kept in the save. While an advert plays, a full-screen placeholder
// covers the screens on the System layer.

#include "engine/core/InlineFunction.h"
#include "engine/scene/GameObject.h"
#include "frame/Singleton.h"

#include <string>

class AdManager : public SingletonMonoBehavior<AdManager> {
    QS_COMPONENT(AdManager)

public:
    static constexpr const char* PLAYER_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr const char* PLAYER_INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr float NOT_LOADED_EVENT_GAP = 5.0f;
    static constexpr float DONE_DELAY = 0.1f;

    bool IsRewardADReady() const;
    void ShowRewardAD(const std::string& placement, qs::Action doneCallBack,
                      qs::Action failedCallBack = nullptr);
    void ShowInterstitialAD();
    // What every advert button does: a rewarded advert for `placement` when one is ready, with
    // `doneCallBack` as its reward; otherwise the "No Ad Ready!" tip, and nothing else.
    static void ShowRewardADOrTip(const std::string& placement, qs::Action doneCallBack);

    float interstitialIntervalTime = 15.0f;
    float curInterTime = 0;
    bool isReadyInterTime = false;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnRewardEarned();
    void OnRewardFailed();
    void CountAndReport(const char* key, const char* kind);
    void ShowPlaceholder(bool show);

    std::string placement;
    qs::Action doneCallBack;
    qs::Action failedCallBack;
    double lastRewardNotLoaded = -1e9;
    double lastInterNotLoaded = -1e9;
    qs::Ref<qs::GameObject> placeholder;
};
