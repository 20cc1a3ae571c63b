// Quitting hands the data folder back: the save tool, or a new game in the same process, may use it.

#include "support/GameHostTest.h"

#include "engine/prefs/DataDir.h"

namespace {

class GameHostQuit : public testsupport::GameHostTest {};

TEST_F(GameHostQuit, ReleasesTheDataFolder) {
    host.Frame(1.0f / 60);
    qs::DataDirLock other;
    EXPECT_FALSE(other.Acquire(data.Path())) << "held while the game runs";
    EXPECT_TRUE(other.InUse());
    ASSERT_EQ(host.Quit(), EXIT_OK);
    EXPECT_TRUE(other.Acquire(data.Path())) << other.Error();
}

} // namespace
