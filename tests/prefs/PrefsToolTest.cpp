/*
 * Drives the prefs command-line tool in-process and checks its exit codes, its output and error
 * text, and what it leaves on disk. Each call goes through RunPrefsTool with string streams in
 * place of the console, and a later call or a PrefsStore opened on the same folder shows what was
 * really saved. The cases run from normal edits to bad usage, unreadable or newer database files,
 * and a folder that is locked by a running game.
 */
#include "platform/PrefsTool.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <sstream>

using namespace qs;
using testsupport::TempDir;
using testsupport::WriteBytes;
using testsupport::ReadBytes;
namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so tests share no folder and no captured log.
// Within one test the folder persists between Run calls, and that is how one call's saved result
// reaches the next.
class PrefsToolTest : public testing::Test {
protected:
    // Runs the tool on the test's folder; "--data-dir DIR" goes where `dirAt` says (-1: at the end).
    ToolRun Run(std::vector<std::string> args, int dirAt = -1) {
        // `args` is a by-value copy, so the insertion never reaches the caller's vector. The
        // position counts the command itself: 0 puts the option before "set", and 2 puts it
        // between the key and the type.
        auto at = dirAt < 0 ? args.end() : args.begin() + dirAt;
        args.insert(at, {"--data-dir", folder.Path().string()});
        std::ostringstream out, err;
        int code = RunPrefsTool(args, out, err);
        return {code, out.str(), err.str()};
    }
    fs::path File() const { return folder.Path() / PrefsStore::FILE_NAME; }

    TempDir folder;
    LogCapture capture;
};

TEST_F(PrefsToolTest, SetValuesAreListedSortedWithTabs) {
    EXPECT_EQ(Run({"set", "b.level", "int", "-42"}).code, PREFS_OK);
    // The three placements of the folder option (last, first, in the middle) must all parse alike.
    EXPECT_EQ(Run({"set", "a.name", "string", "two words\tand a tab"}, 0).code, PREFS_OK);
    EXPECT_EQ(Run({"set", "c.speed", "float", "0.1"}, 2).code, PREFS_OK);
    EXPECT_EQ(Run({"set", "d.big", "float", "1e20"}).code, PREFS_OK);

    ToolRun list = Run({"list"});
    EXPECT_EQ(list.code, PREFS_OK);
    // Rows come out in key order although b.level was set first. The tab inside the value is
    // printed as a backslash and a "t", so a real tab always separates columns; the stored value
    // keeps the real tab, as the GetString check below shows.
    EXPECT_EQ(list.out, "a.name\tstring\ttwo words\\tand a tab\n"
                        "b.level\tint\t-42\n"
                        "c.speed\tfloat\t0.1\n"
                        "d.big\tfloat\t1e+20\n");
    EXPECT_EQ(list.err, "");

    // What the tool saved is what the game reads.
    PrefsStore store;
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_EQ(store.GetInt("b.level", 0), -42);
    EXPECT_EQ(store.GetFloat("c.speed", 0), 0.1f);
    EXPECT_EQ(store.GetString("a.name", ""), "two words\tand a tab");
}

TEST_F(PrefsToolTest, GetPrintsTheValueAndFailsForAMissingKey) {
    // Stored as a string, the text must come back exactly as typed. As a float it would be
    // reformatted, the way 1e20 is listed as 1e+20 in the test above.
    ASSERT_EQ(Run({"set", "gold", "string", "1E+20"}).code, PREFS_OK);
    ToolRun got = Run({"get", "gold"});
    EXPECT_EQ(got.code, PREFS_OK);
    EXPECT_EQ(got.out, "1E+20\n");

    ToolRun missing = Run({"get", "silver"});
    EXPECT_EQ(missing.code, PREFS_FAILED);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "prefs: no key silver\n");
}

// Every Run is a complete invocation, so the list after a delete can only reflect what that delete
// wrote to disk. Deleting the same key twice succeeds once and then fails like any missing key.
TEST_F(PrefsToolTest, DeleteAndDeleteAllSaveAtOnce) {
    for (const char* key : {"a", "b", "c"})
        ASSERT_EQ(Run({"set", key, "int", "1"}).code, PREFS_OK);
    EXPECT_EQ(Run({"delete", "b"}).code, PREFS_OK);
    EXPECT_EQ(Run({"list"}).out, "a\tint\t1\nc\tint\t1\n");
    ToolRun again = Run({"delete", "b"});
    EXPECT_EQ(again.code, PREFS_FAILED);
    EXPECT_EQ(again.err, "prefs: no key b\n");
    EXPECT_EQ(Run({"delete-all"}).code, PREFS_OK);
    EXPECT_EQ(Run({"list"}).out, "");
}

// The value of `set` is the value, even when it looks like one of the tool's options.
TEST_F(PrefsToolTest, ValueThatLooksLikeAnOptionIsStoredOrRefusedAsAValue) {
    for (const char* text : {"--help", "-h", "--data-dir", "--data-dir=/elsewhere"}) {
        // The folder option goes first so that the odd text is the last argument. Read as an
        // option there, "--data-dir" would lack its folder and "--help" would print the usage.
        ToolRun set = Run({"set", "motto", "string", text}, 0);
        EXPECT_EQ(set.code, PREFS_OK) << text;
        EXPECT_EQ(set.out, "") << "no usage printed for " << text;
        EXPECT_EQ(Run({"get", "motto"}).out, std::string(text) + "\n");
    }
    std::ostringstream out, err;
    // With type int the same text must fail as a bad number, not be taken as a request for help.
    EXPECT_EQ(RunPrefsTool({"--data-dir", folder.Path().string(), "set", "n", "int", "--help"}, out, err),
              PREFS_USAGE);
    // Only the first line is compared, because a usage error also prints the usage text after it.
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "prefs: \"--help\" is not a 32-bit integer");
    EXPECT_EQ(out.str(), "");
}

// A file the tool cannot or must not change: one line saying why, exit 1, the file as it was.
TEST_F(PrefsToolTest, FileThatCannotBeReadAsItsOwnIsReportedInOneLineAndLeftAsItIs) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const fs::path& file);
        std::vector<std::string> args;
        const char* reason;
    };
    auto garbage = [](const fs::path& f) { WriteBytes(f, "not a database at all"); };
    // Builds a real database through PrefsStore, closes it, and then raises its schema version to
    // 3, one above the 2 that the message names as the highest readable. The content stays valid,
    // so the version alone causes the refusal.
    auto newer = [](const fs::path& f) {
        PrefsStore s;
        ASSERT_TRUE(s.Open(f.parent_path()));
        s.SetInt("gold", 5);
        ASSERT_TRUE(s.SaveAll());
        s.Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 3", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const Case cases[] = {
        {"list of a damaged file", garbage, {"list"}, " is damaged (not a SQLite database); it is left as it is"},
        {"get of a damaged file", garbage, {"get", "k"}, " is damaged (not a SQLite database); it is left as it is"},
        {"list of a newer file", newer, {"list"},
         " was saved by a newer version of Quayside (schema version 3; this game reads up to 2); it is left as "
         "it is"},
        {"set in a newer file", newer, {"set", "gold", "int", "6"},
         " was saved by a newer version of Quayside (schema version 3; this game reads up to 2); it is left as "
         "it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder between cases, so that the entry count at the end of the loop covers
        // this case only.
        for (const auto& e : fs::directory_iterator(folder.Path()))
            fs::remove_all(e.path());
        c.make(File());
        // A failed ASSERT inside a lambda returns only from that lambda, so the test has to check
        // for it here before going on.
        if (HasFatalFailure()) return;
        const std::string original = ReadBytes(File());
        ToolRun run = Run(c.args);
        EXPECT_EQ(run.code, PREFS_FAILED);
        EXPECT_EQ(run.out, "");
        // The whole error text is compared, so a usage text or a second line would fail the test.
        EXPECT_EQ(run.err, "prefs: " + File().string() + c.reason + "\n");
        EXPECT_EQ(ReadBytes(File()), original);
        // Exactly one entry means that no journal, lock file or renamed copy was left beside the
        // database.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
}

TEST_F(PrefsToolTest, BadUsageExitsWithTwoAndTouchesNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* firstLine;
    };
    // The number cases cover trailing letters, a value above 2147483647, empty text, a decimal
    // comma and a leading space. The last case repeats the folder option without a folder, which
    // is an error even though a valid one came earlier.
    const Case cases[] = {
        {{}, "prefs: no command given"},
        {{"frob"}, "prefs: unknown command \"frob\""},
        {{"get"}, "prefs: wrong number of arguments for get"},
        {{"list", "extra"}, "prefs: wrong number of arguments for list"},
        {{"set", "k", "int"}, "prefs: wrong number of arguments for set"},
        {{"set", "k", "int", "12abc"}, "prefs: \"12abc\" is not a 32-bit integer"},
        {{"set", "k", "int", "3000000000"}, "prefs: \"3000000000\" is not a 32-bit integer"},
        {{"set", "k", "int", ""}, "prefs: \"\" is not a 32-bit integer"},
        {{"set", "k", "float", "1,5"}, "prefs: \"1,5\" is not a float"},
        {{"set", "k", "float", " 2"}, "prefs: \" 2\" is not a float"},
        {{"set", "k", "long", "1"}, "prefs: unknown type \"long\" (int, float or string)"},
        {{"list", "--data-dir"}, "prefs: --data-dir needs a folder"},
    };
    // This folder is never created by the test, so its absence at the end shows that a usage error
    // is reported without creating the data folder.
    fs::path untouched = folder.Path() / "untouched";
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", untouched.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        EXPECT_EQ(RunPrefsTool(args, out, err), PREFS_USAGE) << c.firstLine;
        std::string text = err.str();
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
        EXPECT_NE(text.find("usage: quayside prefs"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_FALSE(fs::exists(untouched));
}

TEST_F(PrefsToolTest, RefusesAFolderTheGameHolds) {
    ASSERT_EQ(Run({"set", "gold", "int", "5"}).code, PREFS_OK);
    // The lock is taken in the test's own process, so it must also keep out a second holder within
    // one process.
    DataDirLock game;
    ASSERT_TRUE(game.Acquire(folder.Path()));
    // Even "list", which only reads, is refused while the lock is held.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"set", "gold", "int", "6"}, {"list"}, {"delete-all"}}) {
        ToolRun run = Run(args);
        EXPECT_EQ(run.code, PREFS_IN_USE);
        EXPECT_EQ(run.err, "prefs: " + DataDirInUseMessage(folder.Path()) + "\n");
        EXPECT_EQ(run.out, "");
    }
    game.Release();
    // Still 5: neither the refused set to 6 nor the refused delete-all changed the file.
    EXPECT_EQ(Run({"get", "gold"}).out, "5\n");
}

// Unlike list and get, which leave a damaged file in place and fail, set renames it and starts a
// new database, so the command succeeds.
TEST_F(PrefsToolTest, DamagedFileIsMovedAsideNotOverwritten) {
    WriteBytes(File(), "not a database at all");
    ToolRun run = Run({"set", "k", "int", "1"});
    EXPECT_EQ(run.code, PREFS_OK);
    // The move is reported through the log, which is why it is looked for in `capture` and not in
    // the tool's error stream.
    EXPECT_EQ(capture.CountContaining(LogLevel::Error, " is damaged (not a SQLite database); moved it to "),
              1);
    int moved = 0;
    for (const auto& e : fs::directory_iterator(folder.Path())) {
        // Only the prefix is matched, since the rest of the name is not fixed here. The new
        // database in the same folder is skipped.
        if (!e.path().filename().string().starts_with("prefs.sqlite.broken-")) continue;
        ++moved;
        EXPECT_EQ(ReadBytes(e.path()), "not a database at all");
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Run({"list"}).out, "k\tint\t1\n");
}

} // namespace
