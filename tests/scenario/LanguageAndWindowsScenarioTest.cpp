// The screens in Chinese, and the windows a script opens by name or reaches through the game's
// states: the settings window and the game-over window with its way back to the port.

#include "support/GameScriptTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::Played;

namespace {

// The tests here write a script of commands, run the game on it and read the printed replies by
// position. Ui(n) is the reply to the nth ui line and State(n) the one to the nth state line, each
// counted from 0 on its own, so a ui line added in the middle of a script shifts every later Ui
// index.
class WindowsAndLanguage : public testsupport::GameScriptTest {};

// Holds the window's name, a space and the start of a node path, so that "ui " plus this plus a
// path tail gives both arguments of the command.
const char* const BOTTOM = "MainWindow Root/Bottom";

} // namespace

TEST_F(WindowsAndLanguage, InChineseTheLabelsReadInChineseAndTheNumbersStayAsTheyAre) {
    SeedGold(1250);
    // The ui lines give Ui(0) to Ui(5) in this order. SettingWindow has to be shown, and given its
    // 20 frames, before its title is asked for.
    Played r = Play(std::string("ui MainWindow Root/btnSell/btn/lbl\n") + "ui " + BOTTOM + "/AddCrane/btn/lbl\nui " +
                        BOTTOM + "/Merge/btn/txtMoney\nui " + BOTTOM + "/AddCrane/btn/txtMoney\n" +
                        "ui MainWindow \"Root/Top/bg/txtMoney (1)\"\nshow SettingWindow\nframes 20\n" +
                        "ui SettingWindow Root/BG/txtTitle\n",
                    {"--lang", "zh"});
    EXPECT_EQ(r.Ui(0)["text"], "出售");
    EXPECT_EQ(r.Ui(1)["text"], "添加吊机");
    EXPECT_EQ(r.Ui(2)["text"], "满级") << "a text the code sets is looked up too";
    EXPECT_EQ(r.Ui(3)["text"], "20") << "numbers are never looked up";
    // 1250 is over a thousand and so is shortened with a K. The whole text has to match, so a
    // Chinese unit in place of the K would fail, while the number of decimals is left open.
    EXPECT_TRUE(std::regex_match(r.Ui(4)["text"].get<std::string>(), std::regex(R"([0-9.]+K)"))) << r.Ui(4);
    EXPECT_EQ(r.Ui(5)["text"], "设置");
}

TEST_F(WindowsAndLanguage, TheSystemsLocaleChoosesChineseUnlessTheOptionSaysEnglish) {
    // Starts the binary through env, so that LC_ALL is set for that one child process and the
    // test's own locale stays as it is.
    auto run = [&](std::vector<std::string> options) {
        std::vector<std::string> args = {"/usr/bin/env", "LC_ALL=zh_CN.UTF-8", QS_BINARY, "--headless",
                                         "--data-dir",   data->Str(),          "--script", "-"};
        args.insert(args.end(), options.begin(), options.end());
        return testsupport::RunProcess(args, "wait 1\nui MainWindow Root/btnSell/btn/lbl\nstate\n");
    };
    // No --lang here: the locale alone has to choose the language.
    testsupport::ProcessResult zh = run({});
    // The quotes are part of the search, so the label must be exactly this word and not merely
    // contain it.
    EXPECT_NE(zh.out.find("\"出售\""), std::string::npos) << zh.out << zh.err;
    EXPECT_NE(zh.out.find("\"gold\":150.0"), std::string::npos) << "numbers keep their point: " << zh.out;
    // LC_ALL still says Chinese in this run, so an English label shows that the option wins over
    // the locale.
    testsupport::ProcessResult en = run({"--lang", "en"});
    EXPECT_NE(en.out.find("\"SELL\""), std::string::npos) << en.out << en.err;
}

TEST_F(WindowsAndLanguage, EveryWindowOpensInChineseWithoutAMissingText) {
    std::string script;
    for (const char* window : {"MapWindow", "RateWindow", "SettingWindow", "FlyRewardWindow", "HandWindow"})
        script += std::string("show ") + window + "\nframes 30\n";
    // The game-over window is reached through the game's state and comes last, because entering
    // that state closes the main window.
    script += "gamestate GameOver\nframes 30\nstate\n";
    Played r = Play(script, {"--lang", "zh"});
    // A text that can't be looked up is recognised by this word in the error output, so one search
    // after the run covers all the windows opened before it.
    EXPECT_EQ(r.err.find("RefLanguage"), std::string::npos) << r.err;
    EXPECT_TRUE(IsOpen(r.State(0), "GameOverWindow"));
}

TEST_F(WindowsAndLanguage, TheGameOverWindowShowsTheLoseViewAndItsRestartLeadsBackToThePort) {
    // Both views are asked for before the click, since the restart closes the window they belong
    // to. The two state lines stand on either side of the click.
    Played r = Play(
        "gamestate GameOver\nframes 30\nstate\nui GameOverWindow Root/lose\nui GameOverWindow Root/win\n"
        "click GameOverWindow Root/lose/btnRestart\nframes 30\nstate\n");
    EXPECT_EQ(r.State(0)["gameState"], "GameOver");
    EXPECT_TRUE(IsOpen(r.State(0), "GameOverWindow"));
    EXPECT_FALSE(IsOpen(r.State(0), "MainWindow"));
    EXPECT_TRUE(r.Ui(0)["active"].get<bool>()) << "no level was won";
    EXPECT_FALSE(r.Ui(1)["active"].get<bool>());
    EXPECT_EQ(r.State(1)["gameState"], "Main");
    EXPECT_TRUE(IsOpen(r.State(1), "MainWindow"));
    EXPECT_FALSE(IsOpen(r.State(1), "GameOverWindow"));
}

TEST_F(WindowsAndLanguage, TheSettingsWindowOpensByNameAndATapOutsideClosesIt) {
    // The 20 frames let the window open before the tap lands near the screen's edge, outside the
    // window's panel.
    Played r = Play("show SettingWindow\nframes 20\nstate\ntap 540 60\nframes 30\nstate\n");
    EXPECT_TRUE(IsOpen(r.State(0), "SettingWindow"));
    EXPECT_FALSE(IsOpen(r.State(1), "SettingWindow"));
}

TEST_F(WindowsAndLanguage, AnUnknownWindowOrStateIsAScriptError) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"show NoSuchWindow", "show: no window named \"NoSuchWindow\""},
        {"show", "show takes 1 argument"},
        {"gamestate Paused", "gamestate takes Loading, Main, Battle or GameOver, not \"Paused\""},
        {"gamestate None", "gamestate takes Loading, Main, Battle or GameOver, not \"None\""},
    };
    for (const Case& c : cases) {
        // Each bad line gets a process of its own, so that the exit code and the error text belong
        // to that line alone.
        testsupport::ProcessResult r =
            testsupport::RunGame({"--headless", "--data-dir", data->Str(), "--script", "-"}, std::string(c.line) + "\n");
        EXPECT_NE(r.exitCode, 0) << c.line;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.line << ": " << r.err;
    }
}
