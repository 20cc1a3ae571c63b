#include "platform/script/ScriptRunner.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"
#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "platform/GameHost.h"
#include "platform/script/ScriptUi.h"
#include "platform/script/StateLine.h"
#include "port/WorldMgr.h"
#include "ui/framework/WindowMgr.h"
#include "ui/screens/MainWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

namespace {

// Splits a line into words. A word in double quotes may hold spaces, with \" and \\ as its escapes;
// '#' starts a comment where a word would start (inside a path, "List/#1", it picks a child). The
// words are kept in `storage`; false with `error` set for an unclosed quote.
bool Words(std::string_view line, std::vector<std::string>& storage, std::string& error) {
    storage.clear();
    size_t i = 0;
    auto blank = [&](size_t at) { return line[at] == ' ' || line[at] == '\t' || line[at] == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(i))
            ++i;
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
        storage.push_back(std::move(word));
    }
    return true;
}

bool ParseCount(std::string_view text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

// Finite numbers only: from_chars also reads "inf" and "nan".
bool ParseNumber(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseSeconds(std::string_view text, double& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out) && out >= 0;
}

// A script saved by an editor that marks UTF-8 starts with a byte-order mark.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Frames end when the game clock reaches the target; the tolerance absorbs float steps of the delta.
constexpr double TIME_EPSILON = 1e-9;

} // namespace

ScriptRunner::ScriptRunner(std::istream& in, std::ostream& out, std::ostream& err)
    : in(in), out(out), err(err) {}

void ScriptRunner::AddCommand(std::string name, size_t arity, CommandHandler handler) {
    for (AddedCommand& c : added) {
        if (c.name == name) {
            c = {std::move(name), arity, std::move(handler)};
            return;
        }
    }
    added.push_back({std::move(name), arity, std::move(handler)});
}

// False when no front end added the command.
bool ScriptRunner::RunAddedCommand(std::span<const std::string_view> w) {
    for (const AddedCommand& c : added) {
        if (c.name != w[0]) continue;
        if (w.size() != c.arity + 1) {
            Fail(c.name + " takes " + std::to_string(c.arity) + (c.arity == 1 ? " argument" : " arguments"));
        } else if (std::string problem = c.handler(w.subspan(1)); !problem.empty()) {
            Fail(c.name + ": " + problem);
        }
        return true;
    }
    return false;
}

void ScriptRunner::Warn(const std::string& what) {
    err << "script:" << lineNumber << ": warning: " << qs::log::Printable(what) << std::endl;
}

bool ScriptRunner::Click(std::string_view window, std::string_view path) {
    ElementLookup found = FindElement(window, path);
    if (found.element == nullptr) {
        Fail(found.error);
        return false;
    }
    qs::Vec2 at = ElementScreenCentre(*found.element);
    qs::GameObject* top = TopmostAt(at);
    if (top == nullptr || !top->transform().IsChildOf(found.element->transform()))
        Warn(std::string(window) + "/" + std::string(path) + " is covered by " +
             (top ? top->name() : "nothing"));
    gesture = ScriptGesture::Press(at);
    return true;
}

void ScriptRunner::Fail(const std::string& what) {
    err << "script:" << lineNumber << ": error: " << qs::log::Printable(what) << std::endl;
    exitCode = EXIT_USAGE;
    ended = true;
}

ScriptRunner::Want ScriptRunner::Advance(GameHost& host) {
    for (;;) {
        if (ended) return Want::Quit;
        if (gesture.Active()) {
            gesture.FeedNextFrame();
            return Want::Frame;
        }
        if (framesLeft > 0) {
            --framesLeft;
            return Want::Frame;
        }
        if (waitUntil >= 0) {
            if (qs::Time::time + TIME_EPSILON < waitUntil) return Want::Frame;
            waitUntil = -1;
        }
        std::string line;
        if (!std::getline(in, line)) {
            ended = true;
            return Want::Quit;
        }
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with(UTF8_BOM)) line.erase(0, UTF8_BOM.size());
        Want want = Want::Frame;
        if (!Execute(line, host, want)) continue;
        if (want == Want::Quit) {
            ended = true;
            return Want::Quit;
        }
    }
}

// Returns true when the command asks the loop to act on `want` (only quit does).
bool ScriptRunner::Execute(std::string_view line, GameHost& host, Want& want) {
    std::string error;
    if (!Words(line, wordStorage, error)) {
        Fail(error);
        return false;
    }
    std::vector<std::string_view> w(wordStorage.begin(), wordStorage.end());
    if (w.empty()) return false;
    std::string_view cmd = w[0];
    auto arity = [&](size_t n) {
        if (w.size() == n + 1) return true;
        Fail(std::string(cmd) + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments"));
        return false;
    };
    if (cmd == "frames") {
        if (!arity(1)) return false;
        long long n = 0;
        if (!ParseCount(w[1], n)) {
            Fail("frames needs a whole number of frames, not \"" + std::string(w[1]) + "\"");
            return false;
        }
        framesLeft = n;
    } else if (cmd == "wait") {
        if (!arity(1)) return false;
        double s = 0;
        if (!ParseSeconds(w[1], s)) {
            Fail("wait needs a number of seconds, not \"" + std::string(w[1]) + "\"");
            return false;
        }
        waitUntil = qs::Time::time + s;
    } else if (cmd == "focus") {
        if (!arity(1)) return false;
        if (w[1] != "0" && w[1] != "1") {
            Fail("focus takes 0 or 1, not \"" + std::string(w[1]) + "\"");
            return false;
        }
        host.SetFocus(w[1] == "1");
    } else if (cmd == "state") {
        if (!arity(0)) return false;
        out << BuildStateLine() << std::endl;
    } else if (cmd == "click" || cmd == "ui") {
        if (!arity(2)) return false;
        if (cmd == "click")
            Click(w[1], w[2]);
        else
            out << DescribeElement(w[1], w[2]) << std::endl;
    } else if (cmd == "tap" || cmd == "drag" || cmd == "pinch") {
        size_t n = cmd == "tap" ? 2 : 5;
        if (!arity(n)) return false;
        double v[5] = {};
        for (size_t i = 0; i < n; ++i) {
            if (!ParseNumber(w[i + 1], v[i])) {
                Fail(std::string(cmd) + " needs numbers, not \"" + std::string(w[i + 1]) + "\"");
                return false;
            }
        }
        auto f = [&](int i) { return static_cast<float>(v[i]); };
        if (cmd == "tap")
            gesture = ScriptGesture::Press({f(0), f(1)});
        else if (cmd == "drag")
            gesture = ScriptGesture::Drag({f(0), f(1)}, {f(2), f(3)}, std::max(0.0f, f(4)));
        else
            gesture = ScriptGesture::Pinch({f(0), f(1)}, f(2), f(3), std::max(0.0f, f(4)));
    } else if (cmd == "ads") {
        if (!arity(1)) return false;
        qs::AdMode mode;
        if (!qs::ParseAdMode(w[1], mode)) {
            Fail("ads takes ready, none or fail, not \"" + std::string(w[1]) + "\"");
            return false;
        }
        qs::AdService::Instance().SetMode(mode);
    } else if (cmd == "send") {
        if (!arity(1)) return false;
        auto type = qs::EnumParse<SendType>(w[1]);
        if (!type) {
            Fail("send: no message named \"" + std::string(w[1]) + "\"");
            return false;
        }
        try {
            Send::SendMsg(*type);
        } catch (const std::exception& e) {
            Warn("send " + std::string(w[1]) + ": a listener failed: " + e.what());
        }
    } else if (cmd == "sell") {
        // What the sell button does: the uncollected money becomes gold and the ships are emptied (with
        // the button's own steps while the main screen is open).
        if (!arity(0)) return false;
        if (MainWindow* main = MainWindow::OpenInstance())
            main->OnSellClick();
        else
            WorldMgr::Instance().CollectMoney();
    } else if (cmd == "show") {
        // Opens a window by its name, as the game's own code would (a name such as SettingWindow).
        if (!arity(1)) return false;
        if (!qs::Content::Exists("ui/Win_" + std::string(w[1]), {".json"})) {
            Fail("show: no window named \"" + std::string(w[1]) + "\"");
            return false;
        }
        WindowMgr::Instance().OpenWindow(w[1]);
    } else if (cmd == "gamestate") {
        if (!arity(1)) return false;
        auto state = qs::EnumParse<GameState>(w[1]);
        if (!state || *state == GameState::None) {
            Fail("gamestate takes Loading, Main, Battle or GameOver, not \"" + std::string(w[1]) + "\"");
            return false;
        }
        GameStateMgr::Instance().SwitchState(*state);
    } else if (cmd == "quit") {
        if (!arity(0)) return false;
        want = Want::Quit;
        return true;
    } else if (!RunAddedCommand(w)) {
        Fail("unknown command \"" + std::string(cmd) + "\"");
    }
    return false;
}
