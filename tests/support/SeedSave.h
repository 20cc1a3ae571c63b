#pragma once
// Values written into a data folder's save before a test starts the game on it in-process.

#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace testsupport {

// The tutorial as a player who has finished it left it: its hand window holds nothing back (the
// camera's drag, the wheel and the pinch).
inline testing::AssertionResult SeedTutorialOver(const std::filesystem::path& dataDir) {
    qs::PrefsStore seed;
    if (!seed.Open(dataDir)) return testing::AssertionFailure() << "cannot open the save in " << dataDir;
    seed.SetInt("Guide__GuideOver", 1);
    if (!seed.SaveAll()) return testing::AssertionFailure() << "cannot write the save in " << dataDir;
    return testing::AssertionSuccess();
}

} // namespace testsupport
