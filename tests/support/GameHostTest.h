#pragma once
// The real game run in-process on a fresh data folder, logging errors only; after each test the whole
// program is put back to its state at launch.

#include "platform/GameHost.h"
#include "support/GameReset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace testsupport {

class GameHostTest : public testing::Test {
protected:
    void SetUp() override {
        GameOptions options;
        options.dataDir = data.Path();
        options.logLevel = qs::LogLevel::Error;
        ASSERT_EQ(host.Start(options), EXIT_OK);
    }
    void TearDown() override {
        host.Quit();
        ResetGameState();
    }

    TempDir data;
    GameHost host;
};

} // namespace testsupport
