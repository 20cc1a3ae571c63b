// The game keeps progress through what ends a run without asking: SIGKILL after a flush, a closed
// terminal (SIGHUP), a reader of stdout that goes away (SIGPIPE); and it refuses, touching nothing, a
// save it could not keep progress in.

#include "support/Process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::Lines;
using testsupport::RunGame;
using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Get(const TempDir& data, const std::string& key) {
    auto r = RunGame({"prefs", "get", key, "--data-dir", data.Str()});
    return r.exitCode == 0 ? r.out : "(missing: " + r.err + ")";
}

// A running game fed a script on stdin.
class LiveGame {
public:
    explicit LiveGame(const TempDir& data, const std::vector<std::string>& extra = {}) : process(Args(data, extra)) {}
    void Write(const std::string& text) { process.Write(text); }
    // Waits until the game has printed `n` lines: the commands before them have run.
    bool WaitForLines(size_t n) {
        for (int i = 0; i < 3000; ++i) {
            if (Lines(process.OutputSoFar()).size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Signal(int sig) { process.Signal(sig); }
    testsupport::ProcessResult Wait() { return process.Wait(); }

private:
    static std::vector<std::string> Args(const TempDir& data, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {QS_BINARY, "--headless", "--data-dir", data.Str(), "--script", "-",
                                         "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    testsupport::RunningProcess process;
};

} // namespace

// The grace flag is set at 180 s of game time and stored in the next periodic flush, at most 10 s on:
// a game killed at 191 s has it on disk, though it never quit.
TEST(SaveDurability, PeriodicFlushKeepsPlayThroughSigkill) {
    TempDir data;
    LiveGame game(data, {"--dt", "0.25"});
    game.Write("wait 191\nstate\n");
    ASSERT_TRUE(game.WaitForLines(1));
    game.Signal(SIGKILL);
    EXPECT_EQ(game.Wait().exitCode, 128 + SIGKILL);
    EXPECT_EQ(Get(data, "IsOverThreeMin"), "1\n");
}

// A sale is flushed at the end of its frame: the gold the state line shows is the gold on disk.
TEST(SaveDurability, SaleIsOnDiskAtTheEndOfItsFrame) {
    TempDir data;
    LiveGame game(data, {"--dt", "0.25"});
    game.Write("wait 40\nsell\nframes 1\nstate\n");
    ASSERT_TRUE(game.WaitForLines(1));
    game.Signal(SIGKILL);
    auto r = game.Wait();
    auto state = nlohmann::json::parse(Lines(r.out).at(0));
    double gold = state["gold"].get<double>();
    ASSERT_GT(gold, 150) << "the sale brought gold";
    EXPECT_EQ(std::stod(Get(data, "Currency__Gold")), gold);
}

TEST(SaveDurability, ClosedTerminalQuitsAndSaves) {
    TempDir data;
    LiveGame game(data);
    game.Write("frames 2\nstate\n");
    ASSERT_TRUE(game.WaitForLines(1));
    game.Signal(SIGHUP);
    auto r = game.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Get(data, "World0__Unlock"), "1\n");
}

// `quayside --headless ... | head -1`: the reader is gone before the game writes; the game plays on,
// quits at the script's end and saves.
TEST(SaveDurability, StdoutWithoutAReaderNeitherKillsNorStopsTheGame) {
    TempDir data;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    TempDir io;
    fs::path in = io.Path() / "in", err = io.Path() / "err";
    std::ofstream(in) << "state\nwait 20\nsell\nstate\nframes 1\nstate\n";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(open(in.c_str(), O_RDONLY), 0);
        dup2(fds[1], 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // A closed pipe kills only a process that has not chosen otherwise; start as a shell would.
        signal(SIGPIPE, SIG_DFL);
        execl(QS_BINARY, QS_BINARY, "--headless", "--data-dir", data.Str().c_str(), "--script", "-",
              "--log-level", "error", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(err);
    EXPECT_GT(std::stod(Get(data, "Currency__Gold")), 150) << "the sale after the failed writes was kept";
}

namespace {

void SetUserVersion(const fs::path& file, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

size_t Entries(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(SaveDurability, SaveOfANewerVersionStopsTheGameAndStaysAsItWas) {
    TempDir data;
    ASSERT_EQ(RunGame({"prefs", "set", "Currency__Gold", "string", "777", "--data-dir", data.Str()}).exitCode, 0);
    fs::path file = data.Path() / "prefs.sqlite";
    SetUserVersion(file, 9);
    const std::string original = ReadAll(file);
    auto r = RunGame({"--headless", "--data-dir", data.Str(), "--script", "-", "--log-level", "error"},
                     "frames 5\nstate\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err),
              std::vector<std::string>{"error: prefs: " + file.string() +
                                       " was saved by a newer version of Quayside (schema version 9; this game "
                                       "reads up to 2); it is left as it is"});
    EXPECT_EQ(ReadAll(file), original);
    EXPECT_EQ(Entries(data.Path()), 1u) << "no copy, no moved file, no analytics";
}

// Root writes through file modes, so the game runs as nobody on a folder it may read but not write.
TEST(SaveDurability, SaveThatCannotBeWrittenStopsTheGameAndTheToolAndStaysAsItWas) {
    if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
    TempDir data;
    ASSERT_EQ(RunGame({"prefs", "set", "Currency__Gold", "string", "777", "--data-dir", data.Str()}).exitCode, 0);
    fs::path file = data.Path() / "prefs.sqlite";
    fs::permissions(data.Path(), fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    const std::string original = ReadAll(file);
    auto asNobody = [](std::vector<std::string> args) {
        std::vector<std::string> all = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                        QS_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProcess(all, "frames 5\nstate\n");
    };
    auto game = asNobody({"--headless", "--data-dir", data.Str(), "--script", "-", "--log-level", "error"});
    EXPECT_EQ(game.exitCode, 1) << game.err;
    EXPECT_EQ(game.out, "");
    ASSERT_EQ(Lines(game.err).size(), 1u) << game.err;
    EXPECT_TRUE(Lines(game.err)[0].starts_with("error: prefs: " + file.string() + " cannot be written (")) << game.err;
    auto tool = asNobody({"prefs", "set", "Currency__Gold", "string", "1", "--data-dir", data.Str()});
    EXPECT_EQ(tool.exitCode, 1);
    ASSERT_EQ(Lines(tool.err).size(), 1u) << tool.err;
    EXPECT_TRUE(Lines(tool.err)[0].starts_with("prefs: " + file.string() + " cannot be written (")) << tool.err;
    auto list = asNobody({"prefs", "get", "Currency__Gold", "--data-dir", data.Str()});
    EXPECT_EQ(list.exitCode, 0) << "reading needs no writing: " << list.err;
    EXPECT_EQ(list.out, "777\n");
    EXPECT_EQ(ReadAll(file), original);
    EXPECT_EQ(Entries(data.Path()), 1u);
}

// Only another process holding the folder is "in use"; any other failure to lock is told as it is.
TEST(SaveDurability, LockThatFailsForAnotherReasonSaysWhyAndExitsOne) {
    if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
    TempDir data;
    // Nobody may pass through the folder but not open it.
    fs::permissions(data.Path(), fs::perms(0711));
    auto r = testsupport::RunProcess({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                      QS_BINARY, "--headless", "--data-dir", data.Str(), "--seconds", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{"error: cannot open the data folder " + data.Str() +
                                                     " to lock it: Permission denied"});
}
