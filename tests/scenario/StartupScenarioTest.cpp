// The game started headless, as players' scripts and CI start it.

#include "support/Process.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using testsupport::Lines;
using testsupport::RunGame;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// The "-" after --script makes the script come from standard input, so the second argument of
// RunGame is what the game executes. The info level matters because tests look for launch messages
// in the error output.
std::vector<std::string> Headless(const TempDir& data) {
    return {"--headless", "--data-dir", data.Str(), "--script", "-", "--log-level", "info"};
}

// Waits until the running game has written its first state line (it then holds the data folder).
bool WaitForFile(const std::filesystem::path& p, int timeoutMs) {
    // Checks every 20 ms, so a timeout of 10000 gives up to 500 checks. Only the existence of the
    // file is tested, not that writing it has finished. The error_code overload turns a failed
    // check into "not yet" instead of an exception.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

TEST(StartupScenario, FreshDataFolderReachesMainWithinFiveFrames) {
    TempDir data;
    auto r = RunGame(Headless(data), "frames 5\nstate\n");
    // Asserted before the output is parsed, so a failed run ends here with its error text.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    // The single line shows that log text goes to the error stream and leaves standard output to
    // the state command. It also guards the lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    auto state = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(state["frame"], 5);
    EXPECT_EQ(state["gameState"], "Main");
    // Five frames of the default 1/60 s make about 0.0833 s; the tolerance absorbs the rounding of
    // the sum.
    EXPECT_NEAR(state["time"].get<double>(), 5.0 / 60.0, 1e-6);
    EXPECT_NE(r.err.find(" Launch Awake Begin......"), std::string::npos);
    EXPECT_NE(r.err.find("RefDataMgr Init End!!!"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.sqlite"));
}

TEST(StartupScenario, SecondRunFindsWhatTheFirstWrote) {
    TempDir data;
    auto first = RunGame(Headless(data), "frames 5\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto list = RunGame({"prefs", "list", "--data-dir", data.Str()});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // Each entry is key, type and value joined by tabs, so a right value stored under another type
    // fails too. The first script only ran frames, so these entries were written without any
    // command asking for it.
    for (const char* line : {"World0__Unlock\tint\t1", "IsFirstShip\tint\t0", "LEVEL\tint\t1",
                             "Crane_World0__CraneData\tstring\t{\"target\":[0]}"})
        EXPECT_NE(list.out.find(line), std::string::npos) << line << " in\n" << list.out;

    // The value is planted between the two runs, when no game holds the folder. It is stored as
    // the string "200" and has to come back as the number 200.0 in the state line.
    auto set = RunGame({"prefs", "set", "Currency__Gold", "string", "200", "--data-dir", data.Str()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // Focus is lost and regained after the state line, so the gold must survive that as well as
    // the exit before the last listing reads it.
    auto second = RunGame(Headless(data), "frames 5\nstate\nfocus 0\nfocus 1\nframes 2\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("\"gold\":200.0"), std::string::npos) << second.out;
    auto after = RunGame({"prefs", "list", "--data-dir", data.Str()});
    EXPECT_NE(after.out.find("Currency__Gold\tstring\t200"), std::string::npos) << after.out;
    EXPECT_EQ(second.err.find(":CarshCallBack"), std::string::npos) << "no crash on the way out";
}

TEST(StartupScenario, MalformedScriptLineStopsTheScriptWithStatusTwo) {
    // stateLines is how many state commands ran before the bad line. It shows that the script runs
    // as it is read, not checked as a whole first: in the first case one state line is printed,
    // and the state after "bogus" is not.
    struct Case {
        const char* script;
        const char* error;
        size_t stateLines;
    };
    const Case cases[] = {
        {"frames 2\nstate\nbogus\nstate\n", "script:3: error: unknown command \"bogus\"", 1},
        {"# comment\nframes x\nstate\n", "script:2: error: frames needs a whole number of frames, not \"x\"",
         0},
        {"state\nwait\n", "script:2: error: wait takes 1 argument", 1},
        {"focus 2\n", "script:1: error: focus takes 0 or 1, not \"2\"", 0},
        {"wait inf\n", "script:1: error: wait needs a number of seconds, not \"inf\"", 0},
        {"wait nan\n", "script:1: error: wait needs a number of seconds, not \"nan\"", 0},
        {"tap nan 5\n", "script:1: error: tap needs numbers, not \"nan\"", 0},
        {"drag 0 0 1 1 inf\n", "script:1: error: drag needs numbers, not \"inf\"", 0},
        // A byte-order mark opens the first line only; control bytes are written as escapes.
        {"\xEF\xBB\xBFstate\nbo\x1b[2Jgus\tx\n", "script:2: error: unknown command \"bo\\x1b[2Jgus\"", 1},
        {"state\n\xEF\xBB\xBFstate\n", "script:2: error: unknown command \"\xEF\xBB\xBFstate\"", 1},
    };
    for (const Case& c : cases) {
        // A folder for each case keeps anything saved by one run out of the next.
        TempDir data;
        auto r = RunGame(Headless(data), c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.out).size(), c.stateLines) << c.script;
    }
}

// Options that would hang the game, run it on NaN time, wrap a seed or fall back to the player's own
// folder are refused before anything starts.
TEST(StartupScenario, BadOptionValuesAreUsageErrorsThatTouchNothing) {
    TempDir data;
    // The test only names this folder and never creates it, so finding it after a run would mean
    // the game made it before refusing its options.
    const fs::path untouched = data.Path() / "untouched";
    // The error is compared with the whole first error line, not searched for. The fields are
    // std::string because the last case builds its text from the temporary folder's path.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The values sit just past the edges: 18446744073709551616 is 2^64 and would wrap to 0 in 64
    // bits, -1 would wrap to the largest seed, and 1e-300 is positive as a double but 0 as a
    // float.
    const Case cases[] = {
        {{"--dt", "1e30"}, "--dt: takes seconds more than 0 and at most 1, not \"1e30\""},
        {{"--dt", "1e-300"}, "--dt: takes seconds more than 0 and at most 1, not \"1e-300\""},
        {{"--dt", "nan"}, "--dt: takes seconds more than 0 and at most 1, not \"nan\""},
        {{"--dt", "0"}, "--dt: takes seconds more than 0 and at most 1, not \"0\""},
        {{"--seconds", "nan"}, "--seconds: takes seconds from 0 to 1000000000, not \"nan\""},
        {{"--seconds", "inf"}, "--seconds: takes seconds from 0 to 1000000000, not \"inf\""},
        {{"--ad-seconds", "-1"}, "--ad-seconds: takes seconds from 0 to 3600, not \"-1\""},
        {{"--seed", "-1"}, "--seed: takes a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--seed", "18446744073709551616"},
         "--seed: takes a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
        {{"--data-dir", ""}, "--data-dir: needs a folder, not \"\""},
        {{"--script", data.Str()}, "quayside: the script " + data.Str() + " is a folder, not a file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", untouched.string()};
        // The case's options come after the default ones, so the empty --data-dir is the second
        // one given, and it must be refused rather than ignored in favour of the first.
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << c.error;
        // at(0) throws when nothing was printed, which fails the test instead of reading past the
        // end.
        EXPECT_EQ(Lines(r.err).at(0), c.error);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(untouched)) << c.error;
    }
}

TEST(StartupScenario, WaitRunsGameSecondsAtTheFixedDelta) {
    TempDir data;
    auto r = RunGame({"--headless", "--data-dir", data.Str(), "--script", "-", "--dt", "0.1"},
                     "wait 1\nstate\nquit\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << "quit runs nothing after it";
    auto state = nlohmann::json::parse(lines[0]);
    // One second at 0.1 s a frame is ten frames. Adding 0.1 ten times in double gives slightly
    // less than 1, so a plain running sum could run an eleventh frame.
    EXPECT_EQ(state["frame"], 10);
}

TEST(StartupScenario, DamagedStoreIsMovedAsideAndTheGameStartsFresh) {
    TempDir data;
    const std::string garbage = "this is not a database, it is a player's lost progress";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the game opens the file.
    std::ofstream(data.Path() / "prefs.sqlite", std::ios::binary) << garbage;
    auto r = RunGame(Headless(data), "frames 5\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"gameState\":\"Main\""), std::string::npos);
    int broken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        // rfind with position 0 matches only at the start of the name. The new prefs.sqlite lacks
        // the ".broken-" part and is passed over.
        if (entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) != 0) continue;
        ++broken;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, garbage);
    }
    EXPECT_EQ(broken, 1);
    EXPECT_NE(r.err.find("prefs.sqlite.broken-"), std::string::npos) << r.err;
}

TEST(StartupScenario, SecondGameOnTheSameFolderRefusesAndFirstQuitsCleanlyOnSigterm) {
    TempDir data;
    // Its script is never ended with quit, so this game is still running when the others try the
    // folder.
    testsupport::RunningProcess first({QS_BINARY, "--headless", "--data-dir", data.Str(), "--script", "-"});
    first.Write("frames 1\n");
    ASSERT_TRUE(WaitForFile(data.Path() / "prefs.sqlite", 10000));
    // The file can appear before startup is over; the pause gives the game time to get further.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    auto second = RunGame(Headless(data), "frames 5\nstate\n");
    // Status 3 sets a folder in use apart from status 2 for bad options or scripts. The empty
    // output below shows that the second script never ran.
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_NE(second.err.find("in use"), std::string::npos) << second.err;
    EXPECT_TRUE(second.out.empty());

    auto tool = RunGame({"prefs", "list", "--data-dir", data.Str()});
    EXPECT_NE(tool.exitCode, 0) << "the save tool refuses while the game holds the folder";

    first.Signal(SIGTERM);
    auto r = first.Wait();
    // A process killed by the signal would not report a plain 0, so this shows SIGTERM leading to
    // an orderly exit.
    EXPECT_EQ(r.exitCode, 0) << r.err;
}
