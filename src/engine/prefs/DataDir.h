#pragma once
// The data folder: where the preferences file and the other files of a player live. One process at a
// time owns it; the owner holds an exclusive lock on the folder itself for as long as it runs, so the
// game and the preferences tool never write the same files at once, and no file that could be deleted
// from under a running game carries the lock.
//
// The cache folder beside it holds what the game can make again and keeps only to start faster (the
// font's baked atlas). Anything may share or delete it; nothing locks it.

#include <filesystem>
#include <string>

namespace qs {

// `$XDG_DATA_HOME/quayside`, else `$HOME/.local/share/quayside` (the account's home folder when HOME is
// unset). Empty when no home folder can be found.
std::filesystem::path DefaultDataDir();

// Creates `dir` and its parents when missing. False, with `error` set, when it cannot be made or is not
// a folder.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

// `$XDG_CACHE_HOME/quayside`, else `$HOME/.cache/quayside` (the account's home folder when HOME is
// unset). Empty when no home folder can be found.
std::filesystem::path DefaultCacheDir();

// Creates `dir` and its parents when missing, each folder it makes with mode 0700 (folders already
// there keep theirs). False, with `error` set, when it cannot be made or is not a folder.
bool EnsureCacheDir(const std::filesystem::path& dir, std::string& error);

// What the game and the tool say when another process owns the folder.
std::string DataDirInUseMessage(const std::filesystem::path& dir);

// An exclusive lock on a data folder for the lifetime of the object. The lock is an flock on the
// folder's own descriptor, so it is released by the system when the process ends however it ends.
class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // False when another process (or another DataDirLock) holds the folder, or the folder cannot be
    // opened or locked; Error() tells which.
    bool Acquire(const std::filesystem::path& dir);
    void Release();
    bool IsHeld() const { return fd >= 0; }
    // The last Acquire() failed because the folder is held by someone else.
    bool InUse() const { return inUse; }
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    bool inUse = false;
    std::string error;
};

} // namespace qs
