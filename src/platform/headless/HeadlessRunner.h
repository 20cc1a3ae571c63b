#pragma once
// The headless front end: the game on a virtual screen with a fixed frame delta, driven by a script
// or for a number of seconds of game time. SIGINT, SIGTERM and SIGHUP quit cleanly (StopSignals.h);
// quitting always runs the game's quit step.

#include "platform/GameHost.h"

#include <optional>
#include <string>

struct HeadlessOptions {
    GameOptions game;
    std::optional<std::string> script; // a file, or "-" for standard input
    double dt = 1.0 / 60.0;
    double seconds = 60.0;
};

int RunHeadless(const HeadlessOptions& options);
