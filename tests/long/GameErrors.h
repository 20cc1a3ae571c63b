#pragma once
// The error lines the game logs on purpose during ordinary play, and a test of a log for any other.

#include "support/Process.h"

#include <string>
#include <string_view>

namespace longtest {

// A crane that releases a container over a ship whose every place is full loses that container, and
// the game says so; busy ports with many cranes reach it in play.
constexpr std::string_view PLAY_ERRORS[] = {"Ship Point Error!"};

// A line the log repeats is printed once, then as "TEXT (repeated N times)" now and then.
inline bool IsPlayError(std::string_view text) {
    if (text.ends_with(" times)")) {
        const size_t count = text.rfind(" (repeated ");
        if (count != std::string_view::npos) text = text.substr(0, count);
    }
    for (std::string_view known : PLAY_ERRORS)
        if (text == known) return true;
    return false;
}

// The first error line of a run's stderr that play does not explain, or "" when there is none.
inline std::string UnexplainedError(const std::string& err) {
    for (const std::string& line : testsupport::Lines(err)) {
        std::string_view text = line;
        if (text.starts_with("error: ")) {
            if (!IsPlayError(text.substr(7))) return line;
        } else if (text.find(": error:") != std::string_view::npos) {
            return line;
        }
    }
    return "";
}

} // namespace longtest
