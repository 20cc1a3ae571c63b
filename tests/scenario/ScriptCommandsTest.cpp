// Script commands that reach the screens, run in-process on the real launch scene.

#include "boosts/AdManager.h"
#include "boosts/OrvoMsgTipWindow.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/tween/TweenManager.h"
#include "frame/Send.h"
#include "frame/Singleton.h"
#include "platform/GameHost.h"
#include "platform/script/ScriptRunner.h"
#include "support/GameHostTest.h"
#include "support/Process.h"
#include "ui/framework/WindowMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// These tests feed script text to a ScriptRunner working on the live in-process game, and check
// its exit code, its JSON output and its messages. Run alternates the runner with game frames
// until the script ends or fails, and LastJson reads the last line printed. The game lives on
// between calls to Run within a test, so a test can open a window or start an advert directly and
// then continue with another script. Each call has its own runner, so the line numbers in messages
// start again at 1.
class ScriptCommands : public testsupport::GameHostTest {
protected:
    // Runs script lines to their end, frames included; returns the exit code.
    int Run(const std::string& script) {
        std::istringstream in(script);
        // Both streams are emptied first, so a test sees only the latest script's output and must
        // read a result before it runs the next one.
        out.str("");
        err.str("");
        ScriptRunner runner(in, out, err);
        while (true) {
            // The input frame has to begin before the runner acts, and the game frame has to
            // follow, so that the press or touch the runner sets is what the game reads in that
            // same frame.
            qs::Input::BeginFrame();
            // Any answer other than Frame ends the loop, for a finished script and a failed one
            // alike. The exit code tells them apart: 0 or 2 in these tests.
            if (runner.Advance(host) != ScriptRunner::Want::Frame) break;
            host.Frame(1.0f / 60.0f);
        }
        return runner.ExitCode();
    }
    nlohmann::json LastJson() {
        auto lines = testsupport::Lines(out.str());
        // With no output this gives a null value, so a lookup in it fails the comparison instead
        // of throwing from the parser.
        return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines.back());
    }

    std::ostringstream out, err;
};

} // namespace

TEST_F(ScriptCommands, StateLineListsTheOpenWindowsInOpeningOrder) {
    ASSERT_EQ(Run("frames 2\n"), 0);
    OrvoMsgTipWindow::ShowNoAdTip();
    ASSERT_EQ(Run("state\n"), 0);
    EXPECT_EQ(LastJson()["windows"], nlohmann::json::array({"MainWindow", "OrvoMsgTipWindow"}));
}

TEST_F(ScriptCommands, UiDescribesAnElementAndItsText) {
    ASSERT_EQ(Run("frames 2\n"), 0);
    OrvoMsgTipWindow::ShowNoAdTip();
    // Twenty frames let the tip finish opening, so that its scale reads exactly 1.
    ASSERT_EQ(Run("frames 20\nui OrvoMsgTipWindow Root/imgBG/txtTitle\n"), 0) << err.str();
    nlohmann::json j = LastJson();
    EXPECT_EQ(j["found"], true);
    EXPECT_EQ(j["active"], true);
    EXPECT_EQ(j["text"], "No Ad Ready!");
    // A text cannot be pressed, so the answer is null and not false. The close button below
    // answers true.
    EXPECT_EQ(j["interactable"], nullptr);
    EXPECT_EQ(j["color"], "#FFFFFF");
    EXPECT_EQ(j["scale"], nlohmann::json::array({1.0, 1.0, 1.0}));

    ASSERT_EQ(Run("ui OrvoMsgTipWindow Root/#1\n"), 0);
    EXPECT_EQ(LastJson()["interactable"], true)
        << "#1 is the second child of Root, the close button: " << out.str() << err.str();

    // Asking about an element that does not exist is no error for `ui`: the script exits with 0
    // and the line says found is false. `click` treats the same case as an error.
    ASSERT_EQ(Run("ui OrvoMsgTipWindow Root/nothing\n"), 0);
    EXPECT_EQ(LastJson()["found"], false);
}

TEST_F(ScriptCommands, AQuotedPathMayHoldSpacesAndEscapedQuotes) {
    // The quotes keep the space inside the path, and the # after them starts a comment that must
    // not become another argument.
    ASSERT_EQ(Run("wait 1\nui MainWindow \"Root/Top/bg/txtMoney (1)\"  # the gold\n"), 0) << err.str();
    EXPECT_EQ(LastJson()["found"], true) << out.str();
    EXPECT_EQ(LastJson()["text"], "150");
    // Once the C++ escapes are resolved and the script's own as well, the path reads Root/a "b"
    // \c. No such element exists, so the exit code of 0 is what shows that the quoting was
    // accepted.
    ASSERT_EQ(Run("ui MainWindow \"Root/a \\\"b\\\" \\\\c\"\n"), 0) << err.str();
    EXPECT_EQ(LastJson()["found"], false);
    EXPECT_EQ(Run("ui MainWindow \"Root/Top\n"), 2);
    EXPECT_NE(err.str().find("script:1: error: a quoted word is not closed"), std::string::npos) << err.str();
}

TEST_F(ScriptCommands, ClickPressesTheElementThroughTheHitTest) {
    ASSERT_EQ(Run("frames 2\n"), 0);
    OrvoMsgTipWindow::ShowNoAdTip();
    ASSERT_EQ(Run("frames 15\nclick OrvoMsgTipWindow Root/btnClose\nwait 0.6\nstate\n"), 0) << err.str();
    // The tutorial's hand came up meanwhile, over the main screen.
    EXPECT_EQ(LastJson()["windows"], nlohmann::json::array({"MainWindow", "HandWindow"}))
        << "the close button closes the tip at once";
    EXPECT_EQ(err.str().find("covered"), std::string::npos) << err.str();
}

// Drivers that tap through a real screen (the browser test's touches) aim at screenCentre.
TEST_F(ScriptCommands, ATapAtAnElementsScreenCentrePressesIt) {
    // The position is read from the `ui` answer and typed back into a `tap`, the way a driver
    // outside the process would do it.
    ASSERT_EQ(Run("wait 1\nui MainWindow Root/Bottom/AddCrane/btn\n"), 0) << err.str();
    const nlohmann::json centre = LastJson()["screenCentre"];
    ASSERT_TRUE(centre.is_array() && centre.size() == 2) << out.str();
    // A tap takes two frames, one for the press and one for the release. The two extra frames let
    // the game act on it before `state` is printed.
    ASSERT_EQ(Run("tap " + centre[0].dump() + " " + centre[1].dump() + "\nframes 2\nstate\n"), 0) << err.str();
    EXPECT_EQ(LastJson()["cranes"].size(), 2u) << out.str();
    ASSERT_EQ(Run("ui MainWindow Root/nothing\n"), 0);
    EXPECT_EQ(LastJson()["screenCentre"], nullptr);
}

TEST_F(ScriptCommands, ClickOnACoveredElementWarnsAndGoesToWhatLiesOnTop) {
    ASSERT_EQ(Run("frames 2\n"), 0);
    OrvoMsgTipWindow::ShowNoAdTip();
    ASSERT_EQ(Run("frames 15\n"), 0);
    // The advert has to stay up while the click is made and the 40 frames pass, about 0.7 s.
    // Thirty seconds leave ample room.
    qs::AdService::Instance().SetAdSeconds(30);
    ASSERT_TRUE(qs::AdService::Instance().IsRewardedReady());
    AdManager::Instance()->ShowRewardAD("ADBoost", [] {});
    // The exit code stays 0: a covered target earns a warning with its line number, and the script
    // carries on.
    ASSERT_EQ(Run("frames 1\nclick OrvoMsgTipWindow Root/btnClose\nframes 40\nstate\n"), 0);
    EXPECT_NE(err.str().find("script:2: warning: OrvoMsgTipWindow/Root/btnClose is covered by AdPlaceholder"),
              std::string::npos)
        << err.str();
}

TEST_F(ScriptCommands, MissingOrInactiveElementIsAnError) {
    ASSERT_EQ(Run("frames 2\nclick OrvoMsgTipWindow Root/btnClose\nstate\n"), 2);
    EXPECT_NE(err.str().find("script:2: error: OrvoMsgTipWindow"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ScriptCommands, SendAndAdsReachTheGame) {
    ASSERT_EQ(Run("ads none\n"), 0);
    EXPECT_EQ(qs::AdService::Instance().Mode(), qs::AdMode::None);
    EXPECT_FALSE(AdManager::Instance()->IsRewardADReady());
    // The mode is kept by the advert service and not by the runner, so it can be read after the
    // script has ended.
    ASSERT_EQ(Run("ads fail\nsend SaveGame\n"), 0) << err.str();
    EXPECT_EQ(qs::AdService::Instance().Mode(), qs::AdMode::Fail);
    // An unknown message and an unknown advert mode both end the script with 2, so a misspelt word
    // cannot pass unnoticed.
    EXPECT_EQ(Run("send NoSuchMessage\n"), 2);
    EXPECT_NE(err.str().find("script:1: error: send: no message named \"NoSuchMessage\""), std::string::npos);
    EXPECT_EQ(Run("ads sometimes\n"), 2);
}

TEST_F(ScriptCommands, GesturesReachTheInputState) {
    ASSERT_EQ(Run("frames 1\n"), 0);
    std::istringstream in("tap 100 200\n");
    // The runner is stepped by hand here, because Run would hide the input state between frames.
    // The press must be visible after the first step and the release only after the second.
    ScriptRunner runner(in, out, err);
    qs::Input::BeginFrame();
    ASSERT_EQ(runner.Advance(host), ScriptRunner::Want::Frame);
    EXPECT_TRUE(qs::Input::GetMouseButtonDown(0));
    EXPECT_EQ(qs::Input::mousePosition(), qs::Vec2(100, 200));
    host.Frame(1.0f / 60);
    qs::Input::BeginFrame();
    ASSERT_EQ(runner.Advance(host), ScriptRunner::Want::Frame);
    EXPECT_TRUE(qs::Input::GetMouseButtonUp(0));
    host.Frame(1.0f / 60);

    std::istringstream pinchIn("pinch 500 900 100 300 0.5\n");
    ScriptRunner pinch(pinchIn, out, err);
    qs::Input::BeginFrame();
    ASSERT_EQ(pinch.Advance(host), ScriptRunner::Want::Frame);
    ASSERT_EQ(qs::Input::touchCount(), 2);
    EXPECT_NEAR(qs::Distance(qs::Input::GetTouch(0).position, qs::Input::GetTouch(1).position), 100, 1e-3);
    // The fingers start 100 apart and spread towards 300 over 0.5 s, which is 30 frames. Forty
    // steps leave room for the release, and the loop ends early once the runner wants no more
    // frames.
    for (int i = 0; i < 40; ++i) {
        host.Frame(1.0f / 60);
        qs::Input::BeginFrame();
        if (pinch.Advance(host) != ScriptRunner::Want::Frame) break;
        if (qs::Input::touchCount() == 2 && qs::Input::GetTouch(0).phase == qs::TouchPhase::Moved) {
            // The spread must never overshoot its target. The extra 0.01 only absorbs float
            // rounding.
            EXPECT_LE(qs::Distance(qs::Input::GetTouch(0).position, qs::Input::GetTouch(1).position),
                      300.01f);
        }
    }
    EXPECT_EQ(qs::Input::touchCount(), 0);
}
