/*
 * Connects the game to the advert service and decides when an advert may start. Update runs the
 * interstitial clock, steps the service and keeps the placeholder in line with whether an advert
 * is showing. A rewarded request parks its placement and callbacks in members, which the service's
 * callbacks pick up later, so one rewarded advert is tracked at a time. Adverts of both kinds
 * close the interstitial gate again and add to the saved counts.
 */
#include "boosts/AdManager.h"

#include "assets/LocalAssetMgr.h"
#include "boosts/OrvoMsgTipWindow.h"
#include "boosts/SDKBundle.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"
#include "frame/ToolMgr.h"
#include "persistence/LocalSave.h"
#include "ui/framework/UIRootTwoD.h"

namespace {
constexpr const char* SETTINGS = "Settings/AdSettings";
constexpr int MILESTONES[] = {1, 5, 10, 15, 20};
} // namespace

void AdManager::Awake() {
    SingletonMonoBehavior<AdManager>::Awake();
    nlohmann::json settings;
    std::string error;
    if (qs::Content::LoadJson(SETTINGS, settings, error) == qs::Content::JsonStatus::Ok) {
        auto it = settings.find("interstitialIntervalTime");
        // Zero is accepted and opens the gate at the next Update. A negative or non-numeric value
        // is logged and the default of 15 seconds stays; a missing key keeps it silently.
        if (it != settings.end() && it->is_number() && it->get<float>() >= 0)
            interstitialIntervalTime = it->get<float>();
        else if (it != settings.end())
            qs::log::Error("content {}: \"interstitialIntervalTime\" must be a number of seconds", SETTINGS);
    } else if (!error.empty()) {
        qs::log::Error("content {}: {}", SETTINGS, error);
    }
}

void AdManager::Update() {
    if (!isReadyInterTime) {
        curInterTime += qs::Time::deltaTime;
        if (curInterTime >= interstitialIntervalTime) {
            isReadyInterTime = true;
            curInterTime = 0;
        }
    }
    qs::AdService& service = qs::AdService::Instance();
    // The service runs on unscaled time, so it still advances while the game's time scale is zero,
    // unlike the interstitial clock above.
    service.Step(qs::Time::unscaledDeltaTime);
    ShowPlaceholder(service.IsShowing());
}

bool AdManager::IsRewardADReady() const {
    return qs::AdService::Instance().IsRewardedReady();
}

void AdManager::ShowRewardAD(const std::string& where, qs::Action done, qs::Action failed) {
    SDKBundle::TrackDesignEvent("ad_" + where + "_Reward_BtnClick");
    qs::AdService& service = qs::AdService::Instance();
    if (!service.IsRewardedReady()) {
        // These events go out at most once in 5 seconds, a gap shared by all placements; the start
        // value of -1e9 lets the first one through. Neither callback runs on this path.
        if (qs::Time::unscaledTime - lastRewardNotLoaded >= NOT_LOADED_EVENT_GAP) {
            lastRewardNotLoaded = qs::Time::unscaledTime;
            SDKBundle::TrackDesignEvent("ad_Total_Reward_Not_Load");
            SDKBundle::TrackDesignEvent("ad_" + where + "_Reward_Not_Load");
        }
        return;
    }
    placement = where;
    doneCallBack = std::move(done);
    failedCallBack = std::move(failed);
    SDKBundle::TrackDesignEvent("ad_" + placement + "_Reward_Showed");
    qs::RewardedCallbacks callbacks;
    callbacks.onReward = [this] { OnRewardEarned(); };
    callbacks.onFailed = [this] { OnRewardFailed(); };
    service.ShowRewarded(placement, std::move(callbacks));
    ShowPlaceholder(service.IsShowing());
}

void AdManager::OnRewardEarned() {
    CountAndReport(PLAYER_AD_COUNT, "Reward");
    SDKBundle::TrackDesignEvent("ad_" + placement + "_Reward_Done");
    // Taken out of the members now, so an advert requested during the delay can store its own
    // callbacks without replacing this one. With the failure callback dropped too, a later failure
    // report finds nothing to call.
    qs::Action done = std::move(doneCallBack);
    doneCallBack = nullptr;
    failedCallBack = nullptr;
    auto run = std::make_shared<qs::Action>(std::move(done));
    ToolMgr::Instance().DelayCallBack(
        [this, run] {
            if (*run) (*run)();
            // No interstitial follows a rewarded advert within the interval.
            isReadyInterTime = false;
            curInterTime = 0;
        },
        DONE_DELAY);
}

void AdManager::OnRewardFailed() {
    SDKBundle::TrackDesignEvent("ad_" + placement + "_Reward_FailedShow");
    // The members are emptied before the call, so a failure handler that requests another advert
    // keeps the callbacks it has just stored.
    qs::Action failed = std::move(failedCallBack);
    failedCallBack = nullptr;
    doneCallBack = nullptr;
    if (failed) failed();
}

void AdManager::ShowInterstitialAD() {
    if (!isReadyInterTime) return;
    qs::AdService& service = qs::AdService::Instance();
    if (!service.IsInterstitialReady()) {
        if (qs::Time::unscaledTime - lastInterNotLoaded >= NOT_LOADED_EVENT_GAP) {
            lastInterNotLoaded = qs::Time::unscaledTime;
            SDKBundle::TrackDesignEvent("ad_Total_Interstitial_Not_Load");
        }
        return;
    }
    qs::InterstitialCallbacks callbacks;
    // Closing restarts the interval, since Update keeps counting while the advert is on screen.
    callbacks.onClosed = [this] {
        isReadyInterTime = false;
        curInterTime = 0;
    };
    // When the service declines to show, nothing is counted and the gate stays open for the next
    // call.
    if (service.ShowInterstitial(std::move(callbacks))) {
        CountAndReport(PLAYER_INTERSTITIAL_AD_COUNT, "Interstitial");
        isReadyInterTime = false;
        curInterTime = 0;
    }
    ShowPlaceholder(service.IsShowing());
}

void AdManager::CountAndReport(const char* key, const char* kind) {
    // The count only grows by one; its top is left out so the increment cannot overflow.
    int count = LocalSave::GetInt(key, 0, 0, INT32_MAX - 1) + 1;
    LocalSave::SetInt(key, count);
    // Milestones match by equality, so going from 4 to 5 sends "ad_Reward_Count_5" and going on to
    // 6 sends nothing.
    for (int m : MILESTONES)
        if (count == m)
            SDKBundle::TrackDesignEvent("ad_" + std::string(kind) + "_Count_" + std::to_string(count));
}

// Builds the cover when one is first needed, and tries again on the next call if that fails.
// Update calls this every frame, so the active flag is written only on a change, while the move to
// last sibling is repeated to stay above whatever joined the panel since.
void AdManager::ShowPlaceholder(bool show) {
    qs::GameObject* go = placeholder.Get();
    if (go == nullptr) {
        if (!show) return;
        UIRootTwoD* root = UIRootTwoD::Instance();
        qs::Transform* panel = root ? root->Panel(WindowType::System) : nullptr;
        qs::TemplatePtr tmpl = LocalAssetMgr::Instance().Load_UITemplate("AdPlaceholder");
        go = tmpl ? qs::Instantiate(tmpl, panel) : nullptr;
        if (go == nullptr) return;
        placeholder = go;
    }
    if (go->activeSelf() != show) go->SetActive(show);
    if (show) go->transform().SetAsLastSibling();
}

// With no manager the player gets the same tip as with no advert loaded.
void AdManager::ShowRewardADOrTip(const std::string& placement, qs::Action doneCallBack) {
    AdManager* ads = Instance();
    if (ads == nullptr || !ads->IsRewardADReady()) {
        OrvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    ads->ShowRewardAD(placement, std::move(doneCallBack));
}
