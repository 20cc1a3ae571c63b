/*
 * Picks the stream a script is read from: Open decides between a file and standard input, and
 * stream() relies on that choice.
 */
#include "platform/script/ScriptSource.h"

#include <filesystem>
#include <iostream>

bool ScriptSource::Open(const std::optional<std::string>& path, std::ostream& err) {
    fromStdin = path && *path == "-";
    if (!path || fromStdin) return true;
    std::error_code ec;
    // On some systems opening a folder succeeds and only reading fails.
    if (std::filesystem::is_directory(*path, ec)) {
        err << "quayside: the script " << *path << " is a folder, not a file" << std::endl;
        return false;
    }
    file.open(*path);
    if (!file) {
        err << "quayside: cannot read the script " << *path << std::endl;
        return false;
    }
    return true;
}

std::istream& ScriptSource::stream() {
    if (fromStdin) return std::cin;
    return file;
}
