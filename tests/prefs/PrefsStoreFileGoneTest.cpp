// A store whose file is removed or replaced while it is open: SQLite alone would refuse to write (or
// write to a file nobody can reach), so the store writes every value it holds to a file at its path.

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

struct Gone {
    const char* name;
    std::function<void(const fs::path& file)> act;
};

TEST(PrefsStoreFileGone, NextFlushWritesEveryValueToAFileAtThePath) {
    const Gone cases[] = {
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        // A save put in its place from elsewhere: what the running store holds wins.
        {"replaced", [](const fs::path& file) {
             qs::PrefsStore other;
             fs::path elsewhere = file.parent_path() / "elsewhere";
             fs::create_directories(elsewhere);
             ASSERT_TRUE(other.Open(elsewhere));
             other.SetInt("stranger", 1);
             ASSERT_TRUE(other.SaveAll());
             other.Close();
             fs::rename(elsewhere / qs::PrefsStore::FILE_NAME, file);
         }},
    };
    for (const Gone& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        qs::PrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("kept", 7);
        store.SetString("name", "quay");
        ASSERT_TRUE(store.SaveAll());
        c.act(store.FilePath());
        store.SetInt("later", 3);
        qs::LogCapture capture;
        EXPECT_TRUE(store.SaveAll());
        EXPECT_EQ(capture.CountLevel(qs::LogLevel::Error), 0);
        EXPECT_FALSE(store.HasUnsavedChanges());

        qs::PrefsStore reader;
        ASSERT_TRUE(reader.Open(dir.Path(), qs::PrefsOpenMode::Inspect));
        EXPECT_EQ(reader.GetInt("kept", 0), 7);
        EXPECT_EQ(reader.GetString("name", ""), "quay");
        EXPECT_EQ(reader.GetInt("later", 0), 3);
        EXPECT_FALSE(reader.HasKey("stranger"));
    }
}

// Until the folder is back the flush fails, saying why, and keeps every change for the next one.
TEST(PrefsStoreFileGone, FolderGoneFailsUntilItIsBack) {
    TempDir root;
    const fs::path dir = root.Path() / "data";
    fs::create_directories(dir);
    qs::PrefsStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("kept", 7);
    ASSERT_TRUE(store.SaveAll());
    fs::remove_all(dir);
    store.SetInt("later", 3);
    {
        qs::LogCapture capture;
        EXPECT_FALSE(store.SaveAll());
        EXPECT_EQ(capture.Count(qs::LogLevel::Error, "prefs: saving to " + store.FilePath().string() +
                                                         " failed: the file was removed with its folder " +
                                                         dir.string()),
                  1);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    fs::create_directories(dir);
    EXPECT_TRUE(store.SaveAll());
    qs::PrefsStore reader;
    ASSERT_TRUE(reader.Open(dir, qs::PrefsOpenMode::Inspect));
    EXPECT_EQ(reader.GetInt("kept", 0), 7);
    EXPECT_EQ(reader.GetInt("later", 0), 3);
}

} // namespace
