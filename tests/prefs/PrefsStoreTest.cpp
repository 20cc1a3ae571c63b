/*
 * Exercises the preference store, which keeps typed values in memory and writes them to an SQLite
 * file when SaveAll is called. Changes travel from a Set or Delete call into memory, then to the
 * file in one flush, and closing without a flush drops them. Opening is where most of the care
 * lies: a damaged file is moved aside and replaced by the last good copy or an empty store, a
 * newer file is left alone, and an unusable path leaves a store in memory only. The tests damage
 * files byte by byte and check the files left behind, the log lines and the values loaded.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <sqlite3.h>

using namespace qs;
using testsupport::TempDir;
using testsupport::WriteBytes;
using testsupport::ReadBytes;
namespace fs = std::filesystem;

namespace {

// Writes through SQLite directly, past the store, so that a test can have layouts and rows the
// store would not write itself. The sql may hold several statements, which sqlite3_exec runs in
// turn.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // SQLite allocated the message, so SQLite must free it; a null pointer, as after success, does
    // nothing.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path());
    return found;
}

class PrefsStoreTest : public testing::Test {
protected:
    fs::path File() const { return folder.Path() / PrefsStore::FILE_NAME; }
    // Close does not flush, so whatever was not saved is gone and the reads that follow come from
    // the file.
    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(folder.Path()));
    }

    // Declared before store on purpose: members are destroyed in reverse order, so the store lets
    // go of its file before the folder is deleted.
    TempDir folder;
    PrefsStore store;
};

TEST_F(PrefsStoreTest, OpenCreatesTheFileAndStartsEmpty) {
    ASSERT_FALSE(fs::exists(File()));
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("missing", 7), 7);
}

TEST_F(PrefsStoreTest, EveryKindRoundTripsThroughTheFile) {
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetInt("int.max", INT32_MAX);
    store.SetInt("int.min", INT32_MIN);
    store.SetFloat("float.tenth", 0.1f);
    store.SetFloat("float.negzero", -0.0f);
    store.SetFloat("float.inf", std::numeric_limits<float>::infinity());
    store.SetFloat("float.nan", std::nanf(""));
    store.SetString("string.empty", "");
    // The length is given because a plain literal would end at its nul after 13 bytes. All 24
    // count: 22 characters with the tab and the nul, and 2 bytes for the accented letter.
    store.SetString("string.text", std::string("tab\there, nul\0inside, \xc3\xa9", 24));
    ASSERT_TRUE(store.SaveAll());
    Reopen();

    EXPECT_EQ(store.GetInt("int.max", 0), INT32_MAX);
    EXPECT_EQ(store.GetInt("int.min", 0), INT32_MIN);
    EXPECT_EQ(store.GetFloat("float.tenth", 0), 0.1f);
    EXPECT_EQ(store.GetFloat("float.negzero", 1), 0.0f);
    // -0.0f compares equal to 0.0f, so only the sign bit shows that the sign survived.
    EXPECT_TRUE(std::signbit(store.GetFloat("float.negzero", 1)));
    EXPECT_EQ(store.GetFloat("float.inf", 0), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(store.GetFloat("float.nan", 0)));
    EXPECT_TRUE(store.HasKey("string.empty"));
    // With "def" as the default, an empty result can only be the stored empty text, not a missing
    // key.
    EXPECT_EQ(store.GetString("string.empty", "def"), "");
    EXPECT_EQ(store.GetString("string.text", ""), std::string("tab\there, nul\0inside, \xc3\xa9", 24));

    std::vector<std::string> keys;
    for (const auto& e : store.Entries())
        keys.push_back(e.key);
    // Entries come sorted by key, not in the order they were set: the floats lead although the
    // ints were set first.
    EXPECT_EQ(keys, (std::vector<std::string>{"float.inf", "float.nan", "float.negzero", "float.tenth",
                                              "int.max", "int.min", "string.empty", "string.text"}));
    EXPECT_EQ(store.KindOf("int.max"), PrefKind::Int);
    EXPECT_EQ(store.KindOf("float.tenth"), PrefKind::Float);
    EXPECT_EQ(store.KindOf("string.text"), PrefKind::String);
    EXPECT_EQ(store.KindOf("missing"), std::nullopt);
}

// Values are not converted between kinds: the int 5 read as a float gives the default -1, not 5.0.
// The kind belongs to the key's latest set.
TEST_F(PrefsStoreTest, ReadOfAnotherKindGivesTheDefault) {
    store.OpenInMemory();
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    EXPECT_EQ(store.GetFloat("i", -1), -1);
    EXPECT_EQ(store.GetString("i", "def"), "def");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "def"), "def");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1), -1);
    // A set of another kind replaces the kind.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.KindOf("i"), PrefKind::String);
}

TEST_F(PrefsStoreTest, ChangesAfterTheLastFlushAreNotOnDisk) {
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetInt("saved", 1);
    store.SetString("kept", "yes");
    ASSERT_TRUE(store.SaveAll());
    store.SetInt("saved", 2);
    store.SetInt("never", 3);
    // One change of each sort is left unsaved: an overwrite, a new key and a delete. All three
    // must be undone by the reopening.
    store.DeleteKey("kept");
    Reopen();
    EXPECT_EQ(store.GetInt("saved", 0), 1);
    EXPECT_FALSE(store.HasKey("never"));
    EXPECT_EQ(store.GetString("kept", ""), "yes");
}

// A record set again unchanged (every periodic save sets them all) is not written again; a changed one
// is, into the text it replaces, and a key that was removed or a store that was emptied takes the same
// value again as new.
TEST_F(PrefsStoreTest, ATextSetAgainIsWrittenOnlyWhenChangedOrAfterItWasRemoved) {
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetString("cranes", R"({"target":[8,8]})");
    store.SetInt("kind", 1);
    ASSERT_TRUE(store.SaveAll());
    store.SetString("cranes", R"({"target":[8,8]})");
    // The text equals the one already saved, so the store counts it as no change and a periodic
    // save has nothing to write.
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetString("cranes", R"({"target":[9,8]})");
    // This key was saved as an int, so the text has to replace both its value and its kind.
    store.SetString("kind", "now text");
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.SaveAll());
    Reopen();
    EXPECT_EQ(store.GetString("cranes", ""), R"({"target":[9,8]})");
    EXPECT_EQ(store.KindOf("kind"), PrefKind::String);

    struct Case {
        const char* name;
        void (*remove)(PrefsStore&);
    };
    // Removal must also forget the text held for comparison. If it did not, setting [9,8] again
    // would look unchanged and the key would be missing from the file after the next flush. The
    // second case starts from the key the first one stored again.
    for (const Case& c : {Case{"DeleteKey", [](PrefsStore& s) { s.DeleteKey("cranes"); }},
                          Case{"DeleteAll", [](PrefsStore& s) { s.DeleteAll(); }}}) {
        SCOPED_TRACE(c.name);
        c.remove(store);
        ASSERT_TRUE(store.SaveAll());
        store.SetString("cranes", R"({"target":[9,8]})");
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.SaveAll());
        Reopen();
        EXPECT_EQ(store.GetString("cranes", ""), R"({"target":[9,8]})");
    }
}

TEST_F(PrefsStoreTest, FlushWritesDeletesAndDeleteAll) {
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.SaveAll());

    store.DeleteKey("b");
    // Deleted and set again before one flush: the later change wins, so c is stored as 30. b has
    // only the delete, and a changes from int to float.
    store.DeleteKey("c");
    store.SetInt("c", 30);
    store.SetFloat("a", 1.5f);
    ASSERT_TRUE(store.SaveAll());
    Reopen();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c", 0), 30);
    EXPECT_EQ(store.GetFloat("a", 0), 1.5f);

    // The wipe and the new key go out in one flush, and their order must hold: the key set after
    // the wipe is the only row left.
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("after", "x");
    ASSERT_TRUE(store.SaveAll());
    Reopen();
    ASSERT_EQ(store.Entries().size(), 1u);
    EXPECT_EQ(store.GetString("after", ""), "x");
}

TEST_F(PrefsStoreTest, FlushOutcomeDependsOnWhereTheStoreLives) {
    LogCapture capture;
    // A store that was never opened refuses to save and logs why.
    EXPECT_FALSE(store.SaveAll());
    EXPECT_EQ(capture.Count(LogLevel::Error, "prefs: not saved: the store is not open"), 1);

    store.OpenInMemory();
    store.SetInt("k", 1);
    // In memory there is no file to fail, so a flush succeeds while leaving no file in the folder.
    EXPECT_TRUE(store.SaveAll());
    EXPECT_EQ(store.GetInt("k", 0), 1);
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "prefs").empty());
    // The capture covers both halves of the test, so a count still at 1 means the in-memory flush
    // added no error.
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
}

// A failed open still gives a working store: reads and sets go on in memory and only saving is
// refused. The error line comes once at the open and a different one at the save.
TEST_F(PrefsStoreTest, MissingFolderKeepsValuesInMemoryAndFailsToSave) {
    fs::path missing = folder.Path() / "no" / "such";
    LogCapture capture;
    EXPECT_FALSE(store.Open(missing));
    std::string file = (missing / PrefsStore::FILE_NAME).string();
    EXPECT_EQ(capture.Count(LogLevel::Error, "prefs: cannot use " + file +
                                                 " (unable to open database file); preferences are kept in "
                                                 "memory only and will not be saved"),
              1);
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k", 0), 4);
    EXPECT_FALSE(store.SaveAll());
    EXPECT_EQ(capture.Count(LogLevel::Error, "prefs: not saved: " + file +
                                                 " cannot be used; preferences are kept in memory only"),
              1);
    // The store does not make the folder it is given; that has to be done beforehand.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrefsStoreTest, FailedFlushReportsTheError) {
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetInt("k", 1);
    // Without its folder SQLite cannot make the transaction's journal.
    fs::remove_all(folder.Path());
    LogCapture capture;
    EXPECT_FALSE(store.SaveAll());
    EXPECT_EQ(capture.CountContaining(LogLevel::Error, "prefs: saving to " + File().string() + " failed: "),
              1);
    // A failed flush must not leave the store looking as if work were still under way.
    EXPECT_FALSE(store.IsBusy());
}

// The browser copies its file to IndexedDB when the count moves: it must move for every transaction
// that reached the file and for nothing else.
TEST_F(PrefsStoreTest, FileWritesCountOnlyTransactionsThatReachedTheFile) {
    store.OpenInMemory();
    store.SetInt("k", 1);
    ASSERT_TRUE(store.SaveAll());
    const uint64_t start = store.FileWrites();
    EXPECT_EQ(start, 0u) << "an in-memory store writes no file";
    store.Close();

    ASSERT_TRUE(store.Open(folder.Path()));
    // The database was made by Open, yet this flush has no changes to carry and must not count.
    ASSERT_TRUE(store.SaveAll());
    EXPECT_EQ(store.FileWrites(), start) << "a flush with nothing changed writes nothing";
    store.SetInt("k", 2);
    store.SetInt("j", 3);
    ASSERT_TRUE(store.SaveAll());
    // Two changed keys go out in one transaction, so the count rises by one, not two.
    EXPECT_EQ(store.FileWrites(), start + 1);
    store.DeleteKey("j");
    ASSERT_TRUE(store.SaveAll());
    EXPECT_EQ(store.FileWrites(), start + 2);

    store.SetInt("k", 4);
    // Takes the folder away between the change and the flush, so the transaction cannot reach a
    // file.
    fs::remove_all(folder.Path());
    LogCapture capture;
    EXPECT_FALSE(store.SaveAll());
    EXPECT_EQ(store.FileWrites(), start + 2) << "a failed flush";
}

// One way a file can be unusable at opening, with the reason the log must give for it. Every case
// ends the same way: moved aside, empty start.
struct DamagedCase {
    const char* name;
    // Makes the damaged file.
    void (*make)(const fs::path& file);
    // The reason the error line gives, or its start when it ends with '*'.
    std::string_view why;
};

const DamagedCase DAMAGED_CASES[] = {
    {"text", [](const fs::path& f) { WriteBytes(f, "garbage"); }, "not a SQLite database"},
    {"header prefix", [](const fs::path& f) { WriteBytes(f, "SQLite format"); }, "not a SQLite database"},
    {"header then noise",
     [](const fs::path& f) {
         // The 16 bytes of the true header, its closing nul included, and 4080 of noise make one
         // page of 4096. The header check passes, so the damage is found only when SQLite reads
         // further.
         WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
     },
     "file is not a database"},
    {"folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
    {"other tables", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores (name, points)"); },
     "no table prefs (key, kind, value)"},
    {"version 0",
     [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)"); },
     "unknown schema version 0"},
    {"bad row",
     [](const fs::path& f) {
         // The version and layout are right here, so the row itself is what gets refused: text
         // under a key marked as int.
         MakeDatabase(f,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value); PRAGMA user_version = 1;"
                      "INSERT INTO prefs VALUES ('gold', 'int', 'lots')");
     },
     "bad row for key \"gold\""},
    {"int out of range",
     [](const fs::path& f) {
         // 4294967296 is 2 to the 32nd, far above the int32 limit of 2147483647. Cut to 32 bits it
         // would read as 0, so it must be rejected and not shortened.
         MakeDatabase(f,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value); PRAGMA user_version = 1;"
                      "INSERT INTO prefs VALUES ('big', 'int', 4294967296)");
     },
     "bad row for key \"big\""},
    {"broken page",
     [](const fs::path& f) {
         {
             // The inner block destroys the store before the file is read, so that the bytes are
             // those of a closed database.
             PrefsStore s;
             ASSERT_TRUE(s.Open(f.parent_path()));
             for (int i = 0; i < 400; ++i)
                 s.SetString("key" + std::to_string(i), std::string(100, 'v'));
             ASSERT_TRUE(s.SaveAll());
         }
         std::string bytes = ReadBytes(f);
         // 400 values of 100 bytes make 40000 bytes, well over three pages. The check keeps the
         // overwrite below inside the file.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites the third page, bytes 8192 to 12287. The header on the first page stays
         // whole, so the file still opens and it takes the integrity check to notice.
         bytes.replace(2 * 4096, 4096, std::string(4096, '\xff'));
         WriteBytes(f, bytes);
     },
     "integrity check: *** in database main ***; Page *"},
};

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
    // The stamp has no counter at its end, since a fresh folder has no earlier file of that name.
    const std::regex brokenName(R"(prefs\.sqlite\.broken-\d{8}T\d{6}Z)");
    for (const DamagedCase& c : DAMAGED_CASES) {
        SCOPED_TRACE(c.name);
        // A folder per case, or the file moved aside by one case would be counted in the next.
        TempDir caseFolder;
        fs::path file = caseFolder.Path() / PrefsStore::FILE_NAME;
        c.make(file);
        // An ASSERT inside make returns only from make, so the test has to stop itself here.
        if (HasFatalFailure()) return;
        bool isFolder = fs::is_directory(file);
        // A folder in the file's place has no bytes to compare; for that case only the move and
        // its name are checked.
        std::string original = isFolder ? "" : ReadBytes(file);

        PrefsStore s;
        LogCapture capture;
        ASSERT_TRUE(s.Open(caseFolder.Path()));

        auto moved = FilesStartingWith(caseFolder.Path(), "prefs.sqlite.broken-");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0].filename().string(), brokenName)) << moved[0];
        if (!isFolder) {
            EXPECT_EQ(ReadBytes(moved[0]), original);
        }
        ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1);
        std::string line = capture.Lines()[0].text;
        std::string before = "prefs: " + file.string() + " is damaged (";
        std::string after = "); moved it to " + moved[0].string() + " and starting with empty preferences";
        // Where the reason ends in '*', the rest of it is SQLite's own wording, so only the start
        // and the end of the line are compared.
        if (c.why.ends_with('*')) {
            std::string start = before + std::string(c.why.substr(0, c.why.size() - 1));
            EXPECT_TRUE(line.starts_with(start) && line.ends_with(after)) << line;
            // An integrity report can run over several lines, but the log entry has to stay on
            // one.
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        } else {
            EXPECT_EQ(line, before + std::string(c.why) + after);
        }

        EXPECT_TRUE(s.Entries().empty());
        s.SetInt("fresh", 9);
        ASSERT_TRUE(s.SaveAll());
        s.Close();
        ASSERT_TRUE(s.Open(caseFolder.Path()));
        EXPECT_EQ(s.GetInt("fresh", 0), 9);
        // Still one: the reopening found the new file sound and moved nothing.
        EXPECT_EQ(FilesStartingWith(caseFolder.Path(), "prefs.sqlite.broken-").size(), 1u);
    }
}

TEST_F(PrefsStoreTest, DamagedFileThatCannotBeMovedIsLeftAlone) {
    // A folder path so long that the file's own name still fits the system's path limit but the
    // moved-aside name does not: the rename fails while the file stays readable.
    fs::path dir = folder.Path();
    // Leaves 16 characters to the limit. The moved-aside name adds 24, as in
    // .broken-20261223T101500Z, and so goes over it.
    const size_t fileLength = PATH_MAX - 16;
    // The 1 is for the slash between the folder and the file name.
    const size_t dirLength = fileLength - 1 - std::string(PrefsStore::FILE_NAME).size();
    while (dir.string().size() + 1 < dirLength) {
        // What is left after the next slash. Parts are capped at 200 characters because a single
        // name has a limit of its own, commonly 255.
        size_t room = dirLength - dir.string().size() - 1;
        dir /= std::string(std::min<size_t>(room, 200), 'd');
    }
    // The whole case rests on this exact length, so it is checked before anything is made.
    ASSERT_EQ(dir.string().size(), dirLength);
    fs::create_directories(dir);
    fs::path file = dir / PrefsStore::FILE_NAME;
    WriteBytes(file, "garbage");

    LogCapture capture;
    EXPECT_FALSE(store.Open(dir));
    EXPECT_EQ(
        capture.Count(LogLevel::Error, "prefs: " + file.string() +
                                           " is damaged (not a SQLite database) and cannot be moved aside "
                                           "(File name too long); preferences are kept in memory only and "
                                           "will not be saved"),
        1);
    // Open returned false, yet the store counts as open: it works in memory. Callers must look at
    // the result of Open to know whether saves will last.
    EXPECT_TRUE(store.IsOpen());
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);
    EXPECT_FALSE(store.SaveAll());
    EXPECT_EQ(capture.Count(LogLevel::Error, "prefs: not saved: " + file.string() +
                                                 " cannot be used; preferences are kept in memory only"),
              1);
    store.Close();
    EXPECT_EQ(ReadBytes(file), "garbage");
    // The damaged file is the only one: no new database, no copy, no half-made move.
    EXPECT_EQ(FilesStartingWith(dir, "prefs").size(), 1u);
}

// Damage that SQLite's own checks miss, or that loses a whole save: each is caught, moved aside, and
// the copy kept at the last clean start is loaded instead of an empty store.
struct LaterDamage {
    // Changes the bytes of a closed, sound file in place. Unlike the cases above, these start from
    // a file that had been opened cleanly, so a copy exists to fall back on.
    const char* name;
    void (*damage)(std::string& bytes);
};

const LaterDamage LATER_DAMAGE[] = {
    {"cut by one byte", [](std::string& b) { b.pop_back(); }},
    {"cut by a page", [](std::string& b) { b.resize(b.size() - 4096); }},
    // "gold" holds "12345"; '2' (0x32) becomes '3' (0x33), one bit.
    {"a flipped bit inside a value",
     [](std::string& b) {
         size_t at = b.find("12345");
         // Without a match, the index below would lie outside the string.
         ASSERT_NE(at, std::string::npos);
         b[at + 1] ^= 0x01;
     }},
    {"overwritten", [](std::string& b) { b.assign(b.size(), 'x'); }},
};

// Each case goes through three sessions: the first makes the file, the second keeps a copy at its
// start and then saves more, and the third meets the damage. What the second session saved is the
// price of falling back.
TEST_F(PrefsStoreTest, DamagedFileFallsBackToTheCopyKeptAtTheLastCleanStart) {
    for (const LaterDamage& c : LATER_DAMAGE) {
        SCOPED_TRACE(c.name);
        TempDir caseFolder;
        fs::path file = caseFolder.Path() / PrefsStore::FILE_NAME;
        fs::path copy = file.string() + PrefsStore::COPY_SUFFIX;
        PrefsStore s;
        ASSERT_TRUE(s.Open(caseFolder.Path()));
        // Saved in the first session, so it is in the copy, and also the text that one of the
        // damages looks for.
        s.SetString("gold", "12345");
        for (int i = 0; i < 120; ++i)
            s.SetString("key" + std::to_string(i), std::string(60, 'v'));
        ASSERT_TRUE(s.SaveAll());
        s.Close();
        EXPECT_FALSE(fs::exists(copy)) << "a new file has nothing worth a copy";

        // A clean start keeps the copy; play after it changes the file only.
        ASSERT_TRUE(s.Open(caseFolder.Path()));
        ASSERT_TRUE(fs::exists(copy));
        // Set after the copy was made, so it is in the file but not in the copy.
        s.SetString("later", "lost with the damage");
        ASSERT_TRUE(s.SaveAll());
        s.Close();

        std::string bytes = ReadBytes(file);
        c.damage(bytes);
        if (HasFatalFailure()) return;
        WriteBytes(file, bytes);

        LogCapture capture;
        ASSERT_TRUE(s.Open(caseFolder.Path()));
        EXPECT_EQ(s.GetString("gold", ""), "12345");
        EXPECT_EQ(s.GetString("key119", ""), std::string(60, 'v'));
        // Its absence shows that the values came from the copy and not from what could still be
        // read of the file.
        EXPECT_FALSE(s.HasKey("later"));
        auto moved = FilesStartingWith(caseFolder.Path(), "prefs.sqlite.broken-");
        ASSERT_EQ(moved.size(), 1u);
        // The file is set aside with its damage as it was, not repaired or shortened.
        EXPECT_EQ(ReadBytes(moved[0]), bytes);
        ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Lines()[0].text.ends_with("; moved it to " + moved[0].string() +
                                                      " and loaded the last good copy " + copy.string()))
            << capture.Lines()[0].text;

        // The loaded copy is a sound file of its own from now on.
        s.SetString("after", "kept");
        ASSERT_TRUE(s.SaveAll());
        s.Close();
        ASSERT_TRUE(s.Open(caseFolder.Path()));
        EXPECT_EQ(s.GetString("after", ""), "kept");
        EXPECT_EQ(FilesStartingWith(caseFolder.Path(), "prefs.sqlite.broken-").size(), 1u);
    }
}

// A killed game leaves its flushes in the write-ahead log beside a file that holds fewer pages than
// file and log together: that pair is whole, not cut short, for play and for inspection alike.
TEST_F(PrefsStoreTest, FileAndLogLeftByAKilledGameLoadWhole) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's store keeps a rollback journal";
#endif
    TempDir killed;
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetString("gold", "12345");
    for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    // The flush has to happen before the folder is copied, and the store must still be open then:
    // closing normally folds the log into the file and removes it.
    ASSERT_TRUE(store.SaveAll());
    // The folder as a SIGKILL would leave it: copied while the store still has it open.
    for (const auto& e : fs::directory_iterator(folder.Path()))
        fs::copy_file(e.path(), killed.Path() / e.path().filename());
    ASSERT_TRUE(fs::exists(killed.Path() / "prefs.sqlite-wal"));
    ASSERT_LT(fs::file_size(killed.Path() / PrefsStore::FILE_NAME), 10 * 4096u) << "the rows are in the log";
    store.Close();

    // Inspect goes first, while the pair is still as the kill left it; opening for play may write
    // to the folder.
    for (PrefsOpenMode how : {PrefsOpenMode::Inspect, PrefsOpenMode::Play}) {
        LogCapture capture;
        PrefsStore s;
        ASSERT_TRUE(s.Open(killed.Path(), how));
        EXPECT_EQ(s.GetString("gold", ""), "12345");
        EXPECT_EQ(s.GetString("key199", ""), std::string(100, 'v'));
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
        // A file shorter than its header tells must not be taken for a cut one when the log holds
        // the missing pages.
        EXPECT_TRUE(FilesStartingWith(killed.Path(), "prefs.sqlite.broken-").empty());
    }
}

TEST_F(PrefsStoreTest, DamagedCopyTooStartsEmptyAndSaysSo) {
    ASSERT_TRUE(store.Open(folder.Path()));
    store.SetInt("k", 1);
    ASSERT_TRUE(store.SaveAll());
    // The copy is kept at a clean start that finds saved values, so the store must be opened a
    // second time to get one.
    Reopen();
    store.Close();
    fs::path copy = File().string() + PrefsStore::COPY_SUFFIX;
    WriteBytes(copy, "garbage");
    // The two texts differ, so that the last check can tell an untouched copy from one overwritten
    // with the damaged file.
    WriteBytes(File(), "garbage too");
    LogCapture capture;
    ASSERT_TRUE(store.Open(folder.Path()));
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Lines()[0].text.ends_with("; the last good copy " + copy.string() +
                                                  " is unusable too (not a SQLite database); starting with "
                                                  "empty preferences"))
        << capture.Lines()[0].text;
    EXPECT_EQ(ReadBytes(copy), "garbage") << "the copy is left for whoever wants to look at it";
}

// A file of an older layout (no checksum) reads as it is and is brought up to date by its next flush,
// from when on its rows are checked.
TEST_F(PrefsStoreTest, FileWithoutChecksumLoadsAndGainsOneAtTheNextFlush) {
    MakeDatabase(File(), "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
                         "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('gold', 'string', '12345')");
    ASSERT_TRUE(store.Open(folder.Path(), PrefsOpenMode::Edit));
    EXPECT_EQ(store.GetString("gold", ""), "12345");
    // The flush needs something to write; this one change is enough to bring the layout up to date
    // with it.
    store.SetInt("k", 1);
    ASSERT_TRUE(store.SaveAll());
    store.Close();
    std::string bytes = ReadBytes(File());
    size_t at = bytes.find("12345");
    ASSERT_NE(at, std::string::npos);
    // Turns 12345 into 13345. Before the flush nothing in the file would have contradicted that;
    // now the checksum does.
    bytes[at + 1] ^= 0x01;
    WriteBytes(File(), bytes);
    LogCapture capture;
    ASSERT_TRUE(store.Open(folder.Path(), PrefsOpenMode::Edit));
    // There is no copy to fall back on here, so the damaged file leads to an empty store and the
    // wrong value is not handed out.
    EXPECT_FALSE(store.HasKey("gold"));
    EXPECT_EQ(capture.CountContaining(LogLevel::Error, "(the stored values do not match their checksum)"), 1);
}

// Not damage: a newer game's file is left exactly as it is, whatever the mode.
TEST_F(PrefsStoreTest, FileOfANewerVersionIsLeftAsItIsAndReported) {
    // The extra column fits no layout this store reads, so the version has to be judged first or
    // the file would be taken for a damaged one.
    MakeDatabase(File(), "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value, extra);"
                         "PRAGMA user_version = 7");
    const std::string original = ReadBytes(File());
    for (PrefsOpenMode mode : {PrefsOpenMode::Play, PrefsOpenMode::Edit, PrefsOpenMode::Inspect}) {
        LogCapture capture;
        EXPECT_FALSE(store.Open(folder.Path(), mode));
        EXPECT_EQ(store.Failure(), PrefsOpenFailure::Newer);
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Error,
                                "prefs: " + File().string() +
                                    " was saved by a newer version of Quayside (schema version 7; this game "
                                    "reads up to 2); it is left as it is"),
                  1);
        store.SetInt("k", 1);
        // A value set in memory must not reach the newer file, even when a save is asked for
        // outright.
        EXPECT_FALSE(store.SaveAll());
        store.Close();
        EXPECT_EQ(ReadBytes(File()), original);
        EXPECT_EQ(FilesStartingWith(folder.Path(), "prefs").size(), 1u) << "nothing moved, copied or made";
    }
}

TEST_F(PrefsStoreTest, InspectingChangesNothingAndReportsDamage) {
    // To an inspection a missing file is simply an empty store and so a success, whereas a damaged
    // one below makes Open fail.
    EXPECT_TRUE(store.Open(folder.Path(), PrefsOpenMode::Inspect));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(fs::exists(File())) << "a missing file is not made";
    store.Close();

    WriteBytes(File(), "garbage");
    LogCapture capture;
    EXPECT_FALSE(store.Open(folder.Path(), PrefsOpenMode::Inspect));
    EXPECT_EQ(store.Failure(), PrefsOpenFailure::Damaged);
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            "prefs: " + File().string() + " is damaged (not a SQLite database); it is left as it is"),
              1);
    // No move and no fresh start in this mode, so even garbage stays where it is.
    EXPECT_EQ(ReadBytes(File()), "garbage");
    EXPECT_EQ(FilesStartingWith(folder.Path(), "prefs").size(), 1u);
}

// BrokenFilePath only picks a free name and makes nothing; the test creates each file itself so
// that the name counts as taken. With the same second given three times, the names end in Z, Z-2
// and Z-3.
TEST(PrefsBrokenName, UsesUtcTimeAndCountsUpWhenTaken) {
    TempDir folder;
    fs::path file = folder.Path() / "prefs.sqlite";
    const std::time_t when = 1798020900; // 2026-12-23 10:15:00 UTC
    fs::path first = BrokenFilePath(file, when);
    EXPECT_EQ(first, folder.Path() / "prefs.sqlite.broken-20261223T101500Z");
    WriteBytes(first, "");
    fs::path second = BrokenFilePath(file, when);
    EXPECT_EQ(second, folder.Path() / "prefs.sqlite.broken-20261223T101500Z-2");
    WriteBytes(second, "");
    EXPECT_EQ(BrokenFilePath(file, when), folder.Path() / "prefs.sqlite.broken-20261223T101500Z-3");
}

} // namespace
