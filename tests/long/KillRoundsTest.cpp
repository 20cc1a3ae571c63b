// The game killed with SIGKILL at random moments of scripted play through the screens, and started
// again on the same folder, round after round. Headless play with a fixed delta is deterministic, so
// each round is first played to its end on a copy of the folder: that run's state lines, one a frame,
// are the states the killed run passed through. After each kill the save must load without a word of
// damage, hold every purchase, merge and world the killed run had shown (each is flushed at the end of
// its frame), and equal a state the game was in at most ten seconds of play before the kill.

#include "long/GameErrors.h"
#include "persistence/DoubleText.h"
#include "support/Process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using testsupport::Lines;
using testsupport::RunGame;
using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

constexpr double DT = 0.1;
constexpr int ROUNDS = 60;
constexpr double LONG_ROUND_SECONDS = 200;
// The opening three minutes end at 180 s of play; only the periodic flush stores that.
constexpr double GRACE_ENDS = 180;
// The periodic flush's interval, plus the frame that may run between the last state line and the kill.
constexpr double MOST_LOST = 10 + 2 * DT;

const std::vector<std::string>& Flags() {
    static const std::vector<std::string> flags = {"--dt", "0.1", "--lang", "en", "--log-level", "warn"};
    return flags;
}

// What of a state line the save keeps; gold as the text it is stored as.
json Kept(const json& state) {
    json levels = json::array();
    for (const json& u : state["upgrades"])
        levels.push_back(u["level"]);
    // The save keeps the cranes' levels; their places are dealt out again at a start.
    std::vector<int> cranes;
    for (const json& c : state["cranes"])
        cranes.push_back(c["level"].get<int>());
    std::sort(cranes.begin(), cranes.end());
    json unlocked = json::array();
    for (const json& w : state["worlds"])
        unlocked.push_back(w["unlocked"]);
    return {{"gold", FormatDouble(state["gold"].get<double>())},       {"world", state["world"]},
            {"unlocked", unlocked},        {"cranes", cranes},
            {"levels", levels},            {"overThreeMin", state["overThreeMin"]},
            {"guideOver", state["guide"]["over"]}};
}

// What the save holds at the end of the frame that made it: purchases, merges and worlds bought.
json FlushedAtOnce(const json& kept) {
    return {{"unlocked", kept["unlocked"]}, {"cranes", kept["cranes"]}, {"levels", kept["levels"]}};
}

std::vector<json> StateLines(const std::string& out) {
    std::vector<json> states;
    for (const std::string& line : Lines(out)) {
        // A kill may cut the last line short.
        json j = json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("frame")) states.push_back(std::move(j));
    }
    return states;
}

// One round of play through the screens: purchases, merges, sales, the map and the second port,
// adverts in each stand-in mode, focus losses, taps and drags; a state line after every frame. A long
// round first plays past the three minutes whose end only the periodic flush stores.
std::string RoundScript(std::mt19937_64& rng, bool longRound) {
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto frames = [&](double seconds) {
        std::string s;
        for (int i = 0; i < std::max(1, static_cast<int>(seconds / DT)); ++i)
            s += "frames 1\nstate\n";
        return s;
    };
    const char* const upgrades[] = {"AddCrane", "AddCrane", "Merge", "AddIncome"};
    const char* const modes[] = {"ready", "none", "fail"};
    std::string script = "frames 1\nstate\n";
    // A purchase restarts the periodic flush's interval at a moment of its own.
    if (longRound)
        script += frames(0.1 + pick(99) / 10.0) + "click MainWindow Root/Bottom/AddCrane\nstate\n" +
                  frames(LONG_ROUND_SECONDS);
    const int steps = 6 + pick(10);
    for (int i = 0; i < steps; ++i) {
        switch (pick(9)) {
        case 0:
        case 1:
            script += std::string("click MainWindow Root/Bottom/") + upgrades[pick(4)] + "\nstate\n";
            break;
        case 2: script += "sell\nstate\n"; break;
        case 3:
            // The map, and a port to buy or to travel to.
            script += "show MapWindow\n" + frames(0.5) + "click MapWindow \"Root/BG/BG/List/#" +
                      std::to_string(pick(2)) + "/btnUnlock\"\nstate\n" + frames(3);
            break;
        case 4:
            // The speed boost's and the double income's advert buttons, by place: a running boost
            // hides its button, and a tap, unlike a click, may find nothing.
            script += std::string("ads ") + modes[pick(3)] + (pick(2) ? "\ntap 1000 740" : "\ntap 1000 940") +
                      "\nstate\n" + frames(0.5);
            break;
        case 5: script += "focus 0\nstate\nfocus 1\nstate\n"; break;
        case 6:
            script += "tap " + std::to_string(100 + pick(880)) + " " + std::to_string(300 + pick(1300)) + "\nstate\n";
            break;
        case 7: script += "drag 200 900 800 900 0.3\nstate\n"; break;
        default: script += frames(0.5 + pick(120) / 10.0); break;
        }
    }
    return script;
}

std::vector<std::string> GameArgs(const TempDir& data) {
    std::vector<std::string> args = {QS_BINARY, "--headless", "--data-dir", data.Str(), "--script", "-"};
    args.insert(args.end(), Flags().begin(), Flags().end());
    return args;
}

// The state the save gives a new start, read after its first frame.
json Restart(const TempDir& data) {
    std::vector<std::string> args = GameArgs(data);
    args.erase(args.begin());
    auto r = RunGame(args, "frames 1\nstate\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(longtest::UnexplainedError(r.err), "") << r.err;
    EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
    std::vector<json> states = StateLines(r.out);
    if (states.empty()) {
        ADD_FAILURE() << "no state line after the restart: " << r.err;
        return json();
    }
    return Kept(states.front());
}

} // namespace

TEST(KillRounds, SaveAlwaysLoadsAndLosesAtMostTenSecondsOfPlay) {
    TempDir data;
    // Gold enough for every button and the second port, so the rounds buy, merge and travel.
    ASSERT_EQ(RunGame({"prefs", "set", "Currency__Gold", "string", "300000", "--data-dir", data.Str()}).exitCode, 0);
    json before = Restart(data);
    std::mt19937_64 rng(20261224);
    double mostLost = 0;
    int killedBeforePlay = 0, killedWhilePlaying = 0;
    for (int round = 0; round < ROUNDS && !HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const bool longRound = round == 1;
        const std::string script = RoundScript(rng, longRound);

        TempDir copy;
        fs::copy(data.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::vector<std::string> refArgs = GameArgs(copy);
        refArgs.erase(refArgs.begin());
        const auto started = std::chrono::steady_clock::now();
        auto ref = RunGame(refArgs, script);
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_EQ(ref.exitCode, 0) << ref.err;
        ASSERT_EQ(longtest::UnexplainedError(ref.err), "") << ref.err;
        std::vector<json> refStates = StateLines(ref.out);
        ASSERT_FALSE(refStates.empty());

        testsupport::RunningProcess game(GameArgs(data));
        if (round % 2 == 0) {
            // Anywhere from before the store opens to after the last command, when the game waits for
            // more.
            game.Write(script);
            const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took * 1.2);
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<int64_t>(0, std::max<int64_t>(span.count(), 1000))(rng)));
        } else {
            // At a chosen frame: the script stops after that frame's state line, so the game waits for
            // input there. In the long round, a frame of the ten seconds after the three minutes end,
            // which only the periodic flush stores (that it does within ten seconds, FlushInProcess shows).
            size_t first = 0, last = refStates.size() - 1;
            if (longRound) {
                while (first < last && refStates[first]["time"].get<double>() < GRACE_ENDS)
                    ++first;
                for (last = first; last + 1 < refStates.size() && refStates[last]["time"].get<double>() < GRACE_ENDS + 10;)
                    ++last;
            }
            const size_t line = std::uniform_int_distribution<size_t>(first, last)(rng);
            size_t end = 0;
            for (size_t states = 0; states <= line; ++states)
                end = script.find("state\n", end) + 6;
            game.Write(script.substr(0, end));
            for (int i = 0; i < 6000; ++i) {
                const std::string out = game.OutputSoFar();
                if (static_cast<size_t>(std::count(out.begin(), out.end(), '\n')) > line) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        game.Signal(SIGKILL);
        auto killed = game.Wait();
        ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
        std::vector<json> shown = StateLines(killed.out);
        ASSERT_LE(shown.size(), refStates.size());
        for (size_t i = 0; i < shown.size(); ++i)
            ASSERT_EQ(Kept(shown[i]), Kept(refStates[i])) << "the runs part at state line " << i;
        if (shown.empty()) ++killedBeforePlay;
        else if (shown.size() < refStates.size()) ++killedWhilePlaying;

        const json loaded = Restart(data);
        ASSERT_FALSE(loaded.is_null());
        // The states the save may hold: the one this round began from, then each the killed run passed
        // through, up to the frame after its last line (the kill may fall between a flush and its line).
        std::vector<std::pair<double, json>> passed = {{0.0, before}};
        const size_t reached = std::min(shown.size() + 1, refStates.size());
        for (size_t i = 0; i < reached; ++i)
            passed.emplace_back(refStates[i]["time"].get<double>(), Kept(refStates[i]));
        const double killedAt = shown.empty() ? 0.0 : shown.back()["time"].get<double>();

        const json& last = shown.empty() ? before : Kept(shown.back());
        const json& next = reached > shown.size() ? passed.back().second : last;
        EXPECT_TRUE(FlushedAtOnce(loaded) == FlushedAtOnce(last) || FlushedAtOnce(loaded) == FlushedAtOnce(next))
            << "loaded " << loaded << "\nlast shown " << last;

        std::optional<double> savedAt;
        for (auto it = passed.rbegin(); it != passed.rend() && !savedAt; ++it)
            if (it->second == loaded) savedAt = it->first;
        ASSERT_TRUE(savedAt.has_value()) << "the save holds a state the game never was in: " << loaded
                                         << "\nafter " << shown.size() << " lines, the last " << last << "\nthe next "
                                         << next << "\n" << killed.err;
        const double lost = std::max(0.0, killedAt - *savedAt);
        EXPECT_LE(lost, MOST_LOST) << "loaded " << loaded;
        mostLost = std::max(mostLost, lost);
        before = loaded;
    }
    RecordProperty("rounds", ROUNDS);
    RecordProperty("most_play_lost_ms", static_cast<int>(mostLost * 1000));
    std::cout << "kill rounds: " << ROUNDS << " (" << killedBeforePlay << " before the first frame's line, "
              << killedWhilePlaying << " while playing, the rest waiting for input), most play lost: " << mostLost
              << " s of game time\n";
}
