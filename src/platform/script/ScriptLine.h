#pragma once
// One line of an automation script, read without the game: its words and, for the built-in commands
// (see ScriptRunner.h), their checked arguments. The runner parses a line here and then acts on it, so
// everything a script can get wrong is found before anything runs.

#include "engine/services/AdService.h"
#include "frame/GameState.h"
#include "frame/SendType.h"

#include <string>
#include <string_view>
#include <vector>

enum class ScriptOp { Empty, Frames, Wait, Focus, State, Click, Ui, Tap, Drag, Pinch, Ads, Send, Sell, Show, GameState, Quit, Other };

struct ScriptLine {
    ScriptOp op = ScriptOp::Empty;
    // The line's words; words[0] is the command. The arguments of click, ui and show are words[1..].
    std::vector<std::string> words;
    long long frames = 0;
    double seconds = 0;
    bool focus = false;
    // tap X Y; drag X1 Y1 X2 Y2 S; pinch X Y D0 D1 S (S never negative).
    double numbers[5] = {};
    qs::AdMode adMode = qs::AdMode::Ready;
    SendType message{};
    GameState state = GameState::None;
};

// Reads `text` into `line`, reusing its storage; false with `error` set when the line is malformed. A
// command that is not built in gives ScriptOp::Other with its words: the front end may have added it.
bool ParseScriptLine(std::string_view text, ScriptLine& line, std::string& error);

// The words of a line. A word in double quotes may hold spaces, with \" and \\ as its escapes; '#'
// starts a comment where a word would start (inside a path, "List/#1", it picks a child). False with
// `error` set for an unclosed quote.
bool SplitScriptWords(std::string_view text, std::vector<std::string>& words, std::string& error);
