#pragma once
// How the desktop window is opened: the game's own options plus the window's.

#include "platform/GameHost.h"

#include <optional>
#include <string>

struct WindowOptions {
    GameOptions game;
    std::optional<std::string> script; // a file, or "-" for standard input
    // Window size in points (the drawable may have more pixels on a high-density screen).
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // No display at all: SDL's offscreen video driver (EGL), for machines without X.
    bool offscreen = false;
    // Four samples per pixel, so the low-poly edges stay smooth; off when the GL driver lacks them, and
    // for windows of a full-HD phone's pixels and more, whose pixels are too fine for stairs to show.
    bool multisample = true;
};
