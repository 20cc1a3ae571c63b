// The disk failing under a running game: the data folder turning read-only, the disk filling up, the
// folder removed. Each failed flush says so in one error line and play goes on; once the trouble is
// over the next flush writes everything, and what the file holds is never damaged. The game runs
// in-process; the file is read through stores and connections of its own, as the next start would.

#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Launch.h"
#include "persistence/LocalSave.h"
#include "platform/GameHost.h"
#include "support/GameReset.h"
#include "support/TempDir.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float DT = 1.0f / 20;
const char* const LEVEL_KEY = "Upgrade_AddIncome_World0__Level";

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Where the trouble happens: the data folder, on a small file system of its own where one is needed.
class Disk {
public:
    virtual ~Disk() = default;
    // Why this machine cannot show the case, or "".
    virtual std::string Prepare(const fs::path& root) {
        dataDir = root / "data";
        fs::create_directories(dataDir);
        return "";
    }
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual void Release() {}
    fs::path dataDir;
};

// Root writes through file modes; the immutable flag stops even root.
class ReadOnlyFolder : public Disk {
public:
    std::string Prepare(const fs::path& root) override {
        Disk::Prepare(root);
        if (geteuid() != 0) return "making the folder immutable needs root";
        if (!Shell("chattr +i '" + dataDir.string() + "'") || !Shell("chattr -i '" + dataDir.string() + "'"))
            return "this file system has no immutable flag (chattr)";
        return "";
    }
    // Every file of the store turns read-only with its folder, as on a file system remounted read-only:
    // the save itself and, while the game has it open, its write-ahead log and shared index.
    void Begin() override {
        for (const fs::path& p : Files()) {
            if (fs::exists(p)) {
                ASSERT_TRUE(Shell("chattr +i '" + p.string() + "'"));
            }
        }
        ASSERT_TRUE(Shell("chattr +i '" + dataDir.string() + "'"));
    }
    void End() override {
        Shell("chattr -i '" + dataDir.string() + "'");
        for (const fs::path& p : Files())
            if (fs::exists(p)) Shell("chattr -i '" + p.string() + "'");
    }
    void Release() override { End(); }

private:
    std::vector<fs::path> Files() const {
        const fs::path file = dataDir / qs::PrefsStore::FILE_NAME;
        return {file, fs::path(file.string() + "-wal"), fs::path(file.string() + "-shm")};
    }
};

// A 256 KB file system, filled to its last byte by another file while the game plays.
class FullDisk : public Disk {
public:
    std::string Prepare(const fs::path& root) override {
        mountPoint = root / "disk";
        fs::create_directories(mountPoint);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
            return std::string("cannot mount a small tmpfs to fill (") + std::strerror(errno) + "; it needs root)";
        mounted = true;
        dataDir = mountPoint / "data";
        fs::create_directories(dataDir);
        return "";
    }
    void Begin() override {
        int fd = open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::vector<char> block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        // The last part block.
        while (write(fd, block.data(), 1) > 0) {
        }
        close(fd);
    }
    void End() override { fs::remove(mountPoint / "filler"); }
    void Release() override {
        if (mounted) umount(mountPoint.c_str());
    }

private:
    fs::path mountPoint;
    bool mounted = false;
};

// The whole folder deleted, and later made again (by whoever removed it, or the player).
class RemovedFolder : public Disk {
public:
    void Begin() override { fs::remove_all(dataDir); }
    void End() override { fs::create_directories(dataDir); }
};

// Keys and values, as text, for comparing and printing.
std::vector<std::string> Text(const std::optional<std::vector<qs::PrefsEntry>>& entries) {
    std::vector<std::string> text;
    if (!entries) return {"(unreadable)"};
    for (const qs::PrefsEntry& e : *entries)
        text.push_back(e.key + "=" + std::visit([](const auto& v) {
                           if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
                           else return std::to_string(v);
                       }, e.value));
    return text;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<Disk>()> make;
    // Why the flush failed, as its error line begins to give it.
    const char* why;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DiskTrouble : public testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        if (host.IsRunning()) host.Quit();
        testsupport::ResetGameState();
        if (disk) disk->Release();
    }

    // Every entry of the file, read as the next start would (without changing it); nothing when the
    // store finds it damaged or cannot read it.
    std::optional<std::vector<qs::PrefsEntry>> Stored() {
        qs::LogCapture quiet;
        qs::PrefsStore store;
        if (!store.Open(disk->dataDir, qs::PrefsOpenMode::Inspect)) return std::nullopt;
        return store.Entries();
    }
    static std::string Level() { return std::to_string(LocalSave::GetInt(LEVEL_KEY, 1)); }
    std::string StoredLevel() {
        auto entries = Stored();
        if (!entries) return "(unreadable)";
        for (const qs::PrefsEntry& e : *entries)
            if (e.key == LEVEL_KEY) return std::to_string(std::get<int32_t>(e.value));
        return "(none)";
    }

    testsupport::TempDir root;
    std::unique_ptr<Disk> disk;
    GameHost host;
};

TEST_P(DiskTrouble, FailedFlushesSaySoPlayGoesOnAndTheNextGoodFlushWritesEverything) {
    disk = GetParam().make();
    const std::string unavailable = disk->Prepare(root.Path());
    if (!unavailable.empty()) GTEST_SKIP() << GetParam().name << ": " << unavailable;

    GameOptions options;
    options.dataDir = disk->dataDir;
    options.logLevel = qs::LogLevel::Error;
    ASSERT_EQ(host.Start(options), EXIT_OK);
    for (int i = 0; i < 5; ++i)
        host.Frame(DT);
    UpgradeInfo* income = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddIncome);
    ASSERT_NE(income, nullptr);
    income->Upgrade();
    host.Frame(DT);
    ASSERT_EQ(StoredLevel(), "2");
    const auto before = Stored();
    ASSERT_TRUE(before.has_value());

    disk->Begin();
    if (HasFatalFailure()) return;
    qs::LogCapture capture;
    income->Upgrade();
    host.Frame(DT);
    const std::string file = (disk->dataDir / qs::PrefsStore::FILE_NAME).string();
    ASSERT_EQ(capture.CountContaining(qs::LogLevel::Error, "prefs: saving to " + file + " failed: " + GetParam().why), 1)
        << "the purchase's flush fails, once";
    EXPECT_EQ(capture.CountLevel(qs::LogLevel::Error), 1);
    // Play goes on through the periodic flushes, which fail too.
    const double troubleFrom = qs::Time::unscaledTime;
    while (qs::Time::unscaledTime - troubleFrom < 2.5 * Launch::FLUSH_SECONDS)
        host.Frame(DT);
    EXPECT_TRUE(host.IsRunning());
    EXPECT_EQ(Level(), "3");
    EXPECT_EQ(capture.CountLevel(qs::LogLevel::Error), 3) << "one line a failed flush";
    if (fs::exists(disk->dataDir)) {
        EXPECT_EQ(Text(Stored()), Text(before)) << "what the file holds is as the last good flush left it";
    }

    disk->End();
    capture.Clear();
    const double endedAt = qs::Time::unscaledTime;
    while (qs::PrefsStore::Instance().HasUnsavedChanges() && qs::Time::unscaledTime - endedAt < 2 * Launch::FLUSH_SECONDS)
        host.Frame(DT);
    EXPECT_LE(qs::Time::unscaledTime - endedAt, Launch::FLUSH_SECONDS + DT) << "the next periodic flush";
    EXPECT_EQ(capture.CountLevel(qs::LogLevel::Error), 0);
    EXPECT_EQ(StoredLevel(), "3");
    EXPECT_EQ(Text(Stored()), Text(qs::PrefsStore::Instance().Entries())) << "everything reached the file";
    EXPECT_EQ(host.Quit(), EXIT_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskTrouble,
    testing::Values(Case{"read-only folder", [] { return std::make_unique<ReadOnlyFolder>(); },
                         "disk I/O error (its folder is read-only: Operation not permitted)"},
                    Case{"full disk", [] { return std::make_unique<FullDisk>(); }, "database or disk is full"},
                    Case{"folder removed", [] { return std::make_unique<RemovedFolder>(); },
                         "the file was removed with its folder"}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

} // namespace
