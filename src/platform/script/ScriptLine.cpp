/*
 * Turns one line of script text into a ScriptLine, without touching the game. SplitScriptWords
 * cuts the text into words, the first word is looked up in the command table, and the argument
 * count is checked before the arguments are converted by the small parsers above. A first word
 * missing from the table is passed on as Other with its argument count unchecked. On failure the
 * error text is set and the op stays Empty.
 */
#include "platform/script/ScriptLine.h"

#include "engine/core/EnumNames.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// Each parser sets `out` only when the whole text is a valid value.
bool ParseCount(std::string_view text, long long& out) {
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // An overflowing number comes back as an error code, while text such as "12x" parses but stops
    // early, so the end pointer has to be checked too.
    if (ec != std::errc() || ptr != text.data() + text.size() || v < 0) return false;
    out = v;
    return true;
}

// Numbers that a float holds: gestures run in floats, and from_chars also reads "inf" and "nan".
bool ParseNumber(std::string_view text, double& out) {
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The comparison is negated so that NaN fails as well: every ordered comparison with NaN is
    // false. A lone "+" is empty by now and is rejected.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !(std::fabs(v) <= FLT_MAX))
        return false;
    out = v;
    return true;
}

// Unlike ParseNumber, this keeps the full range of a double and takes no leading plus sign;
// infinities, NaN and negative values are refused.
bool ParseSeconds(std::string_view text, double& out) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

struct Command {
    std::string_view name;
    ScriptOp op;
    // Counts the arguments without the command word, so a valid line has arity + 1 words.
    size_t arity;
};

// For tap, drag and pinch the arity is also how many entries of ScriptLine::numbers get filled, so
// it must not exceed that array's five.
constexpr Command COMMANDS[] = {
    {"frames", ScriptOp::Frames, 1}, {"wait", ScriptOp::Wait, 1},   {"focus", ScriptOp::Focus, 1},
    {"state", ScriptOp::State, 0},   {"click", ScriptOp::Click, 2}, {"ui", ScriptOp::Ui, 2},
    {"tap", ScriptOp::Tap, 2},       {"drag", ScriptOp::Drag, 5},   {"pinch", ScriptOp::Pinch, 5},
    {"ads", ScriptOp::Ads, 1},       {"send", ScriptOp::Send, 1},   {"sell", ScriptOp::Sell, 0},
    {"show", ScriptOp::Show, 1},     {"gamestate", ScriptOp::GameState, 1}, {"quit", ScriptOp::Quit, 0},
};

} // namespace

bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    auto blank = [&](size_t at) { return line[at] == ' ' || line[at] == '\t' || line[at] == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(i))
            ++i;
        // Tested only where a word would begin, so List/#1 stays whole, while a separate #1 drops
        // the rest of the line.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character is kept as it is. The bounds check covers
                // a backslash that ends the line.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return false;
            }
        } else {
            size_t start = i;
            while (i < line.size() && !blank(i))
                ++i;
            word.assign(line.substr(start, i - start));
        }
        // Empty quotes still give an empty word, which counts as an argument. A closing quote ends
        // the word at once, so "a"b makes two words.
        words.push_back(std::move(word));
    }
    return true;
}

bool ParseScriptLine(std::string_view text, ScriptLine& line, std::string& error) {
    // The line object is reused, so a failed or blank line must not keep the previous op. Argument
    // fields are not reset: only those belonging to the current op are meaningful.
    line.op = ScriptOp::Empty;
    if (!SplitScriptWords(text, line.words, error)) return false;
    const std::vector<std::string>& w = line.words;
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    const Command* command = nullptr;
    for (const Command& c : COMMANDS)
        if (c.name == cmd) command = &c;
    if (command == nullptr) {
        line.op = ScriptOp::Other;
        return true;
    }
    if (w.size() != command->arity + 1) {
        error = cmd + " takes " + std::to_string(command->arity) + (command->arity == 1 ? " argument" : " arguments");
        return false;
    }
    switch (command->op) {
    case ScriptOp::Frames:
        if (!ParseCount(w[1], line.frames)) {
            error = "frames needs a whole number of frames, not \"" + w[1] + "\"";
            return false;
        }
        break;
    case ScriptOp::Wait:
        if (!ParseSeconds(w[1], line.seconds)) {
            error = "wait needs a number of seconds, not \"" + w[1] + "\"";
            return false;
        }
        break;
    case ScriptOp::Focus:
        if (w[1] != "0" && w[1] != "1") {
            error = "focus takes 0 or 1, not \"" + w[1] + "\"";
            return false;
        }
        line.focus = w[1] == "1";
        break;
    case ScriptOp::Tap:
    case ScriptOp::Drag:
    case ScriptOp::Pinch:
        for (size_t i = 0; i < command->arity; ++i) {
            if (!ParseNumber(w[i + 1], line.numbers[i])) {
                error = cmd + " needs numbers, not \"" + w[i + 1] + "\"";
                return false;
            }
        }
        // A negative duration is treated as zero, which makes the gesture jump to its end.
        if (command->op != ScriptOp::Tap) line.numbers[4] = std::max(0.0, line.numbers[4]);
        break;
    case ScriptOp::Ads:
        if (!qs::ParseAdMode(w[1], line.adMode)) {
            error = "ads takes ready, none or fail, not \"" + w[1] + "\"";
            return false;
        }
        break;
    case ScriptOp::Send: {
        auto type = qs::EnumParse<SendType>(w[1]);
        if (!type) {
            error = "send: no message named \"" + w[1] + "\"";
            return false;
        }
        line.message = *type;
        break;
    }
    case ScriptOp::GameState: {
        auto state = qs::EnumParse<GameState>(w[1]);
        // None is refused even if the name parses.
        if (!state || *state == GameState::None) {
            error = "gamestate takes Loading, Main, Battle or GameOver, not \"" + w[1] + "\"";
            return false;
        }
        line.state = *state;
        break;
    }
    default:
        break;
    }
    // Set last, so an op other than Empty or Other implies that its arguments passed their checks.
    line.op = command->op;
    return true;
}
