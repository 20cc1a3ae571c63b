#include "engine/prefs/DataDir.h"

#include "prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>

using namespace qs;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the scope of a test and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataDir, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/quayside"},
        {nullptr, "/home/ann", "/home/ann/.local/share/quayside"},
        {"", "/home/ann", "/home/ann/.local/share/quayside"},
        // Relative XDG paths are invalid and ignored.
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/quayside"},
    };
    for (const Case& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataDir, EnsureCreatesNestedFoldersAndRejectsAFile) {
    TempFolder folder;
    fs::path nested = folder.Path() / "a" / "b" / "quayside";
    std::string error;
    EXPECT_TRUE(EnsureDataDir(nested, error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDataDir(nested, error)) << error;

    fs::path file = folder.Path() / "plain";
    WriteBytes(file, "x");
    EXPECT_FALSE(EnsureDataDir(file, error));
    EXPECT_EQ(error, "cannot create data folder " + file.string() + ": Not a directory");
    EXPECT_FALSE(EnsureDataDir({}, error));
    EXPECT_EQ(error, "no data folder: neither XDG_DATA_HOME nor HOME is set");
}

// flock locks belong to an open file description, so two locks of one process conflict like two
// processes would.
TEST(DataDirLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempFolder folder;
    DataDirLock second;
    {
        DataDirLock first;
        ASSERT_TRUE(first.Acquire(folder.Path())) << first.Error();
        EXPECT_TRUE(first.IsHeld());
        EXPECT_FALSE(second.Acquire(folder.Path()));
        EXPECT_TRUE(second.InUse());
        EXPECT_FALSE(second.IsHeld());
        EXPECT_EQ(second.Error(), DataDirInUseMessage(folder.Path()));
        EXPECT_EQ(DataDirInUseMessage(folder.Path()),
                  "data folder " + folder.Path().string() + " is in use by another Quayside process");

        first.Release();
        EXPECT_TRUE(second.Acquire(folder.Path())) << second.Error();
        second.Release();
        ASSERT_TRUE(first.Acquire(folder.Path()));
    }
    // The destructor released it.
    EXPECT_TRUE(second.Acquire(folder.Path())) << second.Error();
}

// The lock is the folder's own: no file in it, deleted while a game runs, lets a second holder in.
TEST(DataDirLock, DeletingEveryFileOfTheFolderKeepsItLocked) {
    TempFolder folder;
    WriteBytes(folder.Path() / "quayside.lock", "");
    DataDirLock first;
    ASSERT_TRUE(first.Acquire(folder.Path())) << first.Error();
    for (const auto& e : fs::directory_iterator(folder.Path()))
        fs::remove_all(e.path());
    DataDirLock second;
    EXPECT_FALSE(second.Acquire(folder.Path()));
    EXPECT_TRUE(second.InUse());
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "the lock leaves no file behind";
}

TEST(DataDirLock, MissingFolderIsAnErrorNotInUse) {
    TempFolder folder;
    DataDirLock lock;
    fs::path missing = folder.Path() / "missing";
    EXPECT_FALSE(lock.Acquire(missing));
    EXPECT_FALSE(lock.InUse());
    EXPECT_EQ(lock.Error(),
              "cannot open the data folder " + missing.string() + " to lock it: No such file or directory");
}

} // namespace
