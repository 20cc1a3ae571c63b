// The screens' timings and thresholds that a script cannot pin down to the frame, on the real game
// run in-process: the sell button's slide, the tap's ten pixels and its mark, the confetti threshold,
// the merge screen's models and lock, and the world-switch fade.

#include "boosts/FlyRewardMgr.h"
#include "boosts/FlyRewardWindow.h"
#include "boosts/InterstitialMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "platform/GameHost.h"
#include "port/ContainerMgr.h"
#include "port/CraneMgr.h"
#include "port/LevelMgr.h"
#include "port/ShipMgr.h"
#include "port/WorldMgr.h"
#include "support/GameHostTest.h"
#include "support/Process.h"
#include "ui/framework/UIRootTwoD.h"
#include "ui/framework/WindowMgr.h"
#include "ui/screens/GameOverWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/MapWindow.h"
#include "ui/screens/MergeWindow.h"
#include "ui/screens/SwitchWindow.h"

#include <gtest/gtest.h>

namespace {

// These tests run the whole game in-process, one fixed 1/60 s frame at a time, and look at the
// screens between frames. The fixture starts the host and lets the main window open. A test then
// prepares state in the game's singletons, calls a window's own handler as a press would, and
// steps time by a counted number of frames. Results that a handler produces at once are checked
// with no frame in between. Animated ones are bracketed by one check just before the expected
// moment and one just after.
constexpr float DT = 1.0f / 60.0f;

// Holds the main window and the helpers that step time, tap and load a ship. A fatal assertion in
// SetUp keeps the test body from running, so tests use main without checking it again.
class Screens : public testsupport::GameHostTest {
protected:
    void SetUp() override {
        GameHostTest::SetUp();
        // The launch needs frames before the main window exists and is open, so the pointer is
        // taken only after 60 of them.
        Seconds(1);
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host.Frame(DT);
    }
    // Rounds to the nearest whole frame, because plain truncation could lose one when the division
    // lands just under a whole number. 0.15 s gives 9 frames, 0.17 s gives 10 and 0.27 s gives 16.
    void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }

    float SellX() const { return main->sellRT->anchoredPosition().x; }
    // Press and release on the play area, `apart` pixels from each other.
    void Tap(float apart) {
        qs::PointerEventData e;
        // Only x differs between press and release, so the distance between them is exactly
        // `apart`. The handlers are called directly, without a hit test.
        e.position = {500, 1000};
        main->OnPointDown(e);
        e.position = {500 + apart, 1000};
        main->OnPointUp(e);
    }
    int TapMarks() const {
        qs::Transform& modal = UIRootTwoD::Instance()->modalCanvas.Get()->transform();
        int n = 0;
        for (int i = 0; i < modal.childCount(); ++i) {
            const qs::GameObject& go = modal.GetChild(i)->gameObject();
            // Only active marks count, so one that has been switched off but still hangs under the
            // canvas is not taken for a visible one.
            if (go.activeSelf() && go.name() == "Click_BG(Clone)") ++n;
        }
        return n;
    }
    // Puts `n` containers on the first ship in view, as cranes would have.
    static void Load(int n) {
        ShipView* ship = nullptr;
        for (ShipView* s : ShipMgr::Instance().viewList)
            if (s->PosX() >= ShipMgr::VIEW_MIN_X) ship = s;
        // A fatal assertion leaves only this helper, not the test that called it. The caller
        // therefore checks the container count itself before it relies on the load.
        ASSERT_NE(ship, nullptr);
        for (int i = 0; i < n; ++i)
            ship->containerList.push_back(
                ContainerMgr::Instance().GetContainer(0, &ship->ItemGO.Get()->transform()));
        // The containers are listed by hand, so the money on sale has to be added separately. It
        // is the same 1 for any `n`, which leaves the container count as the only difference
        // between two loads.
        WorldMgr::Instance().AddMoney(1);
    }

    MainWindow* main = nullptr;
};

} // namespace

TEST_F(Screens, ASecondMoneyChangeDoesNotRestartTheSellButtonsSlide) {
    ASSERT_EQ(SellX(), 120);
    WorldMgr::Instance().AddMoney(2);
    // Nine frames are half of the 0.3 s slide, so the button must lie strictly between its start
    // at 120 and its end at -73.
    Seconds(0.15f);
    const float midway = SellX();
    EXPECT_LT(midway, 120);
    EXPECT_GT(midway, -73);
    WorldMgr::Instance().AddMoney(2);
    // Ten more frames make 19 in all, about 0.32 s from the first change. A slide restarted by the
    // second change would have run for only 0.17 s and would still be short of -73.
    Seconds(0.17f);
    EXPECT_EQ(SellX(), -73) << "the slide ends 0.3 s after it began";
    EXPECT_EQ(main->txtSellMoney->text(), "4");
}

TEST_F(Screens, ATapIsAPressAndReleaseUnderTenPixelsApartAndLeavesAMarkForTwoSeconds) {
    // Ten pixels exactly is already a drag: the limit is strict, and 9.9 is the near side of it.
    Tap(10);
    EXPECT_FALSE(FlyRewardMgr::Instance().ClickBoostOpen);
    EXPECT_EQ(TapMarks(), 0);
    Tap(9.9f);
    EXPECT_TRUE(FlyRewardMgr::Instance().ClickBoostOpen);
    EXPECT_EQ(TapMarks(), 1);
    // 1.9 s and then 0.2 s put the two checks at 114 and 126 frames, on either side of the mark's
    // 2 s life at frame 120.
    Seconds(1.9f);
    EXPECT_EQ(TapMarks(), 1);
    Seconds(0.2f);
    EXPECT_EQ(TapMarks(), 0) << "the mark goes back to its pool";
    Tap(0);
    EXPECT_EQ(TapMarks(), 1) << "and serves the next tap";
}

TEST_F(Screens, OnlyASaleOfMoreThanTwentyContainersThrowsConfetti) {
    for (auto [containers, confetti] : {std::pair{20, false}, std::pair{21, true}}) {
        SCOPED_TRACE(containers);
        // Stops the effect left from an earlier round, so that IsPlaying below answers for this
        // sale alone.
        main->collectFX->Stop(true);
        Load(containers);
        // Proves that no other container was in view. One extra would turn the case of 20 into 21
        // and cross the threshold.
        ASSERT_EQ(ShipMgr::Instance().GetCurViewContainerCount(), containers);
        main->OnSellClick();
        EXPECT_EQ(main->collectFX->IsPlaying(), confetti);
        EXPECT_EQ(ShipMgr::Instance().GetCurViewContainerCount(), 0);
        Frames(2);
    }
}

TEST_F(Screens, TheMergeScreenShowsTheLevelsModelsLocksTheUpgradesAndRunsItsActionOnClose) {
    // Enough gold for the crane upgrade, so that its refusal during the merge comes from the lock
    // and not from the price. The last check of the test confirms this, when the same upgrade is
    // allowed again.
    CurrencyMgr::Instance().SetGold(1e6);
    MergeWindow* merge = MergeWindow::Instance();
    ASSERT_NE(merge, nullptr);
    ASSERT_EQ(merge->mergeTFList.size(), 3u);
    int ran = 0;
    // Level index 2 goes in: each of the three source holders must show only its model 2, and the
    // result holder only model 3, the next one up.
    merge->OpenWindow(2, [&ran] { ++ran; });
    for (qs::Transform* holder : merge->mergeTFList)
        for (int i = 0; i < holder->childCount(); ++i)
            EXPECT_EQ(holder->GetChild(i)->gameObject().activeSelf(), i == 2) << "source model " << i;
    for (int i = 0; i < merge->mergeTF->childCount(); ++i)
        EXPECT_EQ(merge->mergeTF->GetChild(i)->gameObject().activeSelf(), i == 3) << "result model " << i;
    EXPECT_TRUE(UpgradeMgr::Instance().IsInMerge);
    for (const auto& u : UpgradeMgr::Instance().upgradeList)
        EXPECT_FALSE(u->CanUpgrade());
    EXPECT_EQ(ran, 0);
    // Nothing presses a button here. Within these 4 s the window has to close itself, release the
    // lock and run the action exactly once.
    Seconds(4);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MergeWindow")) << "its animation closes it";
    EXPECT_FALSE(UpgradeMgr::Instance().IsInMerge);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddCrane)->CanUpgrade());
}

TEST_F(Screens, TheSwitchFadeCoversBeforeTheWorldChangesAndClosesTwoSecondsLater) {
    SwitchWindow* fade = SwitchWindow::Instance();
    ASSERT_NE(fade, nullptr);
    // No real alpha is -1, so the later comparison with 1 cannot pass by accident if the callback
    // never ran.
    float alphaWhenCovered = -1;
    int calls = 0;
    fade->OpenWindow([&] {
        // The alpha is sampled inside the callback, at the very moment the world would change.
        // Reading it after the frames have run would not show whether the cover was complete by
        // then.
        alphaWhenCovered = fade->imgSwitch->alpha();
        ++calls;
    });
    EXPECT_EQ(fade->imgSwitch->alpha(), 0);
    // The callback has to fall between frame 66 (1.1 s) and frame 75 (1.25 s).
    Seconds(1.1f);
    EXPECT_EQ(calls, 0);
    Seconds(0.15f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alphaWhenCovered, 1);
    // The window is still open at 3.15 s and gone at 3.3 s, about two seconds after the callback
    // on both sides.
    Seconds(1.9f);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SwitchWindow"));
    Seconds(0.15f);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SwitchWindow"));
    EXPECT_EQ(calls, 1);
}

TEST_F(Screens, TheUpgradeBarSlidesOutAndBackIn) {
    qs::RectTransform* bar = main->bottomView->rt;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->anchoredPosition().y, BottomView::SHOW_Y);
    main->bottomView->Show(true);
    EXPECT_EQ(bar->anchoredPosition().y, BottomView::SHOW_Y) << "already shown: nothing moves";
    main->bottomView->Show(false);
    // Sixteen frames, just under 0.27 s, are enough for the whole way out to the mirrored
    // position.
    Seconds(0.27f);
    EXPECT_EQ(bar->anchoredPosition().y, -BottomView::SHOW_Y);
    main->bottomView->Show(true);
    // On the way back the bar is still moving after 12 frames and has arrived after 19, exactly on
    // SHOW_Y.
    Seconds(0.2f);
    EXPECT_LT(bar->anchoredPosition().y, BottomView::SHOW_Y);
    Seconds(0.12f);
    EXPECT_EQ(bar->anchoredPosition().y, BottomView::SHOW_Y);
}

TEST_F(Screens, TheAdvertBadgeShowsOnlyUnderEveryCondition) {
    UpgradeItemView* crane = main->bottomView->GetUpgradeItemView(UpgradeType::AddCrane);
    ASSERT_NE(crane, nullptr);
    WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    const double price = crane->info()->GetCost();
    struct Case {
        const char* what;
        double gold;
        double income;
        bool grace, merging, guiding;
        bool offered;
    };
    // The first row meets every condition, and each later row spoils exactly one of them, so a
    // failure names the condition that was missed. Income of price / 150 makes the price worth
    // exactly 150 s, which still qualifies. The factor 0.999 raises that to about 150.15 s, which
    // does not.
    const Case cases[] = {
        {"short of gold, the price 150 s of income", 0, price / 150, true, false, false, true},
        {"the price a little above 150 s of income", 0, price / 150 * 0.999, true, false, false, false},
        {"affordable", price, price / 150, true, false, false, false},
        {"within the first three minutes", 0, price / 150, false, false, false, false},
        {"while merging", 0, price / 150, true, true, false, false},
        {"during the tutorial", 0, price / 150, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The inputs are written straight to their owners and CheckButton is called by hand. No
        // frame runs in between, so the game cannot change a value before it is judged.
        CurrencyMgr::Instance().m_gold = c.gold;
        world->PersecondIncome = c.income;
        InterstitialMgr::Instance().IsOverThreeMin = c.grace;
        UpgradeMgr::Instance().SetInMerge(c.merging);
        GuideMgr::Instance().IsInGuide = c.guiding;
        crane->CheckButton();
        EXPECT_EQ(crane->AdOffered(), c.offered) << c.what;
        // The badge is hidden by a scale of 0 while its object stays active, so activeSelf alone
        // cannot tell whether it shows.
        EXPECT_EQ(crane->btnAD->transform().localScale().x, c.offered ? 1.0f : 0.0f) << c.what;
        EXPECT_TRUE(crane->btnAD->gameObject().activeSelf()) << c.what;
    }
    // The last row leaves the tutorial flag on, and both flags live in singletons outside this
    // test, so they are put back.
    GuideMgr::Instance().IsInGuide = false;
    UpgradeMgr::Instance().SetInMerge(false);
}

TEST_F(Screens, TwoPressesInOneFrameBuyOnceWhenTheGoldCoversOne) {
    UpgradeItemView* crane = main->bottomView->GetUpgradeItemView(UpgradeType::AddCrane);
    // The 5 left over cannot pay for a second crane. If the second press were accepted, the gold,
    // the level or the crane count would differ from the values below.
    CurrencyMgr::Instance().SetGold(crane->info()->GetCost() + 5);
    crane->OnClick();
    crane->OnClick();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 5);
    EXPECT_EQ(crane->info()->Level(), 2);
    EXPECT_EQ(CraneMgr::Instance().viewList.size(), 2u);
}

TEST_F(Screens, ADoubleTapOnTheMapBuysThePortOnceAndTravelsOnce) {
    // The port costs 8e7, so exactly 10 remain after one purchase, and a second charge would show
    // in the balance.
    CurrencyMgr::Instance().SetGold(8e7 + 10);
    WindowMgr::Instance().OpenWindow("MapWindow");
    MapWindow* map = MapWindow::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->viewList.size(), 2u);
    map->viewList[1]->OnButtonClick();
    map->viewList[1]->OnButtonClick();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 10);
    EXPECT_TRUE(WorldMgr::Instance().GetWorldInfo(1)->IsUnlock);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SwitchWindow"));
    // Longer than the fade takes from opening to closing, so the world has changed and the cover
    // is gone.
    Seconds(3.5f);
    EXPECT_EQ(WorldMgr::Instance().CurWorldIndex, 1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SwitchWindow"));
}

TEST_F(Screens, NoTravelStartsWhileAMergeRuns) {
    CurrencyMgr::Instance().SetGold(8e7 + 10);
    WindowMgr::Instance().OpenWindow("MapWindow");
    MapWindow* map = MapWindow::Instance();
    ASSERT_EQ(map->viewList.size(), 2u);
    // The lock is set once the map is open and the gold is sufficient, so the merge is the only
    // reason left to refuse. The refusal must come before payment: both the gold and the port stay
    // untouched.
    UpgradeMgr::Instance().SetInMerge(true);
    map->viewList[1]->OnButtonClick();
    UpgradeMgr::Instance().SetInMerge(false);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 8e7 + 10);
    EXPECT_FALSE(WorldMgr::Instance().GetWorldInfo(1)->IsUnlock);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SwitchWindow"));
}

TEST_F(Screens, ABoostRewardWindowTakenForAnAdvertStartsTheBoostAndSlidesItsButtonOut) {
    FlyRewardWindow* window = FlyRewardWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->OpenWindow(FlyRewardType::Boost, 0);
    // Lets the opening animation finish, since the scale checked below must be exactly one.
    Seconds(0.4f);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("FlyRewardWindow"));
    EXPECT_EQ(window->txtTitle->text(), "Boost");
    EXPECT_EQ(window->txtDesc->text(), "SPEED UP FOR 5 MIN!");
    EXPECT_FALSE(window->txtReward->gameObject().activeSelf());
    EXPECT_TRUE(window->btnBoost->gameObject().activeSelf());
    EXPECT_FALSE(window->btnCollect->gameObject().activeSelf());
    EXPECT_FALSE(window->btnDoubleIncome->gameObject().activeSelf());
    EXPECT_EQ(window->transform().Find("Root/BG")->localScale(), qs::Vec3::One()) << "scaled in";

    // The reward is bracketed from this click: not yet given after 3 frames (0.05 s), given after
    // 9 (0.15 s).
    window->OnAdClick();
    Seconds(0.05f);
    EXPECT_FALSE(FlyRewardMgr::Instance().BoostOpen) << "the reward comes 0.1 s after the advert";
    Seconds(0.1f);
    EXPECT_TRUE(FlyRewardMgr::Instance().BoostOpen);
    Seconds(0.4f);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("FlyRewardWindow"));
    // The object switched off is the button's parent, so the button's own flag would not show it.
    EXPECT_FALSE(main->rightView->btnBoost->transform().parent()->gameObject().activeSelf())
        << "the right panel's boost button slid out";
}

TEST_F(Screens, ADoubleIncomeRewardWindowReadsX2) {
    FlyRewardWindow* window = FlyRewardWindow::Instance();
    // No frame runs before the checks, so OpenWindow itself must fill in the texts and choose the
    // button.
    window->OpenWindow(FlyRewardType::DoubleIncome, 0);
    EXPECT_EQ(window->txtTitle->text(), "Income X2");
    EXPECT_EQ(window->txtDesc->text(), "INCOME X2 FOR 5 MIN!");
    EXPECT_EQ(window->txtReward->text(), "X2");
    EXPECT_TRUE(window->btnDoubleIncome->gameObject().activeSelf());
}

TEST_F(Screens, WithNoIncomeTheFlyingRewardStaysHiddenAndTheScheduleStartsAgain) {
    WorldMgr::Instance().GetCurWorldInfo()->PersecondIncome = 0;
    // The message is handled inside this call, which is why the results can be read without
    // stepping a frame.
    Send::SendMsg(SendType::ShowFlyReward);
    EXPECT_FALSE(main->flyReward->IsShown());
    EXPECT_FALSE(FlyRewardMgr::Instance().IsShowFly) << "re-armed";
    EXPECT_EQ(FlyRewardMgr::Instance().curShowFlyTime, 0) << "the next one is a minute away";
    // Works the income out again from the world, undoing the forced zero, so that the same message
    // now shows the reward.
    WorldMgr::Instance().GetCurWorldInfo()->RefreshPersecondIncome();
    Send::SendMsg(SendType::ShowFlyReward);
    EXPECT_TRUE(main->flyReward->IsShown());
    EXPECT_TRUE(FlyRewardMgr::Instance().IsShowFly);
}

TEST_F(Screens, TheCountdownReadsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The values sit around the carry from seconds to minutes: 59 stays under a minute, 61 becomes
    // 1 minute and 1 second. 600 needs both minute digits.
    for (const Case c :
         {Case{300, "05:00"}, Case{59, "00:59"}, Case{600, "10:00"}, Case{61, "01:01"}, Case{0, "00:00"}})
        EXPECT_EQ(TimeProgressView::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(Screens, TheGameOverWindowShowsTheLevelsOutcomeAndEitherButtonReturnsToMain) {
    struct Case {
        bool succeed;
        SendType message;
    };
    for (const Case c : {Case{true, SendType::LevelUp}, Case{false, SendType::Replay}}) {
        SCOPED_TRACE(c.succeed ? "won" : "lost");
        // The outcome is set before the switch, because the window that the new state opens picks
        // its view from it.
        LevelMgr::Instance().CurLevel().IsSucceed = c.succeed;
        GameStateMgr::Instance().SwitchState(GameState::GameOver);
        Seconds(0.5f);
        GameOverWindow* over = GameOverWindow::Instance();
        ASSERT_NE(over, nullptr);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("GameOverWindow"));
        EXPECT_EQ(over->view_WinView->activeSelf(), c.succeed);
        EXPECT_EQ(over->view_LoseView->activeSelf(), !c.succeed);
        // Notes the state at the instant the message arrives, which cannot be seen after the click
        // has returned. It starts at None, so a message that never comes fails the check too.
        struct StateAtMessage {
            GameState seen = GameState::None;
            void On(MsgArgs) { seen = GameStateMgr::Instance().curState; }
        } probe;
        Send::RegisterMsg(c.message, BroadcastCallBack::Of<&StateAtMessage::On>(&probe));
        if (c.succeed)
            over->OnBtnNextClick();
        else
            over->OnBtnReplayClick();
        // The probe is a local of this round and was registered by address, so it must be taken
        // off before the round ends.
        Send::UnregisterMsg(c.message, BroadcastCallBack::Of<&StateAtMessage::On>(&probe));
        EXPECT_EQ(probe.seen, GameState::GameOver) << "the message comes before the change of state";
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        Seconds(0.5f);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("GameOverWindow"));
    }
}

TEST_F(Screens, ALevelIsNotSucceededUntilSomethingMarksIt) {
    EXPECT_FALSE(LevelMgr::Instance().CurLevel().IsSucceed);
    LevelMgr::Instance().CurLevel().IsSucceed = true;
    // The mark belongs to one level: moving to the next must not carry it over.
    LevelMgr::Instance().SetLevel(LevelMgr::Instance().Level() + 1);
    EXPECT_FALSE(LevelMgr::Instance().CurLevel().IsSucceed) << "a new level starts unwon";
}

TEST_F(Screens, TheSettingsWindowOpensAndClosesWithATapOutside) {
    WindowMgr::Instance().OpenWindow("SettingWindow");
    Seconds(0.5f);
    BaseWindow* settings = WindowMgr::Instance().GetWindow("SettingWindow");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    ASSERT_NE(settings->emptyClose.Get(), nullptr);
    // Invokes the button's event directly, so this covers what the tap does and not whether a
    // pointer would reach that area.
    settings->emptyClose.Get()->GetComponent<qs::Button>()->onClick.Invoke("EmptyClose", "onClick");
    Seconds(0.5f);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SettingWindow"));
}
