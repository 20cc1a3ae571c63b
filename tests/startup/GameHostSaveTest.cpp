// GameHost::Save, the save a front end asks for on its own (the browser's page-hide): the game's state
// reaches the file at once, as on a focus loss.

#include "economy/CurrencyMgr.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/script/ScriptRunner.h"
#include "support/GameHostTest.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

class GameHostSave : public testsupport::GameHostTest {
protected:
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        ScriptRunner runner(in, out, err);
        for (qs::Input::BeginFrame(); runner.Advance(host) == ScriptRunner::Want::Frame; qs::Input::BeginFrame())
            host.Frame(1.0f / 60.0f);
        ASSERT_EQ(runner.ExitCode(), 0) << err.str();
    }
};

TEST_F(GameHostSave, WritesTheGamesStateToTheFileAtOnce) {
    Play("wait 1\nclick MainWindow Root/Bottom/AddCrane\nframes 2\n");
    // The purchase was saved at the end of its frame; a change no save has covered yet is written now.
    CurrencyMgr::Instance().SetGold(4321);
    const uint64_t writes = qs::PrefsStore::Instance().FileWrites();
    host.Save();
    EXPECT_EQ(qs::PrefsStore::Instance().FileWrites(), writes + 1);

    // What another reader of the file finds while the game still runs.
    qs::PrefsStore reader;
    ASSERT_TRUE(reader.Open(data.Path()));
    const std::string cranes = reader.GetString("Crane_World0__CraneData", "");
    EXPECT_NE(cranes.find("[0,0]"), std::string::npos) << "two cranes of the first level: " << cranes;
    EXPECT_NE(reader.GetString("Currency__Gold", "").find("4321"), std::string::npos);
}

} // namespace
