// When progress reaches the disk while the game plays in-process: at the end of the frame of a
// purchase, a merge, a sale or a world bought, at least every ten seconds of unscaled time, and what a
// failed save at quit reports. The file is read through a connection of its own, as the next start
// would read it.

#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Launch.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/ShipMgr.h"
#include "port/ShipView.h"
#include "port/WorldMgr.h"
#include "support/GameHostTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr float DT = 1.0f / 60;

class FlushInProcess : public testsupport::GameHostTest {
protected:
    void SetUp() override {
        GameHostTest::SetUp();
        for (int i = 0; i < 5; ++i)
            host.Frame(DT);
        ASSERT_NE(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddCrane), nullptr);
    }

    // The value of `key` in the file on disk, as text; nothing when the file does not hold it.
    std::optional<std::string> OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        std::filesystem::path file = data.Path() / qs::PrefsStore::FILE_NAME;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
};

TEST_F(FlushInProcess, EachPaidOrEarnedStepIsOnDiskAtTheEndOfItsFrame) {
    struct Step {
        const char* name;
        void (*act)();
        const char* key;
        const char* stored;
    };
    const Step steps[] = {
        {"a purchase", [] { UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddIncome)->Upgrade(); },
         "Upgrade_AddIncome_World0__Level", "2"},
        {"a world bought", [] { WorldMgr::Instance().GetWorldInfo(1)->Unlock(); }, "World1__Unlock", "1"},
        {"a sale",
         [] {
             WorldMgr::Instance().AddMoney(40);
             WorldMgr::Instance().CollectMoney();
         },
         "Currency__Gold", "190"},
        {"a merge",
         [] {
             for (int i = 0; i < 2; ++i)
                 Send::SendMsg(SendType::AddCrane, {int32_t{0}});
             UpgradeInfo::MergeOver(0);
         },
         "Crane_World0__CraneData", "{\"target\":[1]}"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Well inside the periodic flush's interval, so only the step itself can have flushed.
        host.Frame(DT);
        s.act();
        EXPECT_NE(OnDisk(s.key), std::optional<std::string>(s.stored)) << "not before the frame ends";
        host.Frame(DT);
        EXPECT_EQ(OnDisk(s.key), std::optional<std::string>(s.stored));
    }
}

TEST_F(FlushInProcess, ChangesReachTheDiskWithinTenSecondsOfUnscaledTime) {
    host.Frame(DT);
    LocalSave::SetInt("probe", 5);
    const double changedAt = qs::Time::unscaledTime;
    // Game time stands still; the flush follows the unscaled clock.
    qs::Time::timeScale = 0;
    while (!OnDisk("probe") && qs::Time::unscaledTime - changedAt < 20)
        host.Frame(DT);
    qs::Time::timeScale = 1;
    ASSERT_EQ(OnDisk("probe"), std::optional<std::string>("5"));
    EXPECT_LE(qs::Time::unscaledTime - changedAt, Launch::FLUSH_SECONDS + DT);
}

TEST_F(FlushInProcess, SaveThatFailsAtQuitGivesAFailedStatus) {
    std::filesystem::remove_all(data.Path());
    LocalSave::SetInt("probe", 5);
    qs::LogCapture capture;
    EXPECT_EQ(host.Quit(), EXIT_SAVE_FAILED);
    EXPECT_EQ(capture.Count(qs::LogLevel::Error, "the game quit without saving its last changes"), 1);
}

TEST_F(FlushInProcess, SavedQuitGivesZero) {
    LocalSave::SetInt("probe", 5);
    EXPECT_EQ(host.Quit(), EXIT_OK);
    EXPECT_EQ(OnDisk("probe"), std::optional<std::string>("5"));
}

// A frame of any length steps each ship of the line once; the ships that replace those that left wait
// for the next frame. Before, a huge delta refilled the line for ever.
TEST_F(FlushInProcess, HugeDeltaStepsTheShipLineOnceAndEnds) {
    ShipMgr& ships = ShipMgr::Instance();
    const size_t count = ships.viewList.size();
    ASSERT_GT(count, 0u);
    qs::Time::deltaTime = 1e30f;
    ships.m_Update();
    qs::Time::deltaTime = DT;
    EXPECT_EQ(ships.viewList.size(), count);
    for (ShipView* ship : ships.viewList)
        EXPECT_GT(ship->PosX(), ShipView::LEAVE_X) << "every ship is a replacement, not yet stepped";
}

// The player loop counts no frame as longer than a third of a second, nor a broken delta as time.
TEST_F(FlushInProcess, PlayerLoopCapsTheFrameDelta) {
    struct Case {
        float given;
        float counted;
    };
    const Case cases[] = {{DT, DT}, {0.5f, qs::Time::MAX_DELTA}, {1e30f, qs::Time::MAX_DELTA},
                          {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        const double before = qs::Time::time;
        host.Frame(c.given);
        EXPECT_EQ(qs::Time::unscaledDeltaTime, c.counted) << c.given;
        EXPECT_FLOAT_EQ(static_cast<float>(qs::Time::time - before), c.counted) << c.given;
    }
}

} // namespace
