/*
 * Drives the window manager through opening, closing, grouping, masking and animating, and checks
 * the outcome from the hook log, the object tree and captured log messages. A usual test opens
 * windows, clears HookLog, does the one step of interest and compares the exact list of hooks that
 * follows. Windows without an animation finish within the call, while AnimWin needs Frames before
 * its last hook appears. Layer panels and layouts come from WindowFixture, so expected values such
 * as groups and durations have their source there.
 */
#include "WindowFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using qs::LogLevel;
using Log = std::vector<std::string>;

TEST_F(WindowFixture, OpenAndCloseRunTheHooksInTheirFixedOrder) {
    mgr().OpenWindow<PlainWin>();
    EXPECT_EQ(HookLog(),
              (Log{"PlainWin.InitCtrl", "PlainWin.OnPreOpen", "PlainWin.InitMsg", "PlainWin.OnOpen"}));
    PlainWin* win = PlainWin::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->hasOpen);
    EXPECT_TRUE(win->gameObject().activeSelf());

    // Drops the opening hooks so that the next comparison sees the closing ones alone.
    HookLog().clear();
    mgr().CloseWindow<PlainWin>();
    EXPECT_EQ(HookLog(), (Log{"PlainWin.ClearMsg", "PlainWin.OnPreClose", "PlainWin.OnClose"}))
        << "a window without a close animation closes within the call";
    // Closing hides the window and keeps its object, so win can still be used here and the
    // reopening below has something to show again.
    EXPECT_FALSE(win->gameObject().activeSelf());

    HookLog().clear();
    mgr().OpenWindow<PlainWin>();
    EXPECT_EQ(HookLog(), (Log{"PlainWin.OnPreOpen", "PlainWin.InitMsg", "PlainWin.OnOpen"}))
        << "a window is made once; reopening does not find its elements again";
}

TEST_F(WindowFixture, OpeningAnOpenWindowOrClosingAClosedOneDoesNothing) {
    mgr().CloseWindow<PlainWin>();
    // InitCtrl in the log shows that the window was created just to be closed. The close hooks are
    // missing because it was never open.
    EXPECT_EQ(HookLog(), (Log{"PlainWin.InitCtrl"})) << "closing makes the window but runs no close hook";
    mgr().OpenWindow<PlainWin>();
    HookLog().clear();
    mgr().OpenWindow<PlainWin>();
    EXPECT_TRUE(HookLog().empty());
    // A second open must not add the name again: one entry, not two.
    EXPECT_EQ(mgr().openList, (Log{"PlainWin"}));
}

TEST_F(WindowFixture, WindowsGoOnTheirLayerAndOnTopOfIt) {
    mgr().OpenWindow<PlainWin>();
    mgr().OpenWindow<CloseAreaWin>();
    auto parentName = [](BaseWindow* w) { return w->transform().parent()->gameObject().name(); };
    // PlainWin's layout gives no windowType and lands on the normal layer; CloseAreaWin's says
    // "Modal".
    EXPECT_EQ(parentName(PlainWin::Instance()), "NormalPanel");
    EXPECT_EQ(parentName(CloseAreaWin::Instance()), "ModalPanel");
    // The object carries the name from the layout, with its "Win_" prefix, while openList uses the
    // bare class name.
    EXPECT_EQ(PlainWin::Instance()->gameObject().name(), "Win_PlainWin");

    mgr().OpenWindow<GroupWinA>();
    qs::Transform* normal = PlainWin::Instance()->transform().parent();
    // Later siblings lie on top, so the window opened last has to be the last child. Addresses are
    // compared to prove it is the same object.
    EXPECT_EQ(&normal->GetChild(normal->childCount() - 1)->gameObject(),
              &GroupWinA::Instance()->gameObject());
}

TEST_F(WindowFixture, OpeningAWindowOfAGroupClosesTheOthersOfThatGroupFirst) {
    mgr().OpenWindow<PlainWin>();
    mgr().OpenWindow<GroupWinA>();
    HookLog().clear();
    mgr().OpenWindow<GroupWinB>();
    // GroupWinB is created first, then GroupWinA closes completely, and only then does GroupWinB
    // open. Two windows of the group are therefore never open together.
    EXPECT_EQ(HookLog(),
              (Log{"GroupWinB.InitCtrl", "GroupWinA.ClearMsg", "GroupWinA.OnPreClose", "GroupWinA.OnClose",
                   "GroupWinB.OnPreOpen", "GroupWinB.InitMsg", "GroupWinB.OnOpen"}));
    // The list goes from PlainWin, GroupWinA to PlainWin, GroupWinB: the closed name leaves and
    // the new one is added at the end.
    EXPECT_EQ(mgr().openList, (Log{"PlainWin", "GroupWinB"})) << "group 0 is left alone";
}

TEST_F(WindowFixture, GroupZeroClosesOnlyWhenItsGroupIsClosed) {
    mgr().OpenWindow<PlainWin>();
    mgr().OpenWindow<GroupWinA>();
    mgr().CloseGroupWindow(1);
    EXPECT_EQ(mgr().openList, (Log{"PlainWin"}));
    // PlainWin has no group in its layout and counts as group 0, which an explicit call can still
    // close.
    mgr().CloseGroupWindow(0);
    EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowFixture, OpenListKeepsOpeningOrder) {
    mgr().OpenWindow<PlainWin>();
    mgr().OpenWindow<CloseAreaWin>();
    mgr().CloseWindow<PlainWin>();
    EXPECT_EQ(mgr().openList, (Log{"CloseAreaWin"}));
}

TEST_F(WindowFixture, MasksAreMadeOnDemandPlacedBehindTheirWindowAndReused) {
    mgr().OpenWindow<MaskedWinA>();
    mgr().OpenWindow<MaskedWinB>();
    // Both windows are open at once, so they cannot share a mask and two have to be made.
    ASSERT_EQ(mgr().maskItemViewList.size(), 2u);
    MaskItemView* first = mgr().maskItemViewList[0].get();
    MaskItemView* second = mgr().maskItemViewList[1].get();
    EXPECT_EQ(MaskedWinA::Instance()->mask, first);
    EXPECT_EQ(MaskedWinB::Instance()->mask, second);
    for (BaseWindow* w : {static_cast<BaseWindow*>(MaskedWinA::Instance()),
                          static_cast<BaseWindow*>(MaskedWinB::Instance())}) {
        qs::GameObject* m = w->mask->ItemGO.Get();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), "Mask");
        EXPECT_EQ(m->transform().parent(), w->transform().parent());
        // In an otherwise empty panel this gives mask 0, MaskedWinA 1, mask 2, MaskedWinB 3. A
        // mask placed anywhere else would cover its own window or leave lower ones uncovered.
        EXPECT_EQ(m->transform().GetSiblingIndex() + 1, w->transform().GetSiblingIndex())
            << "just behind its window";
        EXPECT_TRUE(m->activeSelf());
    }
    mgr().CloseWindow<MaskedWinA>();
    mgr().CloseWindow<MaskedWinB>();
    // Closing frees a mask by its state and hides its object; the list keeps the entry for later
    // use.
    EXPECT_EQ(first->State, UIMaskState::None);
    EXPECT_EQ(second->State, UIMaskState::None);
    EXPECT_FALSE(first->ItemGO.Get()->activeSelf());

    mgr().OpenWindow<MaskedWinB>();
    // MaskedWinB had the second mask before. Getting the first now shows that masks are handed out
    // by list order and not tied to a window.
    EXPECT_EQ(MaskedWinB::Instance()->mask, first) << "the first free mask is reused";
    EXPECT_EQ(mgr().maskItemViewList.size(), 2u);
}

TEST_F(WindowFixture, CloseAreaLiesBehindTheContentAndClosesTheWindow) {
    mgr().OpenWindow<CloseAreaWin>();
    CloseAreaWin* win = CloseAreaWin::Instance();
    qs::GameObject* area = win->emptyClose.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->name(), "EmptyClose");
    // Index 0 puts the area behind the layout's "Root" content, so it does not cover the content.
    EXPECT_EQ(area->transform().GetSiblingIndex(), 0);
    auto* button = area->GetComponent<qs::Button>();
    ASSERT_NE(button, nullptr);
    // Fires the click event directly, without going through pointer input. No frames are needed
    // afterwards because this window has no closing animation.
    button->onClick.Invoke("EmptyClose", "onClick");
    EXPECT_TRUE(mgr().openList.empty());
    EXPECT_FALSE(win->gameObject().activeSelf());
}

TEST_F(WindowFixture, WindowAnimationsRunOnRealTimeAndOpenWhenTheyEnd) {
    qs::Time::timeScale = 0; // game paused: windows still animate
    mgr().OpenWindow<AnimWin>();
    AnimWin* win = AnimWin::Instance();
    EXPECT_EQ(win->transform().localScale(), qs::Vec3::Zero());
    // OnPreOpen and InitMsg run before the animation starts, so the window already has its
    // messages while it grows.
    EXPECT_EQ(HookLog().back(), "AnimWin.InitMsg") << "OnOpen waits for the animation";
    // Half of the 0.3 s animation, hence a scale strictly between 0 and 1.
    Frames(9); // 0.15 s
    EXPECT_GT(win->transform().localScale().x, 0.0f);
    EXPECT_LT(win->transform().localScale().x, 1.0f);
    // 19 frames in total, about 0.317 s, which is just past the end.
    Frames(10);
    EXPECT_EQ(HookLog().back(), "AnimWin.OnOpen");
    EXPECT_TRUE(qs::NearlyEqual(win->transform().localScale(), qs::Vec3::One()));

    HookLog().clear();
    mgr().CloseWindow<AnimWin>();
    // OnClose is held back in the same way until the animation has finished.
    EXPECT_EQ(HookLog(), (Log{"AnimWin.ClearMsg", "AnimWin.OnPreClose"}));
    // 20 frames are about 0.333 s, enough for the 0.3 s closing animation.
    Frames(20);
    EXPECT_EQ(HookLog().back(), "AnimWin.OnClose");
    EXPECT_FALSE(win->gameObject().activeSelf());
    EXPECT_NEAR(win->canvasGroup->alpha, 0.0f, 1e-4) << "the fade ran beside the scale";
}

TEST_F(WindowFixture, ReopeningDuringTheCloseAnimationStopsItBeforeItsEnd) {
    mgr().OpenWindow<AnimWin>();
    // Lets the opening animation finish, so that the close starts from a fully open window.
    Frames(20);
    mgr().CloseWindow<AnimWin>();
    // About 0.083 s into the 0.3 s close, so scale and alpha are both part of the way down.
    Frames(5);
    HookLog().clear();
    mgr().OpenWindow<AnimWin>();
    // Half a second is longer than the rest of the close and the whole new opening, so a close
    // still running would have logged OnClose by now.
    Frames(30);
    for (const auto& h : HookLog())
        EXPECT_NE(h, "AnimWin.OnClose") << "the stopped close never ends";
    EXPECT_TRUE(AnimWin::Instance()->gameObject().activeSelf());
    // The layout opens with "Scale" but closes with "ScaleAndAlpha", so the partly faded alpha has
    // to be restored on reopening.
    EXPECT_NEAR(AnimWin::Instance()->canvasGroup->alpha, 1.0f, 1e-4);
    EXPECT_EQ(mgr().openList, (Log{"AnimWin"}));
}

TEST_F(WindowFixture, MissingLayoutIsLoggedOnceAndTheNameStaysWithoutAWindow) {
    qs::LogCapture cap;
    // The string form of OpenWindow allows a name that has no class. The three errors come from
    // loading the layout, from getting the window's resource and from opening it.
    mgr().OpenWindow("Nope");
    EXPECT_EQ(cap.Count(LogLevel::Error, "Failed UIPrb_Local from ui/Win_Nope"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "无法获得窗口Nope资源！"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "open window fail window is null Nope"), 1);
    cap.Clear();
    mgr().CloseWindow("Nope");
    mgr().OpenWindow("Nope");
    // One message from the close and one from the open: both ask for the window and find none.
    EXPECT_EQ(cap.Count(LogLevel::Error, "open window fail window is null Nope"), 2);
    // The failed name is remembered, so the layout is not loaded again even if its file has
    // appeared since.
    EXPECT_EQ(cap.CountContaining(LogLevel::Error, "Failed UIPrb_Local"), 0) << "no second attempt";
}

TEST_F(WindowFixture, LayoutWithoutItsWindowBehaviourCountsAsMissing) {
    // The layout loads, but it has no component of type "Bare". The first message expected below
    // says that the prefab lacks the matching script.
    nlohmann::json layout = {{"name", "Win_Bare"}, {"components", {{{"type", "WindowInfo"}}}}};
    std::ofstream(root / "ui/Win_Bare.json") << layout.dump();
    qs::LogCapture cap;
    mgr().OpenWindow("Bare");
    EXPECT_EQ(cap.Count(LogLevel::Error, "预制上没有挂对应的脚本:Bare"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "open window fail window is null Bare"), 1);
    EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowFixture, CanvasesMatchWidthOnPhonesAndHeightOnWideScreens) {
    struct Case {
        int w, h;
        float match;
    };
    // Width / height is 0.5625 for the first and third case, 0.75 for the second and about 1.33
    // for the last. The switch therefore lies somewhere between 0.5625 and 0.75. The expected
    // values alternate, so each case has to change what the one before it set.
    for (Case c :
         {Case{1080, 1920, 0.0f}, Case{1536, 2048, 1.0f}, Case{1440, 2560, 0.0f}, Case{2048, 1536, 1.0f}}) {
        qs::Screen::width = c.w;
        qs::Screen::height = c.h;
        // The size is changed through plain fields, so a frame has to run before the scalers can
        // follow it.
        Frames(1);
        UIRootTwoD* rootUi = UIRootTwoD::Instance();
        ASSERT_NE(rootUi, nullptr);
        for (WindowType t : {WindowType::Normal, WindowType::Modal, WindowType::Tips, WindowType::System}) {
            auto* scaler = rootUi->Panel(t)->gameObject().GetComponent<qs::CanvasScaler>();
            ASSERT_NE(scaler, nullptr);
            EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        }
    }
}

TEST_F(WindowFixture, ASecondLayerRootRemovesItself) {
    qs::LogCapture cap;
    // Taken before the second root exists, so the last check can tell whether the newcomer
    // replaced it.
    UIRootTwoD* first = UIRootTwoD::Instance();
    MakeLayerRoot();
    Frames(1);
    EXPECT_EQ(cap.Count(LogLevel::Info, " UIRoot2D Already Awaked !!! "), 1);
    EXPECT_EQ(UIRootTwoD::Instance(), first);
}
