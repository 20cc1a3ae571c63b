#pragma once
// Scenario tests of the game headless, driven through the runner's own commands on a save seeded
// with the prefs tool: the lines the script printed, and helpers to read them.

#include "support/Process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

using nlohmann::json;

// One run of the game: the state lines and `ui` lines it printed, in order, and its log.
struct Played {
    std::vector<json> lines;
    std::string err;

    // The n-th printed line that is a state line (it has "frame").
    const json& State(size_t n) const {
        size_t seen = 0;
        for (const json& j : lines)
            if (j.contains("frame") && seen++ == n) return j;
        static const json none;
        ADD_FAILURE() << "no state line " << n;
        return none;
    }
    // The n-th printed line that describes an element (it has "found").
    const json& Ui(size_t n) const {
        size_t seen = 0;
        for (const json& j : lines)
            if (j.contains("found") && seen++ == n) return j;
        static const json none;
        ADD_FAILURE() << "no ui line " << n;
        return none;
    }
};

class GameScriptTest : public testing::Test {
protected:
    // Stores a value in the save before the game starts.
    void Seed(const std::string& key, const std::string& type, const std::string& value) {
        auto r = RunGame({"prefs", "set", key, type, value, "--data-dir", data->Str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    void SeedGold(double gold) { Seed("Currency__Gold", "string", json(gold).dump()); }
    void SeedRoster(const std::string& levels) {
        Seed("Crane_World0__CraneData", "string", R"({"target":)" + levels + "}");
    }
    void SeedTutorialOver() { Seed("Guide__GuideOver", "int", "1"); }
    void SeedGraceOver() { Seed("IsOverThreeMin", "int", "1"); }

    // Plays `script` after the start-up (one second); every run ends cleanly with no error line.
    Played Play(const std::string& script, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data->Str(), "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The screens read in English whatever this machine's locale, unless a test asks otherwise.
        if (std::find(extra.begin(), extra.end(), "--lang") == extra.end()) args.insert(args.end(), {"--lang", "en"});
        auto r = RunGame(args, "wait 1\n" + script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
        Played run;
        run.err = r.err;
        for (const std::string& line : Lines(r.out))
            run.lines.push_back(json::parse(line));
        return run;
    }

    static const json& Upgrade(const json& state, const char* type) {
        for (const json& u : state["upgrades"])
            if (u["type"] == type) return u;
        static const json none;
        ADD_FAILURE() << "no upgrade " << type;
        return none;
    }
    static bool IsOpen(const json& state, const char* window) {
        for (const json& w : state["windows"])
            if (w == window) return true;
        return false;
    }

    // Starts again from an empty data folder.
    void FreshSave() { data = std::make_unique<TempDir>(); }

    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
};

} // namespace testsupport
