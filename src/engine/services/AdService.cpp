/*
 * Plays one advert at a time as a countdown. A show call stores the callbacks and sets the time
 * left; Step runs it down and then reports the end. State is settled before a callback runs, so a
 * callback can call back into the service.
 */
#include "engine/services/AdService.h"

namespace qs {

// Leaves `out` untouched when the text is not a known mode.
bool ParseAdMode(std::string_view text, AdMode& out) {
    if (text == "ready")
        out = AdMode::Ready;
    else if (text == "none")
        out = AdMode::None;
    else if (text == "fail")
        out = AdMode::Fail;
    else
        return false;
    return true;
}

AdService& AdService::Instance() {
    static AdService service;
    return service;
}

bool AdService::ShowRewarded(std::string_view where, RewardedCallbacks callbacks) {
    if (mode == AdMode::None || IsShowing()) return false;
    if (mode == AdMode::Fail) {
        if (callbacks.onFailed) callbacks.onFailed();
        return false;
    }
    placement = std::string(where);
    rewarded = std::move(callbacks);
    showing = Showing::Rewarded;
    secondsLeft = adSeconds;
    return true;
}

bool AdService::ShowInterstitial(InterstitialCallbacks callbacks) {
    if (mode == AdMode::None || IsShowing()) return false;
    if (mode == AdMode::Fail) {
        if (callbacks.onFailed) callbacks.onFailed();
        return false;
    }
    placement.clear();
    interstitial = std::move(callbacks);
    showing = Showing::Interstitial;
    secondsLeft = adSeconds;
    // Called last, so the callback already sees the advert as showing.
    if (interstitial.onShown) interstitial.onShown();
    return true;
}

void AdService::Step(float unscaledDt) {
    if (!IsShowing()) return;
    secondsLeft -= unscaledDt;
    // With adSeconds at 0 the advert still lasts until the next Step, so its closing callbacks
    // never run inside the show call.
    if (secondsLeft > 0) return;
    Showing ended = showing;
    // Cleared before the callbacks, or a show call made from one would be refused.
    showing = Showing::Nothing;
    secondsLeft = 0;
    // Callbacks may show the next advert; take them out first.
    if (ended == Showing::Rewarded) {
        RewardedCallbacks done = std::move(rewarded);
        rewarded = {};
        if (done.onReward) done.onReward();
        if (done.onClosed) done.onClosed();
    } else {
        InterstitialCallbacks done = std::move(interstitial);
        interstitial = {};
        if (done.onClosed) done.onClosed();
    }
}

void AdService::Reset() {
    // A showing advert is dropped without its callbacks being run.
    mode = AdMode::Ready;
    adSeconds = 0;
    showing = Showing::Nothing;
    secondsLeft = 0;
    placement.clear();
    rewarded = {};
    interstitial = {};
}

} // namespace qs
