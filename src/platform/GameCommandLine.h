#pragma once
// The options of the game itself that every front end takes, with their checks: the random seed, the
// advert stand-in's mode and length, the screens' language and the lowest log level printed.

#include "platform/GameHost.h"

#include <CLI/CLI.hpp>
#include <string>

// A number of seconds: finite, at least `min` (or more than it when `open`), at most `max`. CLI11's own
// number checks let NaN through.
CLI::Validator SecondsValidator(double min, bool open, double max, const std::string& range);

class GameCommandLine {
public:
    // Adds --seed, --ads, --ad-seconds (described with `adSecondsHelp`), --lang and --log-level.
    void AddTo(CLI::App& app, const std::string& adSecondsHelp);
    // The parsed values into `game`; --ad-seconds only when it was given.
    void ApplyTo(GameOptions& game) const;
    bool AdSecondsGiven() const { return adSecondsOption != nullptr && adSecondsOption->count() > 0; }

private:
    std::string seed, ads = "ready", lang, logLevel = "info";
    float adSeconds = 0;
    CLI::Option* adSecondsOption = nullptr;
};
