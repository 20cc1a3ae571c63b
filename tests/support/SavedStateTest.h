#pragma once
// The foundation fixture with the preferences store open in memory: each test starts from an empty
// save and leaves nothing on disk.

#include "engine/prefs/PrefsStore.h"
#include "scene/FoundationTest.h"

namespace testsupport {

class SavedStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        qs::PrefsStore::Instance().OpenInMemory();
    }
    void TearDown() override {
        FoundationTest::TearDown();
        qs::PrefsStore::Instance().Close();
    }
};

} // namespace testsupport
