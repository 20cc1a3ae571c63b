// The port as the headless game plays it: the first start, the cranes' earnings with and without the
// boosts, selling, and a stored roster, read from the state line.

#include "engine/content/Content.h"
#include "support/Process.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::Lines;
using testsupport::RunGame;
using testsupport::TempDir;

namespace {

// Runs `script` on the game over `data` at the default delta; every run must end cleanly and never
// reach the crash hook. Returns the state lines.
std::vector<json> Play(const TempDir& data, const std::string& script) {
    auto r =
        RunGame({"--headless", "--data-dir", data.Str(), "--script", "-", "--log-level", "info"}, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("CrashCallBack :CarshCallBack"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("CrashCallBack :CarshHandle"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Ship Point Error!"), std::string::npos);
    EXPECT_EQ(r.err.find("Out Container Range"), std::string::npos);
    std::vector<json> states;
    for (const std::string& line : Lines(r.out))
        states.push_back(json::parse(line));
    return states;
}

int Containers(const json& state) {
    int n = 0;
    for (const json& ship : state["ships"])
        n += ship["containers"].get<int>();
    return n;
}

// How far ahead of a ship's own x its front marker lies, and behind it its rear marker, from the
// model's template (the ship is turned so that its local z points along -x).
struct Markers {
    double front = 0;
    double rear = 0;
};

Markers ShipMarkers(int model) {
    std::ifstream in(std::string(QS_CONTENT_DIR) + "/Prefab/Ship/ship_0" + std::to_string(model) + ".json");
    json root = json::parse(in);
    EXPECT_FALSE(root.contains("rotation") || root.contains("scale"));
    Markers m;
    for (const json& ship : root["children"]) {
        if (ship["name"] != "ship") continue;
        EXPECT_FALSE(ship.contains("rotation") || ship.contains("scale"));
        double base = ship.contains("position") ? ship["position"][2].get<double>() : 0;
        for (const json& node : ship["children"]) {
            if (node["name"] == "ShipRangeUp") m.front = base + node["position"][2].get<double>();
            if (node["name"] == "ShipRangeDown") m.rear = -(base + node["position"][2].get<double>());
        }
    }
    return m;
}

// The containers that land in `seconds` after a minute of warm-up (each pays 2 at level 0), with the
// speed boost opened at the start of the measure when `speedBoost`, and the tap boost renewed all along
// when `tapBoost`, as taps would.
double LandingsIn(double seconds, bool speedBoost, bool tapBoost) {
    std::ostringstream script;
    script << "wait 60\n";
    if (speedBoost) script << "send OpenBoost\n";
    script << "state\n";
    for (double t = 0; t < seconds; t += 0.4)
        script << (tapBoost ? "send OpenClick\n" : "") << "wait 0.4\n";
    script << "state\n";
    TempDir data;
    std::vector<json> s = Play(data, script.str());
    EXPECT_EQ(s.size(), 2u);
    if (s.size() != 2) return 0;
    return (s[1]["money"].get<double>() - s[0]["money"].get<double>()) / 2;
}

} // namespace

TEST(PortScenario, AFreshSaveStartsWithOneCraneAndTheFirstLineOfShips) {
    TempDir data;
    std::vector<json> s = Play(data, "frames 5\nstate\n");
    ASSERT_EQ(s.size(), 1u);
    const json& state = s[0];
    EXPECT_EQ(state["world"], 0);
    EXPECT_EQ(state["gold"], 150.0);
    EXPECT_EQ(state["money"], 0.0);
    EXPECT_EQ(state["cranes"], json::parse(R"([{"level":0,"slot":0}])"));
    EXPECT_EQ(state["worlds"][0]["unlocked"], true);
    EXPECT_EQ(state["worlds"][1]["unlocked"], false);

    const json& ships = state["ships"];
    ASSERT_EQ(ships.size(), 10u);
    double t = state["time"].get<double>();
    // The front ship sails at 2, the second closes up at up to 10 from far behind.
    EXPECT_NEAR(ships[0]["x"].get<double>(), -25 - 2 * t, 1e-3);
    EXPECT_LE(ships[1]["x"].get<double>(), 120);
    EXPECT_GE(ships[1]["x"].get<double>(), 120 - 10 * t);
    for (size_t i = 2; i < ships.size(); ++i) {
        Markers ahead = ShipMarkers(ships[i - 1]["model"]), self = ShipMarkers(ships[i]["model"]);
        double gap = ships[i]["x"].get<double>() - ships[i - 1]["x"].get<double>();
        EXPECT_NEAR(gap, ahead.rear + 7 + self.front, i == 2 ? 10 * t : 1e-2) << "ship " << i;
    }
}

TEST(PortScenario, MoneyGrowsByTheCranesIncomeAsEachContainerLands) {
    std::string script = "frames 1\nstate\n";
    for (int i = 0; i < 60; ++i)
        script += "wait 1\nstate\n";
    TempDir data;
    std::vector<json> s = Play(data, script);
    ASSERT_EQ(s.size(), 61u);
    EXPECT_EQ(s[0]["worlds"][0]["income"], 2.0 / 6)
        << "one level-0 crane: 2 a container, one every 6 s or so";
    double previous = 0;
    for (const json& state : s) {
        double money = state["money"].get<double>();
        EXPECT_GE(money, previous);
        EXPECT_EQ(money / 2, static_cast<int>(money / 2)) << "each container adds 2: " << money;
        // Every landed container is still on board; one more may be on its way.
        int onBoard = Containers(state);
        EXPECT_GE(onBoard, money / 2);
        EXPECT_LE(onBoard, money / 2 + 1);
        previous = money;
    }
    EXPECT_GE(previous, 20) << "at least ten containers in a minute";
}

TEST(PortScenario, TheSpeedBoostsMakeContainersLandTwiceAndFourTimesAsOften) {
    double plain = LandingsIn(240, false, false);
    double boosted = LandingsIn(240, true, false);
    double both = LandingsIn(240, true, true);
    ASSERT_GT(plain, 30);
    EXPECT_NEAR(boosted / plain, 2, 0.2) << plain << " then " << boosted;
    // The crane looks for a ship every 0.1 s of game time whatever the boosts, which costs some puts at
    // four times the speed.
    EXPECT_NEAR(both / plain, 4, 0.6) << plain << " then " << both;
}

TEST(PortScenario, BoostsEndAfterTheirTime) {
    TempDir data;
    std::vector<json> s =
        Play(data, "frames 1\nsend OpenBoost\nsend OpenDoubleIncome\nsend OpenClick\nstate\n"
                   "wait 0.6\nstate\nwait 299\nstate\nwait 0.5\nstate\n");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0]["boosts"], json::parse(R"({"speed":true,"speedLeft":300,"tap":true,"doubleIncome":true,
                                            "doubleLeft":300})"));
    EXPECT_EQ(s[1]["boosts"]["tap"], false) << "a tap lasts half a second";
    EXPECT_EQ(s[1]["boosts"]["speedLeft"], 299);
    EXPECT_EQ(s[2]["boosts"]["speed"], true);
    EXPECT_EQ(s[2]["boosts"]["speedLeft"], 0);
    EXPECT_EQ(s[3]["boosts"], json::parse(R"({"speed":false,"speedLeft":0,"tap":false,"doubleIncome":false,
                                            "doubleLeft":0})"));
}

TEST(PortScenario, SellingMovesTheMoneyIntoGoldAndEmptiesTheShips) {
    TempDir data;
    std::vector<json> s = Play(data, "wait 30\nstate\nsell\nstate\nwait 0.1\nstate\n");
    ASSERT_EQ(s.size(), 3u);
    double money = s[0]["money"].get<double>();
    ASSERT_GT(money, 0);
    EXPECT_GT(Containers(s[0]), 0);
    EXPECT_EQ(s[1]["gold"].get<double>(), 150 + money);
    EXPECT_EQ(s[1]["money"], 0.0);
    EXPECT_EQ(Containers(s[1]), 0);
    EXPECT_EQ(s[2]["gold"].get<double>(), 150 + money) << "the gold is saved, not spent";

    std::vector<json> again = Play(data, "frames 1\nstate\n");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["gold"].get<double>(), 150 + money) << "the next launch reads it back";
    EXPECT_EQ(again[0]["money"], 0.0) << "uncollected money is not kept";
}

TEST(PortScenario, AStoredRosterIsPlacedGroupedByLevelFromTheFirstPlace) {
    TempDir data;
    auto set = RunGame({"prefs", "set", "Crane_World0__CraneData", "string", R"({"target":[2,0,1,0,2]})",
                        "--data-dir", data.Str()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    std::vector<json> s = Play(data, "frames 5\nstate\nwait 20\nfocus 0\n");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(
        s[0]["cranes"],
        json::parse(R"([{"level":2,"slot":0},{"level":2,"slot":1},{"level":0,"slot":2},{"level":0,"slot":3},
                              {"level":1,"slot":4}])"));
    auto get = RunGame({"prefs", "get", "Crane_World0__CraneData", "--data-dir", data.Str()});
    EXPECT_EQ(get.out, "{\"target\":[2,2,0,0,1]}\n") << "saved in its grouped order";
}
