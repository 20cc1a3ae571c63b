#pragma once
// The window the drawing benchmarks and their pictures open: offscreen, of the given size, playing the
// save in `dataDir` and logging errors only.

#include "platform/sdl/WindowApp.h"

#include <string>

namespace bench {

inline WindowOptions OffscreenOptions(int width, int height, const std::string& dataDir) {
    WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.game.dataDir = dataDir;
    options.game.logLevel = qs::LogLevel::Error;
    return options;
}

} // namespace bench
