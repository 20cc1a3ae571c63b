// The flying reward and the boost countdowns as a player meets them, driven headless through the
// runner's own commands once the tutorial is over: the reward comes a minute after launch, a tap opens
// its window, Collect takes it for an advert; unclaimed it leaves after 30 s; running boosts count
// down as mm:ss.

#include "support/GameScriptTest.h"

#include <gtest/gtest.h>
#include <string>

using nlohmann::json;
using testsupport::Played;

namespace {

class FlyRewardScenario : public testsupport::GameScriptTest {
protected:
    void SetUp() override { SeedTutorialOver(); }
    static const json& Fly(const json& state) { return state["flyReward"]; }
};

// "mm:ss" of whole seconds, as the countdown shows them.
std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace

TEST_F(FlyRewardScenario, TheRewardComesAfterAMinuteAndCollectTakesItForAnAdvert) {
    // The script starts after one second of play.
    Played r =
        Play("wait 58.5\nstate\nwait 1\nstate\nwait 2\nclick MainWindow Root/FlyReward/Button\nwait 0.5\n"
             "state\nui FlyRewardWindow Root/BG/title\nui FlyRewardWindow Root/BG/BG/txtCount\n"
             "ui FlyRewardWindow Root/BG/btnCollect\nui FlyRewardWindow \"Root/BG/Text (1)\"\n"
             "click FlyRewardWindow Root/BG/btnCollect\nwait 0.3\nstate\n");
    EXPECT_FALSE(Fly(r.State(0))["shown"].get<bool>());
    const json& due = r.State(1);
    ASSERT_TRUE(Fly(due)["shown"].get<bool>());
    const double income = due["worlds"][0]["income"].get<double>();
    EXPECT_EQ(Fly(due)["reward"], static_cast<int>(income * 150)) << "150 seconds of the port's income";
    EXPECT_EQ(Fly(due)["type"], "Coin");

    const json& open = r.State(2);
    EXPECT_TRUE(IsOpen(open, "FlyRewardWindow"));
    EXPECT_FALSE(Fly(open)["shown"].get<bool>()) << "the tap takes the reward off the screen";
    EXPECT_EQ(r.Ui(0)["text"], "FREE CASH");
    EXPECT_EQ(r.Ui(1)["text"], std::to_string(Fly(due)["reward"].get<int>()));
    EXPECT_TRUE(r.Ui(2)["active"].get<bool>());
    EXPECT_FALSE(r.Ui(3)["active"].get<bool>()) << "no description for cash";

    const json& collected = r.State(3);
    EXPECT_FALSE(IsOpen(collected, "FlyRewardWindow"));
    EXPECT_NEAR(collected["gold"].get<double>(), open["gold"].get<double>() + Fly(due)["reward"].get<int>(),
                1e-9);
    EXPECT_GT(collected["flyingCoins"].get<int>(), 0) << "the coins fly from the Collect button";
}

TEST_F(FlyRewardScenario, WithNoAdvertTheTipShowsAndTheWindowStaysOpen) {
    Played r = Play("wait 61\nclick MainWindow Root/FlyReward/Button\nwait 0.5\nads none\n"
                    "click FlyRewardWindow Root/BG/btnCollect\nwait 0.3\nstate\n");
    const json& s = r.State(0);
    EXPECT_TRUE(IsOpen(s, "FlyRewardWindow"));
    EXPECT_TRUE(IsOpen(s, "OrvoMsgTipWindow"));
    EXPECT_EQ(s["gold"], 150);
}

TEST_F(FlyRewardScenario, AnUnclaimedRewardLeavesAfterThirtySecondsAndTheNextComesAMinuteLater) {
    Played r = Play("wait 60.5\nstate\nwait 29\nstate\nwait 3.5\nstate\nwait 56\nstate\nwait 3\nstate\n");
    EXPECT_TRUE(Fly(r.State(0))["shown"].get<bool>());
    EXPECT_TRUE(Fly(r.State(1))["shown"].get<bool>());
    EXPECT_FALSE(Fly(r.State(2))["shown"].get<bool>()) << "gone after 30 s and its 2 s exit";
    EXPECT_FALSE(Fly(r.State(3))["shown"].get<bool>());
    EXPECT_TRUE(Fly(r.State(4))["shown"].get<bool>());
}

TEST_F(FlyRewardScenario, RunningBoostsCountDownAsMinutesAndSeconds) {
    Played r = Play(
        "click MainWindow \"Root/Right/Boost/btnAd (2)\"\nwait 0.5\nstate\nui MainWindow Root/AD/Boost/Text\n"
        "ui MainWindow Root/AD/DoubleIncome\nwait 240\nstate\nui MainWindow Root/AD/Boost/Text\n"
        "wait 61\nui MainWindow Root/AD/Boost\n");
    EXPECT_TRUE(r.State(0)["boosts"]["speed"].get<bool>());
    EXPECT_EQ(r.Ui(0)["text"], "05:00");
    EXPECT_FALSE(r.Ui(1)["active"].get<bool>()) << "only running boosts have a row";
    // Refreshed once a second: the text is the time left now, or a second more.
    const int left = r.State(1)["boosts"]["speedLeft"].get<int>();
    const std::string text = r.Ui(2)["text"].get<std::string>();
    EXPECT_TRUE(text == Clock(left) || text == Clock(left + 1)) << text << " with " << left << " s left";
    EXPECT_NEAR(left, 60, 1);
    EXPECT_FALSE(r.Ui(3)["active"].get<bool>()) << "the row goes when its boost ends";
}
