/*
 * Checks where the data and cache folders are placed, how they are made, and how one process at a
 * time holds the data folder. Placement depends on environment variables alone, so those cases
 * touch no files; the others work in a temporary folder. Making a folder reports failure through a
 * bool and an error text, and the texts are compared whole because they name the path and the
 * reason. The lock tests use two lock objects in one process, and tell a folder held by someone
 * else from one that cannot be opened.
 */
#include "engine/prefs/DataDir.h"

#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qs;
using testsupport::EnvVar;
using testsupport::TempDir;
using testsupport::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Each folder follows its own XDG variable, else its place under the home folder; the other
// variable is set to show that it plays no part.
TEST(DataDir, DataAndCacheFollowTheirXdgVariableThenHome) {
    // The folder function is a pointer so that data and cache share one loop. A null xdg stands
    // for an unset variable, which must act the same as an empty one.
    struct Case {
        fs::path (*folder)();
        const char* variable;
        const char* other;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {DefaultDataDir, "XDG_DATA_HOME", "XDG_CACHE_HOME", "/data/xdg", "/data/xdg/quayside"},
        {DefaultDataDir, "XDG_DATA_HOME", "XDG_CACHE_HOME", nullptr, "/home/ann/.local/share/quayside"},
        {DefaultDataDir, "XDG_DATA_HOME", "XDG_CACHE_HOME", "", "/home/ann/.local/share/quayside"},
        // Relative XDG paths are invalid and ignored.
        {DefaultDataDir, "XDG_DATA_HOME", "XDG_CACHE_HOME", "relative/xdg", "/home/ann/.local/share/quayside"},
        {DefaultCacheDir, "XDG_CACHE_HOME", "XDG_DATA_HOME", "/data/cache", "/data/cache/quayside"},
        {DefaultCacheDir, "XDG_CACHE_HOME", "XDG_DATA_HOME", nullptr, "/home/ann/.cache/quayside"},
        {DefaultCacheDir, "XDG_CACHE_HOME", "XDG_DATA_HOME", "", "/home/ann/.cache/quayside"},
        {DefaultCacheDir, "XDG_CACHE_HOME", "XDG_DATA_HOME", "relative/cache", "/home/ann/.cache/quayside"},
    };
    for (const Case& c : cases) {
        EnvVar xdg(c.variable, c.xdg);
        // An absolute path, so it would be accepted and show up in the result if the wrong
        // variable were read.
        EnvVar other(c.other, "/elsewhere");
        EnvVar home("HOME", "/home/ann");
        // Streaming a null char pointer is not allowed, hence the replacement text for the unset
        // case.
        EXPECT_EQ(c.folder(), fs::path(c.expected)) << c.variable << "=" << (c.xdg ? c.xdg : "(unset)");
    }
}

// Folders the game makes for its cache are the user's alone; one the user made keeps its mode.
TEST(DataDir, EnsureCacheMakesPrivateFoldersAndRejectsAFile) {
    TempDir folder;
    // Keeps only the permission bits. A path that cannot be read gives 0, which fails the
    // comparisons below instead of passing unnoticed.
    const auto modeOf = [](const fs::path& p) {
        struct stat st {};
        return stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    };
    fs::create_directory(folder.Path() / "home");
    // Set explicitly because the mode create_directory gives depends on the umask of whoever runs
    // the test.
    fs::permissions(folder.Path() / "home", fs::perms(0755));
    const fs::path cache = folder.Path() / "home" / ".cache" / "quayside";
    std::string error;
    ASSERT_TRUE(EnsureCacheDir(cache, error)) << error;
    EXPECT_TRUE(fs::is_directory(cache));
    // Both levels that had to be made, .cache and quayside, are private, while the home folder
    // that was already there stays at 0755.
    EXPECT_EQ(modeOf(cache), 0700u);
    EXPECT_EQ(modeOf(cache.parent_path()), 0700u);
    EXPECT_EQ(modeOf(folder.Path() / "home"), 0755u);
    // An existing folder is a success, so the call can be repeated at every launch.
    EXPECT_TRUE(EnsureCacheDir(cache, error)) << error;

    const fs::path file = folder.Path() / "plain";
    WriteBytes(file, "x");
    // Two different failures: here a parent of the wanted folder is a plain file, so creation
    // fails; below, the path itself is the file, which has its own message.
    EXPECT_FALSE(EnsureCacheDir(file / "quayside", error));
    EXPECT_EQ(error, "cannot create cache folder " + (file / "quayside").string() + ": Not a directory");
    EXPECT_FALSE(EnsureCacheDir(file, error));
    EXPECT_EQ(error, "cache folder " + file.string() + " is not a folder");
    EXPECT_FALSE(EnsureCacheDir({}, error));
    EXPECT_EQ(error, "no cache folder: neither XDG_CACHE_HOME nor HOME is set");
}

// The data folder's counterpart of the cache test. A plain file at the path is reported here as a
// failure to create, with the system's reason, not with the cache's separate message.
TEST(DataDir, EnsureCreatesNestedFoldersAndRejectsAFile) {
    TempDir folder;
    fs::path nested = folder.Path() / "a" / "b" / "quayside";
    std::string error;
    EXPECT_TRUE(EnsureDataDir(nested, error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDataDir(nested, error)) << error;

    fs::path file = folder.Path() / "plain";
    WriteBytes(file, "x");
    EXPECT_FALSE(EnsureDataDir(file, error));
    EXPECT_EQ(error, "cannot create data folder " + file.string() + ": Not a directory");
    // An empty path is what is left when no variable gives a place, so the error names the
    // variables to set.
    EXPECT_FALSE(EnsureDataDir({}, error));
    EXPECT_EQ(error, "no data folder: neither XDG_DATA_HOME nor HOME is set");
}

// flock locks belong to an open file description, so two locks of one process conflict like two
// processes would.
TEST(DataDirLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir folder;
    // Declared outside the block so that it outlives first and can try again after first is
    // destroyed.
    DataDirLock second;
    {
        DataDirLock first;
        ASSERT_TRUE(first.Acquire(folder.Path())) << first.Error();
        EXPECT_TRUE(first.IsHeld());
        // A refused attempt leaves second usable: it records why, holds nothing, and can call
        // Acquire again later.
        EXPECT_FALSE(second.Acquire(folder.Path()));
        EXPECT_TRUE(second.InUse());
        EXPECT_FALSE(second.IsHeld());
        EXPECT_EQ(second.Error(), DataDirInUseMessage(folder.Path()));
        EXPECT_EQ(DataDirInUseMessage(folder.Path()),
                  "data folder " + folder.Path().string() + " is in use by another Quayside process");

        first.Release();
        EXPECT_TRUE(second.Acquire(folder.Path())) << second.Error();
        // second has to let go before first can take the folder again. first then stays locked to
        // the end of the block, so that its destructor has something to release.
        second.Release();
        ASSERT_TRUE(first.Acquire(folder.Path()));
    }
    // The destructor released it.
    EXPECT_TRUE(second.Acquire(folder.Path())) << second.Error();
}

// The lock is the folder's own: no file in it, deleted while a game runs, lets a second holder in.
TEST(DataDirLock, DeletingEveryFileOfTheFolderKeepsItLocked) {
    TempDir folder;
    WriteBytes(folder.Path() / "quayside.lock", "");
    DataDirLock first;
    ASSERT_TRUE(first.Acquire(folder.Path())) << first.Error();
    // Empties the folder while the lock is held, as a user cleaning up by hand might.
    for (const auto& e : fs::directory_iterator(folder.Path()))
        fs::remove_all(e.path());
    DataDirLock second;
    EXPECT_FALSE(second.Acquire(folder.Path()));
    EXPECT_TRUE(second.InUse());
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "the lock leaves no file behind";
}

// A caller can tell the two refusals apart: InUse() stays false when the folder could not even be
// opened, and Error() gives the system's reason.
TEST(DataDirLock, MissingFolderIsAnErrorNotInUse) {
    TempDir folder;
    DataDirLock lock;
    fs::path missing = folder.Path() / "missing";
    EXPECT_FALSE(lock.Acquire(missing));
    EXPECT_FALSE(lock.InUse());
    EXPECT_EQ(lock.Error(),
              "cannot open the data folder " + missing.string() + " to lock it: No such file or directory");
}

} // namespace
