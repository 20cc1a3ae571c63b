// A new player's first session, guided step by step by the pointing hand, and the world map: the
// second port bought, travelled to through the fade, its prices, the first port's income still
// arriving, and the way back. Driven headless through the runner's own commands.

#include "support/GameScriptTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using nlohmann::json;
using testsupport::Played;

namespace {

// A window name and the start of a path, to which the scripts append the button, as in
// "/AddCrane".
const char* const BOTTOM = "MainWindow Root/Bottom";
// The quote opened here is left open: each use appends the entry's index, the rest of the path and
// the closing quote, so ENTRY + "1/btnUnlock\"" gives MapWindow "Root/BG/BG/List/#1/btnUnlock".
const char* const ENTRY = "MapWindow \"Root/BG/BG/List/#";

class GuideMap : public testsupport::GameScriptTest {
protected:
    static const json& Guide(const json& state) { return state["guide"]; }
    // Reads the whole event file from the test's data folder. It gives an empty string when the
    // file is not there, so a search in it then fails as not found.
    std::string Analytics() const {
        std::ifstream in(data->Path() / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST_F(GuideMap, ANewPlayerIsWalkedThroughCraneSellAndMergeThenGetsTheBoostButtons) {
    // State(n) and Ui(n) count the `state` and `ui` commands separately, each from 0 in script
    // order. A command added in the middle shifts the index of every later one of its kind in the
    // checks below.
    Played r =
        Play(std::string("state\nui HandWindow bg/Click\n") +
             // The hand is over the crane button; the press goes through it to the button.
             "click " + BOTTOM + "/AddCrane\nframes 10\nstate\n" + "wait 25\nstate\n" +
             "click MainWindow Root/btnSell\nframes 10\nstate\n" + "click " + BOTTOM +
             "/AddCrane\nframes 10\nstate\n" + "click " + BOTTOM +
             "/Merge\nframes 10\nstate\nwait 4\nstate\nui MainWindow \"Root/Right/Boost/btnAd (2)\"\n");
    EXPECT_EQ(r.err.find("covered"), std::string::npos) << "the hand never catches the pointer: " << r.err;

    const json& first = r.State(0);
    EXPECT_EQ(Guide(first)["step"], "AddCrane");
    EXPECT_TRUE(Guide(first)["inGuide"].get<bool>());
    EXPECT_TRUE(IsOpen(first, "HandWindow"));
    EXPECT_TRUE(Upgrade(first, "AddCrane")["canUpgrade"].get<bool>());
    EXPECT_FALSE(Upgrade(first, "AddIncome")["canUpgrade"].get<bool>()) << "held back by the crane step";
    EXPECT_TRUE(r.Ui(0)["active"].get<bool>());

    const json& sellStep = r.State(1);
    EXPECT_EQ(sellStep["cranes"].size(), 2u);
    EXPECT_EQ(Guide(sellStep)["step"], "Sell") << "gold is left, so the sell step follows";
    EXPECT_TRUE(IsOpen(sellStep, "HandWindow"));
    EXPECT_TRUE(Upgrade(sellStep, "AddIncome")["canUpgrade"].get<bool>());

    // Without money before the click, the zero after it would not show that the sale took
    // anything.
    ASSERT_GT(r.State(2)["money"].get<double>(), 0);
    const json& sold = r.State(3);
    EXPECT_FALSE(Guide(sold)["inGuide"].get<bool>());
    EXPECT_EQ(sold["money"], 0);

    // The two cranes of the sell step and the one just bought make the three that the merge step
    // needs.
    const json& mergeStep = r.State(4);
    EXPECT_EQ(mergeStep["cranes"].size(), 3u);
    EXPECT_EQ(Guide(mergeStep)["step"], "Merge") << "three cranes and the gold for a merge";
    EXPECT_FALSE(Upgrade(mergeStep, "AddCrane")["canUpgrade"].get<bool>()) << "held back by the merge step";
    EXPECT_TRUE(Upgrade(mergeStep, "Merge")["canUpgrade"].get<bool>());

    // Taken ten frames after the click: the tutorial is over as soon as the merge begins. The
    // crane count is checked only after four more seconds, when three cranes have become one of
    // level 1.
    const json& merging = r.State(5);
    EXPECT_TRUE(Guide(merging)["over"].get<bool>());
    EXPECT_FALSE(IsOpen(merging, "HandWindow"));
    const json& done = r.State(6);
    ASSERT_EQ(done["cranes"].size(), 1u);
    EXPECT_EQ(done["cranes"][0]["level"], 1);
    const json& boost = r.Ui(1);
    EXPECT_TRUE(boost["active"].get<bool>()) << "the boost buttons come in at the end of the tutorial";
    EXPECT_TRUE(boost["interactable"].get<bool>());

    // An over tutorial stays over.
    Played again = Play("state\n");
    EXPECT_TRUE(Guide(again.State(0))["over"].get<bool>());
    EXPECT_FALSE(IsOpen(again.State(0), "HandWindow"));
}

TEST_F(GuideMap, ARestartAfterTheCraneStepStartsTheSellStepWithoutRepeatingIt) {
    // Marks the crane step as done without playing it. Gold is left at its starting amount, which
    // is enough for the sell step; the next test differs only in setting it to 0.
    Seed("Guide__AddCrane", "int", "1");
    Played r = Play("state\n");
    EXPECT_EQ(Guide(r.State(0))["step"], "Sell");
}

TEST_F(GuideMap, TheSellStepWaitsForGold) {
    Seed("Guide__AddCrane", "int", "1");
    SeedGold(0);
    Played r = Play("wait 3\nstate\n");
    EXPECT_FALSE(Guide(r.State(0))["inGuide"].get<bool>());
    EXPECT_FALSE(IsOpen(r.State(0), "HandWindow"));
}

TEST_F(GuideMap, TheSecondPortIsBoughtTravelledToAndLeftAgain) {
    SeedTutorialOver();
    // The port's price of 80,000,000 and 500 over, so exactly 500 must be left after the purchase.
    SeedGold(8e7 + 500);
    // Four top cranes make the first port's own income far above what the second port's single crane
    // can land, so the money that keeps arriving is plainly the first port's.
    SeedRoster("[8,8,8,8]");
    // The waits are tuned to the fade: 1.25 s after the purchase the screen is covered, and 2.1 s
    // later the switch window has gone. The way back gets 3.5 s for the whole fade.
    Played r = Play(std::string("click MainWindow Root/btnMap\nwait 0.5\nstate\n") + "ui " + ENTRY +
                    "1/btnUnlock\"\nui " + ENTRY + "1/btnUnlock/txtCount\"\nui " + ENTRY +
                    "0/btnUnlock/imgOK\"\nclick " + ENTRY + "1/btnUnlock\"\nframes 2\nstate\n" +
                    "wait 1.25\nstate\nui SwitchWindow Switch\n" + "wait 2.1\nstate\nwait 5\nstate\n" +
                    "click MainWindow Root/btnMap\nwait 0.5\nui " + ENTRY + "0/btnUnlock/txtGO\"\nui " +
                    ENTRY + "1/btnUnlock/imgOK\"\nclick " + ENTRY + "0/btnUnlock\"\nwait 3.5\nstate\n");
    const json& map = r.State(0);
    EXPECT_TRUE(IsOpen(map, "MapWindow"));
    EXPECT_EQ(r.Ui(0)["color"], "#27DA1D") << "affordable";
    EXPECT_TRUE(r.Ui(0)["interactable"].get<bool>());
    EXPECT_EQ(r.Ui(1)["text"], "80M");
    EXPECT_TRUE(r.Ui(2)["active"].get<bool>()) << "the first port is the one played";

    const json& bought = r.State(1);
    EXPECT_EQ(bought["gold"], 500);
    EXPECT_TRUE(bought["worlds"][1]["unlocked"].get<bool>());
    EXPECT_FALSE(IsOpen(bought, "MapWindow"));
    EXPECT_TRUE(IsOpen(bought, "SwitchWindow"));
    EXPECT_EQ(bought["world"], 0) << "the world changes only once the screen is covered";
    // The file is read after the whole script has ended, so this shows that the event was written
    // during the run, not at which moment.
    EXPECT_NE(Analytics().find("NewWorldUnlock"), std::string::npos);

    const json& covered = r.State(2);
    EXPECT_EQ(covered["world"], 1);
    EXPECT_EQ(r.Ui(3)["alpha"], 1);

    const json& arrived = r.State(3);
    EXPECT_FALSE(IsOpen(arrived, "SwitchWindow"));
    EXPECT_EQ(arrived["world"], 1);
    // The four seeded cranes stay with the first port, where the last state finds them again.
    ASSERT_EQ(arrived["cranes"].size(), 1u) << "a fresh port starts with one crane";
    EXPECT_EQ(Upgrade(arrived, "AddCrane")["cost"], 100);
    EXPECT_EQ(Upgrade(arrived, "Merge")["cost"], 250);
    EXPECT_EQ(Upgrade(arrived, "AddIncome")["cost"], 100);

    const double firstIncome = arrived["worlds"][0]["income"].get<double>();
    // Keeps the bounds below meaningful: with a tiny income, the second port's own crane could
    // account for the gain.
    ASSERT_GT(firstIncome, 100);
    // Five seconds pass between the two states, so about five payments are due. The bounds allow
    // one more or less, depending on where in the second the states fall, and 1000 for what the
    // second port earns itself. An income of 1000 must thus bring between 4000 and 7000.
    const double gained = r.State(4)["money"].get<double>() - arrived["money"].get<double>();
    EXPECT_GE(gained, 4 * firstIncome) << "about once a second the first port pays its income";
    EXPECT_LE(gained, 6 * firstIncome + 1000);

    EXPECT_TRUE(r.Ui(4)["active"].get<bool>()) << "the first port can be travelled to";
    EXPECT_TRUE(r.Ui(5)["active"].get<bool>()) << "the second port is the one played";
    const json& back = r.State(5);
    EXPECT_EQ(back["world"], 0);
    // State 4 is the last one before the trip, so any fare would show as a difference.
    EXPECT_EQ(back["gold"], r.State(4)["gold"]) << "travelling back takes no gold";
    EXPECT_EQ(back["cranes"].size(), 4u);
}

TEST_F(GuideMap, ALockedPortOneUnitShortCannotBeBought) {
    SeedTutorialOver();
    // 79,999,999 is held exactly by a double, so the equality check after the click would notice
    // even one unit spent.
    SeedGold(8e7 - 1);
    Played r = Play(std::string("click MainWindow Root/btnMap\nwait 0.5\nui ") + ENTRY +
                    "1/btnUnlock\"\nclick " + ENTRY + "1/btnUnlock\"\nframes 5\nstate\n");
    EXPECT_EQ(r.Ui(0)["color"], "#ABB6BE");
    EXPECT_FALSE(r.Ui(0)["interactable"].get<bool>());
    EXPECT_EQ(r.State(0)["gold"], 8e7 - 1);
    EXPECT_FALSE(r.State(0)["worlds"][1]["unlocked"].get<bool>());
}
