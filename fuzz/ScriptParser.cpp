// Automation scripts: every line of the input through the parser the runner uses, which reads the words
// and checks each built-in command's arguments without running a game.

#include "FuzzInput.h"
#include "platform/script/ScriptLine.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Aborts by itself instead of through assert, so the checks still run in builds that define
// NDEBUG.
void Check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Kept across lines, so the checks below also show whether a parse clears what an earlier line
    // left behind.
    ScriptLine line;
    std::string error;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view text = rest.substr(0, nl);
        // For "a\nb" the newline is at 1, so two characters go and "b" is left. Without a newline
        // everything goes, which ends the loop.
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        error.clear();
        if (!ParseScriptLine(text, line, error)) {
            // The message was cleared before the call, so this one belongs to this line.
            Check(!error.empty());
            continue;
        }
        Check(line.op == ScriptOp::Empty ? line.words.empty() : !line.words.empty());
        switch (line.op) {
        case ScriptOp::Frames:
            Check(line.frames >= 0);
            break;
        case ScriptOp::Wait:
            Check(std::isfinite(line.seconds) && line.seconds >= 0);
            break;
        case ScriptOp::Tap:
        case ScriptOp::Drag:
        case ScriptOp::Pinch: {
            const size_t used = line.op == ScriptOp::Tap ? 2 : 5;
            // Finite is not enough: 1e39 is finite as a double but lies outside float's range.
            for (size_t i = 0; i < used; ++i)
                Check(std::isfinite(line.numbers[i]) && std::fabs(line.numbers[i]) <= FLT_MAX);
            if (used == 5) Check(line.numbers[4] >= 0);
            break;
        }
        case ScriptOp::GameState:
            Check(line.state != GameState::None);
            break;
        default:
            break;
        }
    }
    return 0;
}
