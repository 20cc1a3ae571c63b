#include "engine/prefs/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qs {

fs::path DefaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the XDG base directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "quayside";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* account = getpwuid(getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return {};
    return fs::path(home) / ".local" / "share" / "quayside";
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
