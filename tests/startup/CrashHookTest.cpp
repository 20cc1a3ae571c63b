// The crash hook: installed by the launch scene with its two lines, and on a crash it flushes what the
// store holds, then says so. A real fatal signal to the running game keeps play that no other flush
// had stored yet.

#include "StartupFixture.h"
#include "engine/core/CrashHandler.h"
#include "frame/CrashCallBack.h"
#include "persistence/LocalSave.h"
#include "support/Process.h"

#include <chrono>
#include <csignal>
#include <thread>

using qs::LogLevel;

namespace {

int IndexOf(const qs::LogCapture& cap, const std::string& text) {
    for (size_t i = 0; i < cap.Lines().size(); ++i)
        if (cap.Lines()[i].text == text) return static_cast<int>(i);
    return -1;
}

} // namespace

TEST_F(StartupFixture, CrashHookIsInstalledWithItsTwoLines) {
    qs::LogCapture cap;
    LoadLaunchScene();
    EXPECT_TRUE(qs::CrashHandler::IsInstalled());
    const int tried = IndexOf(cap, "【CrashCallBack :Try InitCarshCallBack");
    const int installed = IndexOf(cap, "【CrashCallBack :InitCarshCallBack");
    ASSERT_GE(tried, 0);
    EXPECT_GT(installed, tried);
}

TEST_F(StartupFixture, EachCrashCallbackFlushesTheStoreAndSaysSo) {
    struct Case {
        const char* line;
        void (*call)();
    };
    const Case cases[] = {{"【CrashCallBack :CarshCallBack", &CrashCallBack::CarshCallBack},
                          {"【CrashCallBack :CarshHandle", &CrashCallBack::CarshHandle}};
    LoadLaunchScene();
    Frames(1);
    int32_t probe = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LocalSave::SetInt("probe", ++probe);
        ASSERT_TRUE(qs::PrefsStore::Instance().HasUnsavedChanges());
        qs::LogCapture cap;
        c.call();
        EXPECT_FALSE(qs::PrefsStore::Instance().HasUnsavedChanges());
        EXPECT_EQ(cap.Count(LogLevel::Info, c.line), 1);
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
    }
}

// The grace flag is set at 180 s of play and only the periodic flush stores it; a sale at 3.5 s puts
// that flush at 183.5 s. A segmentation fault at about 182 s still leaves it on disk.
TEST(CrashHook, FatalSignalFlushesPlayNoOtherFlushHadStored) {
    testsupport::TempDir data;
    testsupport::RunningProcess game({QS_BINARY, "--headless", "--data-dir", data.Str(), "--script", "-", "--dt",
                                      "0.25", "--log-level", "info"});
    game.Write("wait 3.25\nsell\nwait 178.5\nstate\n");
    bool shown = false;
    for (int i = 0; i < 3000 && !shown; ++i) {
        shown = !game.OutputSoFar().empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(shown);
    game.Signal(SIGSEGV);
    auto r = game.Wait();
    EXPECT_EQ(r.exitCode, 128 + SIGSEGV);
    EXPECT_NE(r.err.find("info: 【CrashCallBack :CarshCallBack"), std::string::npos) << r.err;
    auto got = testsupport::RunGame({"prefs", "get", "IsOverThreeMin", "--data-dir", data.Str()});
    EXPECT_EQ(got.out, "1\n") << got.err;
}
