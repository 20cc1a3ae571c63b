#pragma once
// The screen as the game sees it: its size in pixels (origin at the bottom left) and the display
// settings the game asks for; the front end applies them.

namespace qs {

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    // -1: never dim the screen while the game runs; otherwise seconds of inactivity.
    static inline int sleepTimeout = 0;
    static constexpr int SLEEP_NEVER = -1;
    // Frames per display refresh (0: unsynchronised).
    static inline int vSyncCount = 0;
    // The front end was asked to end the program.
    static inline bool quitRequested = false;
};

} // namespace qs
