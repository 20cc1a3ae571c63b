#pragma once
// Runs an automation script against the game, one command a line ('#' starts a comment):
//   frames N        run N frames
//   wait S          run frames until S more seconds of game time have passed
//   focus 0|1       the application loses / gains focus
//   state           print the state line to stdout
//   click W PATH    press and release at the centre of an element of window W
//   tap X Y         press and release at a screen point
//   drag X1 Y1 X2 Y2 S, pinch X Y D0 D1 S   one- and two-finger gestures over S seconds
//   ui W PATH       print one JSON line about an element
//   ads MODE        the advert stand-in's mode: ready, none or fail
//   send NAME       send a bus message with no arguments
//   quit            quit now
// A front end may add commands of its own (the window adds "screenshot FILE") with AddCommand.
// The front end asks before each frame what the script wants. A malformed line prints
// "script:LINE: error: WHAT" on stderr and ends the script with exit status 2.

#include "platform/script/ScriptGesture.h"
#include "platform/script/ScriptLine.h"

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GameHost;

class ScriptRunner {
public:
    ScriptRunner(std::istream& in, std::ostream& out, std::ostream& err);

    enum class Want { Frame, Quit };
    // Runs commands until one needs a frame to pass (Frame) or the script has ended (Quit).
    Want Advance(GameHost& host);
    int ExitCode() const { return exitCode; }

    // A command added by a front end: it gets the command's arguments and returns an empty text when
    // it ran, or what went wrong, which ends the script as a malformed line does.
    using CommandHandler = std::function<std::string(std::span<const std::string_view> args)>;
    // Adds (or replaces) the command `name` taking exactly `arity` arguments. The built-in commands
    // cannot be replaced.
    void AddCommand(std::string name, size_t arity, CommandHandler handler);

private:
    bool Execute(std::string_view line, GameHost& host, Want& want);
    void Fail(const std::string& what);
    void Warn(const std::string& what);
    bool Click(std::string_view window, std::string_view path);
    bool RunAddedCommand(std::span<const std::string_view> words);

    // The line being run, and its words as the added commands take them.
    ScriptLine line;
    std::vector<std::string_view> wordViews;

    struct AddedCommand {
        std::string name;
        size_t arity;
        CommandHandler handler;
    };

    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    int lineNumber = 0;
    long long framesLeft = 0;
    double waitUntil = -1;
    ScriptGesture gesture;
    bool ended = false;
    int exitCode = 0;
    std::vector<AddedCommand> added;
};
