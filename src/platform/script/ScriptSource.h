#pragma once
// Where a runner reads its script from: a file, standard input ("-"), or nowhere when no script was
// given. Both front ends open it before the game starts, so a bad path ends the run at once.

#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>

class ScriptSource {
public:
    // False, after one line on `err` naming the path, when the file is a folder or cannot be read.
    bool Open(const std::optional<std::string>& path, std::ostream& err);
    // Only meaningful when a script was given.
    std::istream& stream();

private:
    std::ifstream file;
    bool fromStdin = false;
};
