#include "engine/prefs/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qs {
namespace {

// The game's folder under the base folder `xdgVariable` names, else under `homeRelative` in the home
// folder; empty when there is no home folder.
fs::path UserDir(const char* xdgVariable, const fs::path& homeRelative) {
    // Relative values of the XDG variables are invalid and ignored, as the XDG base directory rules ask.
    const char* xdg = std::getenv(xdgVariable);
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "quayside";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* account = getpwuid(getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return {};
    return fs::path(home) / homeRelative / "quayside";
}

} // namespace

fs::path DefaultDataDir() {
    return UserDir("XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path DefaultCacheDir() {
    return UserDir("XDG_CACHE_HOME", ".cache");
}

bool EnsureDataDir(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data folder: neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data folder " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "data folder " + dir.string() + " is not a folder";
        return false;
    }
    return true;
}

bool EnsureCacheDir(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no cache folder: neither XDG_CACHE_HOME nor HOME is set";
        return false;
    }
    // Folder by folder, so that each one made here is the user's alone, as the XDG rules ask.
    fs::path at;
    for (const fs::path& part : dir) {
        at /= part;
        if (mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create cache folder " + dir.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "cache folder " + dir.string() + " is not a folder";
        return false;
    }
    return true;
}

std::string DataDirInUseMessage(const fs::path& dir) {
    return "data folder " + dir.string() + " is in use by another Quayside process";
}

DataDirLock::~DataDirLock() {
    Release();
}

bool DataDirLock::Acquire(const fs::path& dir) {
    Release();
    inUse = false;
    error.clear();
    int f = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f < 0) {
        error = "cannot open the data folder " + dir.string() + " to lock it: " + std::strerror(errno);
        return false;
    }
    int rc;
    do {
        rc = flock(f, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        close(f);
        inUse = err == EWOULDBLOCK;
        error = inUse ? DataDirInUseMessage(dir)
                      : "cannot lock the data folder " + dir.string() + ": " + std::strerror(err);
        return false;
    }
    fd = f;
    return true;
}

void DataDirLock::Release() {
    if (fd < 0) return;
    // Closing the only descriptor of the open folder releases the flock.
    close(fd);
    fd = -1;
}

} // namespace qs
