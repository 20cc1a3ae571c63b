#include "engine/core/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The tests, and the game processes they start, keep the font's baked atlas in the build tree,
    // warm from one test to the next, and never touch the user's own cache folder.
    setenv("XDG_CACHE_HOME", QS_TEST_CACHE_DIR, 1);
    // Tests assert on captured lines; only errors outside a capture reach the terminal.
    qs::log::Init(qs::LogLevel::Error);
    return RUN_ALL_TESTS();
}
