/*
 * Runs a script between the frames of the game. Advance first serves whatever still needs frames
 * (a gesture, a frame count, a wait) and only then reads the next line, which Execute parses and
 * acts on. Commands that take time merely store their state, and the next turn of the loop picks
 * it up; the others finish at once, so several can run before one frame. Fail sets the ended flag,
 * which the loop sees on its next turn, while Warn lets the script continue.
 */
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

#include <istream>
#include <ostream>
#include <vector>

namespace {

// A script saved by an editor that marks UTF-8 starts with a byte-order mark.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Frames end when the game clock reaches the target; the tolerance absorbs float steps of the delta.
constexpr double TIME_EPSILON = 1e-9;

} // namespace

ScriptRunner::ScriptRunner(std::istream& in, std::ostream& out, std::ostream& err)
    : in(in), out(out), err(err) {}

// The name is not compared with the built-in ones: ParseScriptLine matches those first, so a
// handler added under such a name is not reached.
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
            // The handler runs in the condition above, and only when the argument count fits; a
            // non-empty result is its error text.
            Fail(c.name + ": " + problem);
        }
        // True means the name was known, even if the command failed, so the caller does not report
        // an unknown command on top.
        return true;
    }
    return false;
}

void ScriptRunner::Warn(const std::string& what) {
    err << "script:" << lineNumber << ": warning: " << qs::log::Printable(what) << std::endl;
}

// A missing or inactive element ends the script. A covered one only gives a warning, and the press
// still goes to its centre, where whatever lies on top may take it.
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
    // Only stored here: Advance feeds the press in one frame and the release in the next.
    gesture = ScriptGesture::Press(at);
    return true;
}

void ScriptRunner::Fail(const std::string& what) {
    err << "script:" << lineNumber << ": error: " << qs::log::Printable(what) << std::endl;
    exitCode = EXIT_USAGE;
    ended = true;
}

// The order of the checks matters: a pending gesture, count or wait has to finish before another
// line is read, or the next command would run too early.
ScriptRunner::Want ScriptRunner::Advance(GameHost& host) {
    for (;;) {
        if (ended) return Want::Quit;
        if (gesture.Active()) {
            gesture.FeedNextFrame();
            return Want::Frame;
        }
        if (framesLeft > 0) {
            // Counted down before the frame runs, so "frames 3" returns Frame three times and
            // "frames 0" goes straight on to the next line.
            --framesLeft;
            return Want::Frame;
        }
        if (waitUntil >= 0) {
            // With a target of 2.0, a clock at 1.9999999999 counts as arrived instead of costing
            // one more frame.
            if (qs::Time::time + TIME_EPSILON < waitUntil) return Want::Frame;
            // A negative value means that no wait is pending.
            waitUntil = -1;
        }
        std::string line;
        // Running out of lines is a normal end and leaves the exit code as it is.
        if (!std::getline(in, line)) {
            ended = true;
            return Want::Quit;
        }
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with(UTF8_BOM)) line.erase(0, UTF8_BOM.size());
        Want want = Want::Frame;
        // Going round again lets the checks at the top see what the command stored, or that it
        // failed.
        if (!Execute(line, host, want)) continue;
        if (want == Want::Quit) {
            ended = true;
            return Want::Quit;
        }
    }
}

// Returns true when the command asks the loop to act on `want` (only quit does).
bool ScriptRunner::Execute(std::string_view text, GameHost& host, Want& want) {
    std::string error;
    if (!ParseScriptLine(text, line, error)) {
        Fail(error);
        return false;
    }
    const std::vector<std::string>& w = line.words;
    // ParseNumber has already refused values beyond the float range, so this narrowing cannot
    // overflow.
    auto f = [&](int i) { return static_cast<float>(line.numbers[i]); };
    switch (line.op) {
    case ScriptOp::Empty:
        break;
    case ScriptOp::Frames:
        framesLeft = line.frames;
        break;
    case ScriptOp::Wait:
        // Measured on the game clock, whereas gestures run on unscaled time, so a changed time
        // scale affects the two differently.
        waitUntil = qs::Time::time + line.seconds;
        break;
    case ScriptOp::Focus:
        host.SetFocus(line.focus);
        break;
    case ScriptOp::State:
        // endl flushes, so a program reading the output through a pipe gets the line without
        // waiting for the buffer to fill.
        out << BuildStateLine() << std::endl;
        break;
    case ScriptOp::Click:
        Click(w[1], w[2]);
        break;
    case ScriptOp::Ui:
        out << DescribeElement(w[1], w[2]) << std::endl;
        break;
    case ScriptOp::Tap:
        gesture = ScriptGesture::Press({f(0), f(1)});
        break;
    case ScriptOp::Drag:
        gesture = ScriptGesture::Drag({f(0), f(1)}, {f(2), f(3)}, f(4));
        break;
    case ScriptOp::Pinch:
        gesture = ScriptGesture::Pinch({f(0), f(1)}, f(2), f(3), f(4));
        break;
    case ScriptOp::Ads:
        qs::AdService::Instance().SetMode(line.adMode);
        break;
    case ScriptOp::Send:
        try {
            Send::SendMsg(line.message);
        } catch (const std::exception& e) {
            // A standard exception from a listener does not end the script; later commands still
            // run.
            Warn("send " + w[1] + ": a listener failed: " + e.what());
        }
        break;
    case ScriptOp::Sell:
        // What the sell button does: the uncollected money becomes gold and the ships are emptied (with
        // the button's own steps while the main screen is open).
        if (MainWindow* main = MainWindow::OpenInstance())
            main->OnSellClick();
        else
            WorldMgr::Instance().CollectMoney();
        break;
    case ScriptOp::Show:
        // Opens a window by its name, as the game's own code would (a name such as SettingWindow).
        if (!qs::Content::Exists("ui/Win_" + w[1], {".json"})) {
            Fail("show: no window named \"" + w[1] + "\"");
            return false;
        }
        WindowMgr::Instance().OpenWindow(w[1]);
        break;
    case ScriptOp::GameState:
        GameStateMgr::Instance().SwitchState(line.state);
        break;
    case ScriptOp::Quit:
        want = Want::Quit;
        return true;
    case ScriptOp::Other: {
        // The views point into line.words, so they hold only until the next line is parsed; a
        // handler that needs an argument later must copy it.
        wordViews.assign(w.begin(), w.end());
        if (!RunAddedCommand(wordViews)) Fail("unknown command \"" + w[0] + "\"");
        break;
    }
    }
    return false;
}
