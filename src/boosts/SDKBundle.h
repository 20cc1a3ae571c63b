#pragma once
// The game's bridge to the analytics service (and the owner of the advert service's settings).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

class SDKBundle {
public:
    // Starts the services: analytics into `dataDir`/analytics.jsonl.
    static void Init(const std::filesystem::path& dataDir);
    // A custom event with its arguments; more than 4 arguments are sent but logged as a misuse.
    static void TrackCustomEvent(std::string_view name, const nlohmann::json& args = nlohmann::json::array());
    // A design event (a name alone), as the advert bridge sends them.
    static void TrackDesignEvent(std::string_view name);

    static constexpr int MAX_EVENT_ARGS = 4;
};
