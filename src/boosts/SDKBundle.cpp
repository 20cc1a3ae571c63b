/*
 * Passes game events on to the analytics singleton, whose file Init opens, and marks the advert
 * manager's object persistent.
 */
#include "boosts/SDKBundle.h"

#include "boosts/AdManager.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

void SDKBundle::Init(const std::filesystem::path& dataDir) {
    qs::Analytics::Instance().Open(dataDir / "analytics.jsonl");
    AdManager* ads = AdManager::Instance();
    ads->gameObject().persistent = true;
}

void SDKBundle::TrackCustomEvent(std::string_view name, const nlohmann::json& args) {
    // Only arrays are measured: five elements log the error, an object with five keys does not.
    if (args.is_array() && args.size() > MAX_EVENT_ARGS)
        qs::log::Error("Event Error: More than  {} events count, please use other methods!", MAX_EVENT_ARGS);
    qs::Analytics::Instance().Track(name, args);
}

void SDKBundle::TrackDesignEvent(std::string_view name) {
    qs::Analytics::Instance().Track(name);
}
