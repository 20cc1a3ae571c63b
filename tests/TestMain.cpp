#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests assert on captured lines; only errors outside a capture reach the terminal.
    qs::log::Init(qs::LogLevel::Error);
    return RUN_ALL_TESTS();
}
