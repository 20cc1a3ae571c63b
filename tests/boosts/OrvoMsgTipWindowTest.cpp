// The "No Ad Ready!" tip: it opens, closes by itself after a while, and its close button skips the wait.

#include "boosts/OrvoMsgTipWindow.h"

#include "effects/GameSceneTest.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/WindowMgr.h"

#include <algorithm>

namespace {

using namespace gametest;

// The timing checks stand one such step before and after each limit, because sums of 0.05 are not
// exact and the very frame of a change could shift.
constexpr float DT = 0.05f;

// The fixture builds the layers, takes the one tip window and makes sure that the parts the tests
// touch are there. The tests open the tip, run frames up to moments counted from the end of its
// opening animation, and judge it by its open state and by the name of the animation its
// background is playing.
class OrvoMsgTipWindowTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        MakeLayerRoot();
        tip = OrvoMsgTipWindow::Instance();
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(tip->txtTitle, nullptr);
        ASSERT_NE(tip->bgAnim, nullptr);
        ASSERT_NE(tip->btnClose, nullptr);
    }

    bool Listed() const {
        const auto& open = WindowMgr::Instance().openList;
        // The window manager knows its open windows by name, so this must be the window's exact
        // name.
        return std::find(open.begin(), open.end(), "OrvoMsgTipWindow") != open.end();
    }
    bool IsOpen() const { return tip->hasOpen && tip->gameObject().activeInHierarchy() && Listed(); }
    // This is not simply the opposite of IsOpen: flag, object and list must all agree, so a window
    // closed only halfway satisfies neither.
    bool IsClosed() const { return !tip->hasOpen && !tip->gameObject().activeSelf() && !Listed(); }
    std::string_view state() const { return tip->bgAnim->currentStateName(); }
    // Seconds after the window finished its opening animation, when it counts from.
    double OpenedAt(double shownAt) const { return shownAt + tip->windowInfo().animTime; }

    void Click(qs::RectTransform& rt) {
        qs::Vec2 at = rt.ScreenRect().center();
        // A click is a press and a release at the same point, each in a frame of its own, so it
        // takes two steps (0.1 s) of the test's time.
        for (bool down : {true, false}) {
            qs::Input::BeginFrame();
            qs::Input::SetMousePosition(at);
            qs::Input::SetMouseButton(0, down);
            qs::PlayerLoop::Frame(DT);
        }
    }

    OrvoMsgTipWindow* tip = nullptr;
};

TEST_F(OrvoMsgTipWindowTest, ShowNoAdTipSetsTheTitleAndOpensOnTheTipsLayer) {
    // An old title shows that the call sets the text itself and does not rely on what the window
    // held.
    tip->txtTitle->SetText("left from before");
    OrvoMsgTipWindow::ShowNoAdTip();
    EXPECT_EQ(tip->txtTitle->text(), "No Ad Ready!");
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(tip->transform().parent(), UIRootTwoD::Instance()->Panel(WindowType::Tips));
}

TEST_F(OrvoMsgTipWindowTest, ClosesByItselfAfterShowingForOneAndAHalfSeconds) {
    OrvoMsgTipWindow::ShowNoAdTip();
    const double opened = OpenedAt(0);
    RunUntil(opened + 1.5 - DT, DT);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(state(), "Show");
    RunUntil(opened + 1.5 + DT, DT);
    EXPECT_EQ(state(), "Close") << "the closing animation plays";
    // The window counts as open until the closing animation has run its half second, so it goes at
    // 1.5 + 0.5 = 2 seconds after the opening.
    EXPECT_TRUE(IsOpen());
    RunUntil(opened + 2.0 - DT, DT);
    EXPECT_TRUE(IsOpen()) << "while the closing animation plays";
    RunUntil(opened + 2.0 + DT, DT);
    EXPECT_TRUE(IsClosed());
}

TEST_F(OrvoMsgTipWindowTest, CloseButtonStartsTheClosingAtOnce) {
    OrvoMsgTipWindow::ShowNoAdTip();
    // Well before the wait of 1.5 seconds is over, so the closing seen below can come only from
    // the button.
    RunUntil(0.5, DT);
    ASSERT_TRUE(IsOpen());
    Click(qs::RectTransform::Require(tip->btnClose->gameObject()));
    // Read after the release frame, from which the half second of closing is measured.
    const double clicked = qs::Time::unscaledTime;
    EXPECT_EQ(state(), "Close");
    RunUntil(clicked + 0.5 - DT, DT);
    EXPECT_TRUE(IsOpen());
    RunUntil(clicked + 0.5 + DT, DT);
    EXPECT_TRUE(IsClosed());
}

TEST_F(OrvoMsgTipWindowTest, ShownAgainItWaitsItsFullTimeAgain) {
    OrvoMsgTipWindow::ShowNoAdTip();
    RunUntil(0.5, DT);
    Click(qs::RectTransform::Require(tip->btnClose->gameObject()));
    // The click ends at about 0.6 s and the closing takes 0.5 s, so the window is gone by about
    // 1.1 s.
    RunUntil(1.2, DT);
    ASSERT_TRUE(IsClosed());
    EXPECT_EQ(tip->btnClose->onClick.Count(), 0) << "the close button's handler goes with the window";

    const double shown = qs::Time::unscaledTime;
    OrvoMsgTipWindow::ShowNoAdTip();
    // One handler and not two: opening again adds a fresh one after the old one went with the
    // window.
    EXPECT_EQ(tip->btnClose->onClick.Count(), 1);
    const double opened = OpenedAt(shown);
    // The first showing's own wait would have ended at 1.7 s.
    RunUntil(opened + 1.5 - DT, DT);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(state(), "Show");
    RunUntil(opened + 2.0 + DT, DT);
    EXPECT_TRUE(IsClosed());
}

} // namespace
