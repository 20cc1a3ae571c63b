/*
 * Plays the real game without a window, on a save in a temporary folder, one fixed step at a time.
 * The constructor makes the folder, starts the host and warms the port up; each Frame then keeps
 * the boosts on, sells at intervals and runs the host. Allocations are read around the sale and
 * around the host's frame, so their costs can be told apart. The destructor shuts the game down
 * before it deletes the folder.
 */
#include "FullPort.h"

#include "AllocCounter.h"
#include "boosts/FlyRewardMgr.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Launch.h"
#include "frame/Send.h"
#include "frame/Singleton.h"
#include "port/WorldMgr.h"

#include <cstdlib>
#include <string>

namespace bench {
namespace {

constexpr int SELL_EVERY_FRAMES = 600;

std::filesystem::path MakeSave(PortSave save) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qs-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    std::filesystem::path dir = mkdtemp(pattern.data());
    if (save == PortSave::Full) WriteFullPortSave(dir);
    return dir;
}

} // namespace

void WriteFullPortSave(const std::filesystem::path& dir) {
    qs::PrefsStore store;
    store.Open(dir);
    store.SetInt("World1__Unlock", 1);
    store.SetString("Crane_World1__CraneData", R"({"target":[8,8,8,8,8,8,8,8,8,8,8,8,8,8]})");
    store.SetInt("IsFirstShip", 0);
    store.SaveAll();
    store.Close();
}

void EnterFullPort() {
    Send::SendMsg(SendType::ToWorld, {int32_t{1}});
    Send::SendMsg(SendType::OpenBoost);
}

void KeepFullPortBoosts() {
    Send::SendMsg(SendType::OpenClick);
    if (!FlyRewardMgr::Instance().BoostOpen) Send::SendMsg(SendType::OpenBoost);
}

// The warm-up goes through Frame, so its sales and saves are already in the totals: 72000 frames
// at one sale per 600 make 120. Take differences from there.
FullPort::FullPort(PortSave save, int warmUpFrames) : dir(MakeSave(save)), save(save) {
    GameOptions options;
    options.dataDir = dir;
    options.logLevel = qs::LogLevel::Error;
    host.Start(options);
    Frame();
    if (save == PortSave::Full) EnterFullPort();
    for (int i = 0; i < warmUpFrames; ++i)
        Frame();
}

FullPort::~FullPort() {
    host.Quit();
    ResetAllSingletons();
    qs::Time::Reset();
    std::error_code ec;
    // The error_code form does not throw on a file system error, which matters in a destructor.
    std::filesystem::remove_all(dir, ec);
}

void FullPort::Frame() {
    qs::Input::BeginFrame();
    if (save == PortSave::Full) {
        // Taps keep the tap boost on, as a player drumming on the port would.
        KeepFullPortBoosts();
        if (++frames % SELL_EVERY_FRAMES == 0) {
            const uint64_t before = AllocationCount();
            WorldMgr::Instance().CollectMoney();
            ++sales;
            saleAllocations += AllocationCount() - before;
        }
    }
    Launch* launch = Launch::Instance(); // the launch scene's, found once and kept
    // A changed flush time is the sign that this frame saved; the whole frame's allocations are
    // then added, not just the save's.
    const double lastSave = launch->lastFlushTime;
    const uint64_t before = AllocationCount();
    host.Frame(DT);
    if (launch->lastFlushTime != lastSave) {
        ++saves;
        saveAllocations += AllocationCount() - before;
    }
}

} // namespace bench
