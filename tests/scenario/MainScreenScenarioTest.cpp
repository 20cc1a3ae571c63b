// The main screen as a player uses it, driven headless through the runner's own commands (click,
// tap, drag, ui, state): prices, purchases, selling with flying coins, merging through the merge
// screen, upgrades for adverts, the boost buttons, the rating prompt and the screen's hints.

#include "support/GameScriptTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;
using testsupport::Played;

namespace {

// Window name and path prefix in one string, ready to follow "ui " or "click " in a script.
const char* const BOTTOM = "MainWindow Root/Bottom";

// Seeds are written to the save before Play starts the game. Each Play is a launch of its own, and
// a second one in the same test goes on from the save the first left behind, which the tests on
// restarting and on the rating prompt depend on.
class MainScreen : public testsupport::GameScriptTest {};

} // namespace

TEST_F(MainScreen, AFreshSaveShowsItsGoldAndStartingPricesAndLogsNoError) {
    // One state line and ten ui lines: Ui(0) to Ui(3) are the gold and the three prices, Ui(4) to
    // Ui(6) the crane and merge buttons and the advert badge, Ui(7) to Ui(9) the sell button and
    // the two hints.
    Played r =
        Play(std::string("state\n") + "ui MainWindow \"Root/Top/bg/txtMoney (1)\"\n" + "ui " + BOTTOM +
             "/AddCrane/btn/txtMoney\nui " + BOTTOM + "/Merge/btn/txtMoney\nui " + BOTTOM +
             "/AddIncome/btn/txtMoney\nui " + BOTTOM + "/AddCrane/btn\nui " + BOTTOM + "/Merge/btn\nui " +
             BOTTOM + "/AddCrane/btnAd\nui MainWindow Root/btnSell\nui MainWindow Root/btnMap/iconTip\n" +
             "ui MainWindow Root/txtAcceleration\n");
    const json& s = r.State(0);
    EXPECT_TRUE(IsOpen(s, "MainWindow"));
    EXPECT_EQ(Upgrade(s, "AddCrane")["cost"], 20);
    // The state keeps the merge price of 50 even while isMax is set; it is the button's label that
    // shows "Max" in its place.
    EXPECT_EQ(Upgrade(s, "Merge")["cost"], 50);
    EXPECT_EQ(Upgrade(s, "AddIncome")["cost"], 20);
    EXPECT_TRUE(Upgrade(s, "Merge")["isMax"].get<bool>());
    EXPECT_FALSE(s["overThreeMin"].get<bool>());

    EXPECT_EQ(r.Ui(0)["text"], "150");
    EXPECT_EQ(r.Ui(1)["text"], "20");
    // No crane level holds three cranes: there is nothing to merge.
    EXPECT_EQ(r.Ui(2)["text"], "Max");
    EXPECT_EQ(r.Ui(3)["text"], "20");
    // This is the colour of a button that can be pressed; the grey below marks one that can't.
    EXPECT_EQ(r.Ui(4)["color"], "#F35FF2");
    EXPECT_EQ(r.Ui(5)["color"], "#A6A6A6");
    // The advert badge is hidden by its scale, never deactivated.
    EXPECT_TRUE(r.Ui(6)["active"].get<bool>());
    EXPECT_EQ(r.Ui(6)["scale"], json::array({0, 0, 0}));
    // With nothing to sell yet the button rests off screen at x 120. It slides to -73 once there
    // is money.
    EXPECT_EQ(r.Ui(7)["anchoredPosition"][0], 120);
    EXPECT_FALSE(r.Ui(8)["active"].get<bool>());
    EXPECT_FALSE(r.Ui(9)["active"].get<bool>());
}

TEST_F(MainScreen, ACraneBoughtTakesItsPriceAndShowsTheNext) {
    // The two frames give the purchase time to reach the labels before they are read.
    Played r = Play(std::string("click ") + BOTTOM + "/AddCrane\nframes 2\nstate\nui " + BOTTOM +
                    "/AddCrane/btn/txtMoney\nui MainWindow \"Root/Top/bg/txtMoney (1)\"\n");
    const json& s = r.State(0);
    // The first crane costs 20, so 150 falls to 130. The level goes from 1 to 2 and the next price
    // is 40.
    EXPECT_EQ(s["gold"], 130);
    EXPECT_EQ(s["cranes"].size(), 2u);
    EXPECT_EQ(Upgrade(s, "AddCrane")["level"], 2);
    EXPECT_EQ(Upgrade(s, "AddCrane")["cost"], 40);
    EXPECT_EQ(r.Ui(0)["text"], "40");
    EXPECT_EQ(r.Ui(1)["text"], "130");
}

TEST_F(MainScreen, AnUnaffordablePressBuysNothing) {
    // One short of the first price of 20, the nearest whole amount that must still be refused.
    SeedGold(19);
    Played r =
        Play(std::string("click ") + BOTTOM + "/AddCrane\nframes 2\nstate\nui " + BOTTOM + "/AddCrane\n");
    EXPECT_EQ(r.State(0)["gold"], 19);
    EXPECT_EQ(r.State(0)["cranes"].size(), 1u);
    EXPECT_FALSE(r.Ui(0)["interactable"].get<bool>());
}

TEST_F(MainScreen, IncomeBoughtTwiceShowsItsPricesAsWholeNumbers) {
    SeedGold(1000);
    SeedTutorialOver();
    Played r = Play(std::string("click ") + BOTTOM + "/AddIncome\nframes 2\nui " + BOTTOM +
                    "/AddIncome/btn/txtMoney\nclick " + BOTTOM + "/AddIncome\nframes 2\nui " + BOTTOM +
                    "/AddIncome/btn/txtMoney\nstate\n");
    EXPECT_EQ(r.Ui(0)["text"], "111");
    EXPECT_EQ(r.Ui(1)["text"], "281");
    const json& s = r.State(0);
    EXPECT_EQ(Upgrade(s, "AddIncome")["level"], 3);
    // The prices paid are 20 and then 111, which leaves 869. The tight tolerance shows that no
    // hidden fraction is charged along with the 111 on the label.
    EXPECT_NEAR(s["gold"].get<double>(), 1000 - 20 - 111, 1e-9);
    // The third price does carry a fraction: 281.2 in the state, shown as 281 on the button.
    EXPECT_NEAR(Upgrade(s, "AddIncome")["cost"].get<double>(), 281.2, 1e-4);
}

// State(0) is taken before the sale, State(1) three frames after it while coins are in the air,
// and State(2) when they have landed. Ui(0) and Ui(1) come before the click, Ui(2) after the
// button has slid away.
TEST_F(MainScreen, TheSellButtonSlidesInAndTheSaleFliesCoinsIntoTheGold) {
    // A minute of work leaves cargo on the ships and money to sell.
    Played r = Play("wait 60\nstate\nui MainWindow Root/btnSell\nui MainWindow Root/btnSell/btn/txtMoney\n"
                    "click MainWindow Root/btnSell\nframes 3\nstate\nwait 0.4\nui MainWindow Root/btnSell\n"
                    "wait 2\nstate\n");
    const json& before = r.State(0);
    const double money = before["money"].get<double>();
    // Stops the test here if nothing was earned, since the checks after it would then compare
    // zeros.
    ASSERT_GT(money, 0);
    EXPECT_EQ(r.Ui(0)["anchoredPosition"][0], -73);
    // Containers pay whole amounts at these levels, shown without decimals below a thousand.
    ASSERT_LT(money, 1000);
    EXPECT_EQ(r.Ui(1)["text"], std::to_string(static_cast<long long>(money)));

    const json& sold = r.State(1);
    EXPECT_EQ(sold["money"], 0);
    // The full sum is already in the gold while coins are still flying. The coins are only for
    // show, and the gold doesn't wait for them.
    EXPECT_NEAR(sold["gold"].get<double>(), before["gold"].get<double>() + money, 1e-9);
    EXPECT_GT(sold["flyingCoins"].get<int>(), 0) << "coins fly from the cargo to the gold counter";
    for (const json& ship : sold["ships"])
        EXPECT_EQ(ship["containers"], 0);
    // The 0.4 s wait in the script covers the slide back to the hidden x.
    EXPECT_EQ(r.Ui(2)["anchoredPosition"][0], 120);
    // Every coin is home within its second and a half of burst and flight.
    EXPECT_EQ(r.State(2)["flyingCoins"], 0);
}

TEST_F(MainScreen, AMergePlaysItsScreenAndPutsTheMergedCraneOnTheLowestFreePlace) {
    SeedGold(1000);
    SeedRoster("[0,0,0,0,0,0]");
    // The states alternate: State(0) and State(2) fall two frames after a merge click, with the
    // screen open, and State(1) and State(3) after 4 s, when its animation has closed it.
    Played r = Play(std::string("ui ") + BOTTOM + "/Merge/btn/txtMoney\nclick " + BOTTOM +
                    "/Merge\nframes 2\nstate\nui " + BOTTOM + "/AddCrane/btn\nwait 4\nstate\nclick " +
                    BOTTOM + "/Merge\nframes 2\nstate\nwait 4\nstate\n");
    EXPECT_EQ(r.Ui(0)["text"], "50");
    const json& merging = r.State(0);
    EXPECT_TRUE(IsOpen(merging, "MergeWindow"));
    // All three upgrades are locked while the merge screen is up, even though the gold would pay
    // for any of them.
    for (const char* type : {"AddCrane", "Merge", "AddIncome"})
        EXPECT_FALSE(Upgrade(merging, type)["canUpgrade"].get<bool>()) << type << " while merging";
    EXPECT_EQ(r.Ui(1)["color"], "#A6A6A6");
    EXPECT_EQ(merging["cranes"].size(), 6u) << "no crane is touched before the screen closes";

    const json& merged = r.State(1);
    EXPECT_FALSE(IsOpen(merged, "MergeWindow"));
    // Six cranes less the three merged plus the new one make four.
    ASSERT_EQ(merged["cranes"].size(), 4u);
    // The three oldest of level 0 went (places 0 to 2); the new one takes place 0.
    EXPECT_EQ(merged["cranes"][3]["level"], 1);
    EXPECT_EQ(merged["cranes"][3]["slot"], 0);
    EXPECT_TRUE(Upgrade(merged, "AddCrane")["canUpgrade"].get<bool>());

    EXPECT_TRUE(IsOpen(r.State(2), "MergeWindow")) << "a second merge opens the screen again";
    const json& again = r.State(3);
    EXPECT_FALSE(IsOpen(again, "MergeWindow")) << "and its animation closes it again";
    // The three level-0 cranes left over merge in turn, so 4 - 3 + 1 leaves two, both of level 1.
    ASSERT_EQ(again["cranes"].size(), 2u);
    EXPECT_EQ(again["cranes"][0]["level"], 1);
    EXPECT_EQ(again["cranes"][1]["level"], 1);
    EXPECT_EQ(Upgrade(again, "Merge")["level"], 3);
    // The first merge costs 50 and the second 125, which leaves 825.
    EXPECT_EQ(again["gold"], 1000 - 50 - 125);
}

TEST_F(MainScreen, AnUpgradeForAnAdvertFollowsTheAdvertsOutcome) {
    // Short of gold, the price within 150 seconds of income, the grace period over: the badge shows.
    struct Case {
        const char* mode;
        int level;
        bool tip;
    };
    // A finished advert gives the upgrade. With no advert to show, a message window opens instead,
    // and an advert that fails gives neither the upgrade nor the message.
    for (const Case c : {Case{"ready", 2, false}, Case{"none", 1, true}, Case{"fail", 1, false}}) {
        SCOPED_TRACE(c.mode);
        // The "ready" case leaves a second crane and a higher level in the save, so each case
        // starts over and is seeded again.
        FreshSave();
        // Ten gold doesn't cover the price of 20. One level-0 crane earns 2 every 6 s, or 50 in
        // 150 s, so the price lies within the reach the badge requires.
        SeedGold(10);
        SeedTutorialOver();
        SeedGraceOver();
        // The badge is read before the click. The ads line has to come before the click too, since
        // it settles how the advert will end.
        Played r = Play(std::string("ui ") + BOTTOM + "/AddCrane/btnAd\nads " + c.mode + "\nclick " + BOTTOM +
                        "/AddCrane/btnAd\nwait 0.5\nstate\n");
        EXPECT_EQ(r.Ui(0)["scale"], json::array({1, 1, 1}));
        const json& s = r.State(0);
        EXPECT_EQ(Upgrade(s, "AddCrane")["level"], c.level);
        EXPECT_EQ(s["gold"], 10) << "an advert upgrade takes no gold";
        // A fresh save has one crane at level 1, so the level and the number of cranes rise
        // together and one number serves for both.
        EXPECT_EQ(s["cranes"].size(), static_cast<size_t>(c.level));
        EXPECT_EQ(IsOpen(s, "OrvoMsgTipWindow"), c.tip);
    }
}

TEST_F(MainScreen, TheBoostButtonsHideWhileTheirBoostRunsAndComeBack) {
    SeedTutorialOver();
    // The node's name holds a space, so the path carries its own quotes and can be put into any
    // command as it stands.
    const std::string boost = "MainWindow \"Root/Right/Boost/btnAd (2)\"";
    const std::string income = "MainWindow \"Root/Right/DoubleIncome/btnAd (3)\"";
    // Ui(0) and Ui(1) are the parents while the boosts run, Ui(2) and Ui(3) the buttons themselves
    // after the return. The waits of 0.5 s and 300 s together outlast a boost of 300 s, and the
    // last 0.5 s lets the buttons slide back in.
    Played r =
        Play("click " + boost + "\nclick " + income +
             "\nwait 0.5\nstate\nui MainWindow Root/Right/Boost\nui MainWindow Root/Right/DoubleIncome\n"
             "wait 300\nstate\nwait 0.5\nui " +
             boost + "\nui " + income + "\n");
    const json& boosted = r.State(0);
    EXPECT_TRUE(boosted["boosts"]["speed"].get<bool>());
    EXPECT_TRUE(boosted["boosts"]["doubleIncome"].get<bool>());
    EXPECT_FALSE(r.Ui(0)["active"].get<bool>()) << "the slid-out button's parent is deactivated";
    EXPECT_FALSE(r.Ui(1)["active"].get<bool>());
    EXPECT_FALSE(r.State(1)["boosts"]["speed"].get<bool>());
    for (size_t i : {2u, 3u}) {
        EXPECT_TRUE(r.Ui(i)["active"].get<bool>());
        EXPECT_TRUE(r.Ui(i)["interactable"].get<bool>());
    }
}

TEST_F(MainScreen, TheBoostButtonsWaitOffScreenUntilTheTutorialIsOver) {
    Played r = Play("ui MainWindow \"Root/Right/Boost/btnAd (2)\"\n");
    EXPECT_EQ(r.Ui(0)["found"], true);
    // Placed at the hidden local x, so its anchored x is 180 past its shown place.
    EXPECT_GT(r.Ui(0)["anchoredPosition"][0].get<double>(), 100);
}

TEST_F(MainScreen, TheRatingPromptOpensOnceWhenTheFourthCraneIsBought) {
    SeedGold(10000);
    // Past the tutorial, whose merge step would hold the crane button back at three cranes.
    SeedTutorialOver();
    std::string script;
    // Three purchases take the level from 1 to 4. The click after the first state line makes it 5,
    // which is when the prompt opens.
    for (int i = 0; i < 3; ++i)
        script += std::string("click ") + BOTTOM + "/AddCrane\nframes 2\n";
    script += "state\nclick " + std::string(BOTTOM) +
              "/AddCrane\nframes 20\nstate\n"
              "ui RateWindow Root/BG/btnYes\nclick RateWindow Root/BG/btnNo\nframes 30\nstate\n";
    Played first = Play(script);
    EXPECT_FALSE(IsOpen(first.State(0), "RateWindow"));
    EXPECT_TRUE(IsOpen(first.State(1), "RateWindow"));
    EXPECT_EQ(Upgrade(first.State(1), "AddCrane")["level"], 5);
    EXPECT_TRUE(first.Ui(0)["active"].get<bool>());
    EXPECT_FALSE(IsOpen(first.State(2), "RateWindow"));
    EXPECT_EQ(first.err.find("RateUtils.ShowRate"), std::string::npos) << "\"later\" asks for no dialog";

    // Level 5 again (the world's levels reset by hand) never brings it back.
    Seed("Upgrade_AddCrane_World0__Level", "int", "4");
    Played second = Play(std::string("click ") + BOTTOM + "/AddCrane\nframes 20\nstate\n");
    // Confirms that the purchase went through. Without it, a refused click would also leave the
    // prompt closed and the next check would prove nothing.
    EXPECT_EQ(Upgrade(second.State(0), "AddCrane")["level"], 5);
    EXPECT_FALSE(IsOpen(second.State(0), "RateWindow"));
}

TEST_F(MainScreen, RateNowAsksForTheStoresDialog) {
    SeedGold(10000);
    Seed("Upgrade_AddCrane_World0__Level", "int", "4");
    // The request for the dialog is seen only as a line in the log, so the run sets the level to
    // info and the test searches the error output.
    Played r = Play(std::string("click ") + BOTTOM +
                        "/AddCrane\nframes 20\nclick RateWindow Root/BG/btnYes\nframes 30\nstate\n",
                    {"--log-level", "info"});
    EXPECT_NE(r.err.find("RateUtils.ShowRate"), std::string::npos) << r.err;
    EXPECT_FALSE(IsOpen(r.State(0), "RateWindow"));
}

TEST_F(MainScreen, ATapStartsTheTapBoostAndADragDoesNot) {
    // A tap boost lasts half a second, so the wait of 1 s lets the first one run out. A boost seen
    // in State(1) could then only come from the drag.
    Played r = Play("tap 540 1000\nframes 2\nstate\nwait 1\ndrag 540 1000 540 1040 0.2\nframes 2\nstate\n");
    EXPECT_TRUE(r.State(0)["boosts"]["tap"].get<bool>());
    EXPECT_FALSE(r.State(1)["boosts"]["tap"].get<bool>());
}

TEST_F(MainScreen, TheSpeedUpHintShowsAfterFortySecondsWithoutATapOnceTheTutorialIsOver) {
    SeedTutorialOver();
    // The readings fall at 38 s and 41 s, on either side of the 40 s limit, and then two frames
    // after a tap, which has to hide the hint at once.
    Played r =
        Play("wait 38\nui MainWindow Root/txtAcceleration\nwait 3\nui MainWindow Root/txtAcceleration\n"
             "tap 540 1000\nframes 2\nui MainWindow Root/txtAcceleration\n");
    EXPECT_FALSE(r.Ui(0)["active"].get<bool>());
    EXPECT_TRUE(r.Ui(1)["active"].get<bool>());
    EXPECT_FALSE(r.Ui(2)["active"].get<bool>());
}

TEST_F(MainScreen, TheSpeedUpHintBlinksWhileItShows) {
    SeedTutorialOver();
    // Over one blink (about 2.1 s) in steps of a tenth of a second the hint fades out and in again.
    std::string script = "wait 41\n";
    // 22 samples a tenth of a second apart span about 2.2 s, just over one blink, so both ends of
    // the fade are passed wherever in the blink the sampling starts.
    for (int i = 0; i < 22; ++i)
        script += "ui MainWindow Root/txtAcceleration\nwait 0.1\n";
    Played r = Play(script);
    // Each starts at the opposite end of the range, so the first sample replaces it.
    float low = 1, high = 0;
    for (int i = 0; i < 22; ++i) {
        // The blink works on the alpha alone: the hint has to stay active even when it is almost
        // invisible.
        ASSERT_TRUE(r.Ui(i)["active"].get<bool>());
        const float alpha = r.Ui(i)["alpha"].get<float>();
        low = std::min(low, alpha);
        high = std::max(high, alpha);
    }
    // The limits stay short of 0 and 1 because samples a tenth of a second apart can miss the
    // exact ends of the fade.
    EXPECT_LT(low, 0.15f);
    EXPECT_GT(high, 0.85f);
}

TEST_F(MainScreen, TheMapHintDotShowsOnceTheSecondPortIsAffordable) {
    // The second port costs 8e7. Exactly that much shows the dot and one gold less doesn't, so the
    // comparison has to include the price itself.
    for (auto [gold, shown] : {std::pair{8e7, true}, std::pair{8e7 - 1, false}}) {
        SeedGold(gold);
        Played r = Play("ui MainWindow Root/btnMap/iconTip\n");
        EXPECT_EQ(r.Ui(0)["active"].get<bool>(), shown) << gold;
    }
}

TEST_F(MainScreen, ARestartWhileThePromptIsOpenDoesNotBringItBack) {
    SeedGold(10000);
    Seed("Upgrade_AddCrane_World0__Level", "int", "4");
    // The script ends with the prompt open and neither button pressed, so the second launch starts
    // from a save in which it was never answered.
    Played prompted = Play(std::string("click ") + BOTTOM + "/AddCrane\nframes 20\nstate\n");
    ASSERT_TRUE(IsOpen(prompted.State(0), "RateWindow"));
    Played restarted = Play("state\n");
    EXPECT_FALSE(IsOpen(restarted.State(0), "RateWindow"));
}

TEST_F(MainScreen, TheSpeedUpHintNeverShowsBeforeTheTutorialIsOver) {
    // 90 s is more than twice the hint's usual 40 s, so a mere delay can't pass for the hint being
    // held back.
    Played r = Play("wait 90\nui MainWindow Root/txtAcceleration\n");
    EXPECT_FALSE(r.Ui(0)["active"].get<bool>());
}

TEST_F(MainScreen, EveryLabelOfTheScreensReadsAsDesigned) {
    SeedGold(10000);
    SeedTutorialOver();
    // Three cranes of one level make a merge possible, so the merge button shows its price of 50
    // and not "Max", and its screen can be opened later in the script.
    SeedRoster("[0,0,0]");
    // One purchase from level 4 opens the rating prompt, which the second table needs.
    Seed("Upgrade_AddCrane_World0__Level", "int", "4");
    struct Label {
        const char* window;
        const char* path;
        const char* text;
    };
    // These are read before anything is clicked. Some of the nodes, such as the speed-up hint, are
    // still hidden then, but ui finds inactive nodes and gives their text all the same.
    const Label main[] = {
        {"MainWindow", "Root/txtAcceleration", "TAP TO SPEED UP!"},
        {"MainWindow", "Root/btnMap/lbl/Text", "MAP"},
        {"MainWindow", "Root/Right/Boost/btnAd (2)/lbl/Text", "SPEED"},
        {"MainWindow", "Root/Right/DoubleIncome/btnAd (3)/lbl/Text", "INCOME"},
        {"MainWindow", "Root/btnSell/btn/lbl", "SELL"},
        {"MainWindow", "Root/Bottom/AddCrane/btn/lbl", "ADD CRANE"},
        {"MainWindow", "Root/Bottom/Merge/btn/lbl", "MERGE"},
        {"MainWindow", "Root/Bottom/AddIncome/btn/lbl", "INCOME"},
        {"MainWindow", "Root/Bottom/AddCrane/btnAd/bg/Text", "FREE"},
        {"MainWindow", "Root/Bottom/Merge/btn/txtMoney", "50"},
        {"MainWindow", "Root/Bottom/AddCrane/btn/txtMoney", "21"},
        {"MainWindow", "Root/Top/bg/txtMoney (1)", "10K"},
    };
    const Label rate[] = {
        {"RateWindow", "Root/BG/txtTitle", "Enjoying Quayside?"},
        {"RateWindow", "Root/BG/txtDesc", "Would you rate us in the store?"},
        {"RateWindow", "Root/BG/btnYes/Text", "RATE NOW"},
        {"RateWindow", "Root/BG/btnNo/Text", "LATER"},
    };
    const Label merge[] = {
        {"MergeWindow", "bg/txtMerge", "MERGE!"},
        {"MergeWindow", "bg/txtLevelUp", "LEVEL UP!"},
    };
    // Takes each table by reference as an array, so the loop knows its length. Every path is
    // quoted, because some contain spaces.
    auto ask = [](const auto& labels) {
        std::string lines;
        for (const Label& l : labels)
            lines += std::string("ui ") + l.window + " \"" + l.path + "\"\n";
        return lines;
    };
    // Each table is asked for while its window is up. The prompt is closed before the merge is
    // clicked, and the merge labels are read after 30 frames, well before the merge screen closes
    // by itself.
    Played r = Play(ask(main) + "click " + BOTTOM + "/AddCrane\nframes 30\n" + ask(rate) +
                    "click RateWindow Root/BG/btnNo\nframes 30\nclick " + BOTTOM + "/Merge\nframes 30\n" +
                    ask(merge));
    // Counts replies across all three tables while k starts again in each: the main labels are
    // Ui(0) to Ui(11), the rating ones 12 to 15 and the merge ones 16 and 17. The tables must be
    // walked in the order the script asked for them.
    size_t i = 0;
    for (const auto* table : {&main[0], &rate[0], &merge[0]}) {
        // The loop holds plain pointers, which don't carry a length, so the size is found again by
        // comparing the pointer with each array. A further table needs a branch here as well as an
        // entry in the loop.
        const size_t n = table == main ? std::size(main) : table == rate ? std::size(rate) : std::size(merge);
        for (size_t k = 0; k < n; ++k, ++i) {
            const json& ui = r.Ui(i);
            EXPECT_TRUE(ui["found"].get<bool>()) << table[k].window << " " << table[k].path;
            EXPECT_EQ(ui["text"], table[k].text) << table[k].window << " " << table[k].path;
        }
    }
}
