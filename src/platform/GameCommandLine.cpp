/*
 * Declares the options of the game with their checks and turns the parsed text into GameOptions.
 * CLI11 writes into the members bound in AddTo, so this object must still exist when the command
 * line is parsed, and ApplyTo belongs after that. ApplyTo tests no conversion for failure because
 * the checks ran during parsing.
 */
#include "platform/GameCommandLine.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdint>

// The lambda copies the bounds and the range text because the validator outlives this call. CLI11
// takes an empty result as accepted and other text as the error message.
CLI::Validator SecondsValidator(double min, bool open, double max, const std::string& range) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            // Trailing text such as "5s" fails the ptr test, and isfinite refuses "inf" and "nan",
            // which from_chars parses. With `open` and a minimum of 0, 1e-60 passes here but
            // becomes 0 as a float, so the next test refuses it.
            bool ok = !text.empty() && ec == std::errc() && ptr == end && std::isfinite(v) &&
                      (open ? v > min : v >= min) && v <= max;
            // A delta must stay a positive float, the type the frame runs with.
            if (ok && open && !(static_cast<float>(v) > 0)) ok = false;
            return ok ? std::string() : "takes seconds " + range + ", not \"" + qs::log::Printable(text) + "\"";
        },
        "SECONDS " + range);
}

void GameCommandLine::AddTo(CLI::App& app, const std::string& adSecondsHelp) {
    app.add_option("--seed", seed, "Seed of the random numbers, a whole number from 0 to 18446744073709551615")
        ->check(CLI::Validator(
            [](std::string& text) {
                uint64_t value = 0;
                const char* end = text.data() + text.size();
                // For an unsigned type from_chars takes no minus sign and reports overflow, so
                // "-1" and 18446744073709551616 are both refused.
                auto [ptr, ec] = std::from_chars(text.data(), end, value);
                if (!text.empty() && ec == std::errc() && ptr == end) return std::string();
                return "takes a whole number from 0 to 18446744073709551615, not \"" + qs::log::Printable(text) +
                       "\"";
            },
            "N"));
    app.add_option("--ads", ads, "Adverts: ready, none (never loaded) or fail (fail to show)")
        ->check(CLI::IsMember({"ready", "none", "fail"}));
    // The option is kept because its count tells a given 0 from the default 0.
    adSecondsOption = app.add_option("--ad-seconds", adSeconds, adSecondsHelp)
                          ->check(SecondsValidator(0, false, 3600, "from 0 to 3600"));
    app.add_option("--lang", lang, "Language of the screens: en or zh (default: the system's)")
        ->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--log-level", logLevel, "Lowest log level printed: info, warn or error")
        ->check(CLI::IsMember({"info", "warn", "warning", "error"}));
}

void GameCommandLine::ApplyTo(GameOptions& game) const {
    if (!seed.empty()) std::from_chars(seed.data(), seed.data() + seed.size(), game.seed);
    qs::log::ParseLevel(logLevel, game.logLevel);
    qs::ParseAdMode(ads, game.adMode);
    if (AdSecondsGiven()) game.adSeconds = adSeconds;
    // Without --lang the language stays unset, and GameHost::Start falls back on
    // LangMgr::FromEnvironment().
    if (!lang.empty()) game.language = LangMgr::Parse(lang);
}
