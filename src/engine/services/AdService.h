#pragma once
// Stand-in for the advert mediation service: rewarded and interstitial adverts that are "loaded" or
// not, and that play for a set number of real seconds before they report their reward and close.
// The mode says how it behaves: Ready (adverts always loaded), None (never loaded), Fail (loaded, but
// showing one fails at once).

#include "engine/core/InlineFunction.h"

#include <string>
#include <string_view>

namespace qs {

enum class AdMode { Ready, None, Fail };

bool ParseAdMode(std::string_view text, AdMode& out);

struct RewardedCallbacks {
    Action onReward;
    Action onFailed;
    Action onClosed;
};

struct InterstitialCallbacks {
    Action onShown;
    Action onFailed;
    Action onClosed;
};

class AdService {
public:
    static AdService& Instance();

    void SetMode(AdMode m) { mode = m; }
    AdMode Mode() const { return mode; }
    // Real seconds an advert plays before it reports.
    void SetAdSeconds(float seconds) { adSeconds = seconds < 0 ? 0 : seconds; }
    float AdSeconds() const { return adSeconds; }

    bool IsRewardedReady() const { return mode != AdMode::None && !IsShowing(); }
    bool IsInterstitialReady() const { return mode != AdMode::None && !IsShowing(); }

    // Starts an advert; its callbacks run from Step (or at once when it fails to show). Returns false
    // when none could be shown (not loaded, or already showing one).
    bool ShowRewarded(std::string_view placement, RewardedCallbacks callbacks);
    bool ShowInterstitial(InterstitialCallbacks callbacks);

    bool IsShowing() const { return showing != Showing::Nothing; }
    bool IsShowingRewarded() const { return showing == Showing::Rewarded; }
    const std::string& Placement() const { return placement; }
    float SecondsLeft() const { return secondsLeft; }

    // Advances a showing advert by `unscaledDt` real seconds; at its end it reports reward (for a
    // rewarded one) and close. Called once per frame.
    void Step(float unscaledDt);
    void Reset();

private:
    enum class Showing { Nothing, Rewarded, Interstitial };
    AdMode mode = AdMode::Ready;
    float adSeconds = 0;
    Showing showing = Showing::Nothing;
    float secondsLeft = 0;
    std::string placement;
    RewardedCallbacks rewarded;
    InterstitialCallbacks interstitial;
};

} // namespace qs
