#pragma once
// Brings the game up and down for any front end: logging, random seed, content, the data folder (held
// with a lock for the whole run) and its preferences store, the component types, and the launch scene.
// The front end then runs frames and reports focus changes; quitting runs the game's quit step once.

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/services/AdService.h"
#include "template/LangMgr.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

struct GameOptions {
    std::optional<std::filesystem::path> dataDir; // default: the user's data folder
    std::optional<std::filesystem::path> contentDir;
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    qs::LogLevel logLevel = qs::LogLevel::Info;
    qs::AdMode adMode = qs::AdMode::Ready;
    // Real seconds a simulated advert plays.
    float adSeconds = 0;
    // The screens' language; nothing follows the system's locale.
    std::optional<Language> language;
};

// Exit codes of the program.
constexpr int EXIT_OK = 0;
constexpr int EXIT_START_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_DATA_DIR_IN_USE = 3;
// The game ran, but its save at quit failed.
constexpr int EXIT_SAVE_FAILED = 4;

class GameHost {
public:
    GameHost();
    ~GameHost();

    // Starts the game; 0, or the exit code to end the program with.
    int Start(const GameOptions& options);
    // Runs one frame that lasted `dt` real seconds.
    void Frame(float dt);
    void SetFocus(bool focus);
    // Saves now, as losing focus does: the game writes its state into the store and flushes it.
    void Save();
    // The application quit: the game saves; then the store is closed and the folder released. 0, or
    // EXIT_SAVE_FAILED when the save did not reach the disk.
    int Quit();

    bool IsRunning() const { return started && !quit; }
    const std::filesystem::path& DataDir() const { return dataDir; }

private:
    bool started = false;
    bool quit = false;
    std::filesystem::path dataDir;
    qs::DataDirLock lock;
};
