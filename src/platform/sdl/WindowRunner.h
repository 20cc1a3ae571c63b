#pragma once
// The desktop window as the program runs it: open, play until the window closes or the script ends
// (a file, or "-" for standard input), quit.

#include "platform/sdl/WindowOptions.h"

// Returns the program's exit code (see GameHost.h).
int RunWindow(const WindowOptions& options);
