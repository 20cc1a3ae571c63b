/*
 * Drives the event system with mouse and touch input, frame by frame, and compares the clicks and
 * pointer events that come out with the expected lists. Input set inside a Frame call is handled
 * in that frame, so a press and a release normally take two. Buttons append their names to one
 * list and triggers append their events to another, both in order of arrival. The last test runs
 * the real player loop instead of the fixture's Frame, to check when events are sent within a
 * frame.
 */
#include "UiFixture.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Ui.h"

#include <string>
#include <vector>

using namespace qs;

namespace {

class EventSystemTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        // The background is made first, so the buttons lie over it and take the hits; it is also
        // the canvas's child 0, which a later test relies on.
        MakeBox("Background", T(canvas), {0, 0, 1080, 1920});
        a = MakeButton("A", {100, 100, 200, 200});
        b = MakeButton("B", {400, 100, 200, 200});
    }

    // The rectangle is relative to the parent, which is the canvas when none is given.
    Button* MakeButton(const char* name, Rect r, Transform* parent = nullptr) {
        Image* img = MakeBox(name, parent ? parent : T(canvas), r);
        Button* button = img->gameObject().AddComponent<Button>();
        button->onClick.Add([this, button] { clicks.push_back(button->gameObject().name()); });
        return button;
    }

    // Records the events a trigger receives, as "Type@Object".
    void Record(EventTrigger& trigger, std::initializer_list<PointerEventType> types) {
        for (PointerEventType type : types)
            trigger.AddListener(type, [this, type, &trigger](const PointerEventData& d) {
                // The listener holds the trigger by reference, so the trigger must outlive the
                // events it records.
                events.push_back(std::string(EnumName(type)) + "@" + trigger.gameObject().name());
                // A copy of the latest event's data, which tests read after the frame has ended.
                last = d;
            });
    }

    // Moves the mouse and applies the button events in order within one frame: P presses, another
    // character releases, and an empty string only moves. "PR" is thus a whole click in a single
    // frame.
    static void Mouse(Vec2 p, const char* buttonEvents = "") {
        Frame([&] {
            Input::SetMousePosition(p);
            for (const char* e = buttonEvents; *e != 0; ++e)
                Input::SetMouseButton(0, *e == 'P');
        });
    }

    Canvas* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::string> events;
    PointerEventData last;
};

struct ClickCase {
    const char* name;
    std::vector<std::pair<Vec2, const char*>> frames; // mouse position and button events per frame
    std::vector<std::string> clicks;
};

// ON_A and ON_B lie inside the two buttons; OFF lies on the background only.
const Vec2 ON_A{150, 150};
const Vec2 ON_B{450, 150};
const Vec2 OFF{800, 800};

} // namespace

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    const ClickCase cases[] = {
        {"press and release on A", {{ON_A, "P"}, {ON_A, "R"}}, {"A"}},
        {"press on A, release on B", {{ON_A, "P"}, {ON_B, "R"}}, {}},
        {"press on A, wander off and back", {{ON_A, "P"}, {OFF, ""}, {ON_A, "R"}}, {"A"}},
        {"press off, release on A", {{OFF, "P"}, {ON_A, "R"}}, {}},
        {"press and release within one frame", {{ON_B, "PR"}, {ON_B, ""}}, {"B"}},
        {"two clicks", {{ON_A, "P"}, {ON_A, "R"}, {ON_B, "P"}, {ON_B, "R"}}, {"A", "B"}},
    };
    for (const ClickCase& c : cases) {
        clicks.clear();
        // Without these resets the pointer position and press state of one case would reach into
        // the next.
        Input::Reset();
        EventSystem::Instance().Reset();
        for (const auto& [at, buttons] : c.frames)
            Mouse(at, buttons);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(EventSystemTest, ButtonThatIsNotInteractableTakesThePressButDoesNotClick) {
    // The trigger sits on an ancestor of the button, so it would record a click that the disabled
    // button let through.
    auto* trigger = canvas->gameObject().AddComponent<EventTrigger>();
    Record(*trigger, {PointerEventType::PointerClick});
    a->interactable = false;
    Mouse(ON_A, "P");
    Mouse(ON_A, "R");
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(events.empty()) << "the click went past the button to the canvas";

    a->interactable = true;
    auto* group = a->gameObject().AddComponent<CanvasGroup>();
    // The button's own flag is true again, so only the group on its object holds the click back
    // now.
    group->interactable = false;
    Mouse(ON_A, "P");
    Mouse(ON_A, "R");
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(a->state(), SelectionState::Disabled);
}

TEST_F(EventSystemTest, TouchTapClicksOnceThoughItAlsoDrivesThePrimaryPointer) {
    Frame([] { Input::TouchDown(0, ON_A); });
    Frame([] { Input::TouchUp(0, ON_A); });
    // An empty frame gives a second click, from the primary pointer, the chance to show up.
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    // A tap within one frame is still a tap.
    Frame([] {
        Input::TouchDown(0, ON_B);
        Input::TouchUp(0, ON_B);
    });
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    auto* trigger = a->gameObject().AddComponent<EventTrigger>();
    std::vector<int> downIds;
    trigger->AddListener(PointerEventType::PointerDown,
                         [&downIds](const PointerEventData& d) { downIds.push_back(d.pointerId); });
    Frame([] {
        Input::TouchDown(5, ON_A);
        Input::TouchDown(9, ON_B);
    });
    // Finger 9 slides from B onto A: that is no click on either.
    Frame([] { Input::TouchMove(9, ON_A); });
    // Both fingers lift over A, but only finger 5 was pressed there, so there is one click.
    Frame([] {
        Input::TouchUp(5, ON_A);
        Input::TouchUp(9, ON_A);
    });
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    EXPECT_EQ(downIds, (std::vector<int>{5}));
    EXPECT_EQ(EventSystem::Instance().GetPointer(9)->pointerId, 9);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    auto* trigger = a->gameObject().AddComponent<EventTrigger>();
    Record(*trigger, {PointerEventType::PointerDown, PointerEventType::PointerUp, PointerEventType::BeginDrag,
                      PointerEventType::Drag, PointerEventType::EndDrag, PointerEventType::PointerClick});
    Mouse({150, 150}, "P");
    // Five pixels from the press are still within the threshold, so nothing is sent.
    Mouse({155, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"PointerDown@A"}));
    Mouse({180, 150});
    // The delta counts from the previous frame, 180 - 155 = 25, not from the press, which is 30
    // away.
    EXPECT_EQ(last.delta, (Vec2{25, 0}));
    EXPECT_EQ(last.pressPosition, (Vec2{150, 150}));
    EXPECT_TRUE(last.dragging);
    Mouse({180, 150});
    Mouse({190, 160}, "R");
    // Three frames run from passing the threshold to the release, yet there is one Drag: holding a
    // drag does not send one every frame.
    EXPECT_EQ(events, (std::vector<std::string>{"PointerDown@A", "BeginDrag@A", "Drag@A", "PointerUp@A",
                                                "EndDrag@A"}));
    EXPECT_TRUE(clicks.empty()) << "a drag is no click";
}

TEST_F(EventSystemTest, DraggingAPanelTakesThePressFromTheButtonOnIt) {
    Image* panel = MakeBox("Panel", T(canvas), {600, 600, 400, 400});
    auto* trigger = panel->gameObject().AddComponent<EventTrigger>();
    Record(*trigger, {PointerEventType::BeginDrag, PointerEventType::Drag, PointerEventType::EndDrag});
    Button* onPanel = MakeButton("OnPanel", {50, 50, 100, 100}, T(panel));
    // The button covers 650 to 750 both ways on the screen, so the pointer stays over it at 740
    // and 720. Only the drag, which the panel takes, can keep the release from clicking.
    Mouse({700, 700}, "P");
    EXPECT_EQ(onPanel->state(), SelectionState::Pressed);
    Mouse({700, 740});
    EXPECT_EQ(onPanel->state(), SelectionState::Highlighted) << "the button let go of the press";
    Mouse({700, 720});
    Mouse({700, 720}, "R");
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events,
              (std::vector<std::string>{"BeginDrag@Panel", "Drag@Panel", "Drag@Panel", "EndDrag@Panel"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestObjectThatTakesThem) {
    // A label on the button takes the hit; the button above it takes the click.
    Image* label = MakeBox("Label", T(a), {10, 10, 50, 50});
    // A trigger that only listens to presses does not swallow the click.
    auto* trigger = label->gameObject().AddComponent<EventTrigger>();
    Record(*trigger, {PointerEventType::PointerDown});
    Mouse({120, 120}, "P");
    Mouse({120, 120}, "R");
    EXPECT_EQ(events, (std::vector<std::string>{"PointerDown@Label"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    // The label was hit and its trigger took the press, so both fields name it, although the click
    // went on to the button.
    EXPECT_EQ(last.pointerPress.Get(), &label->gameObject());
    EXPECT_EQ(last.rawPointerPress.Get(), &label->gameObject());
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerUpToTheCommonAncestor) {
    Image* group = MakeBox("Group", T(canvas), {0, 500, 600, 300});
    Image* left = MakeBox("Left", T(group), {0, 0, 200, 200});
    Image* right = MakeBox("Right", T(group), {300, 0, 200, 200});
    for (Image* img : {group, left, right})
        Record(*img->gameObject().AddComponent<EventTrigger>(),
               {PointerEventType::PointerEnter, PointerEventType::PointerExit});
    // The pointer visits Left, then Right, then the background. Going from Left to Right stays
    // inside Group, so Group gets neither an exit nor a second enter until the pointer leaves for
    // the background.
    Mouse({50, 550});
    Mouse({350, 550});
    Mouse({1000, 1500});
    EXPECT_EQ(events,
              (std::vector<std::string>{"PointerEnter@Left", "PointerEnter@Group", "PointerExit@Left",
                                        "PointerEnter@Right", "PointerExit@Right", "PointerExit@Group"}));
    // The background has no trigger and records nothing, yet it is still tracked as the object
    // under the pointer.
    EXPECT_EQ(EventSystem::Instance().GetPointer(EventSystem::MOUSE_POINTER_ID)->pointerEnter.Get()->name(),
              "Background");
}

TEST_F(EventSystemTest, QuickClicksOnOneObjectCountUp) {
    auto* trigger = a->gameObject().AddComponent<EventTrigger>();
    std::vector<int> counts;
    trigger->AddListener(PointerEventType::PointerClick,
                         [&counts](const PointerEventData& d) { counts.push_back(d.clickCount); });
    // The second click comes 0.2 seconds after the first and counts as 2; the third comes 0.8
    // later and starts again at 1.
    for (double t : {1.0, 1.2, 2.0}) {
        Time::unscaledTime = t;
        Mouse(ON_A, "P");
        Mouse(ON_A, "R");
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(EventSystemTest, PointerOverUiAnswersForTheFingerThatDrivesThePrimaryPointer) {
    // Removes the background, which covers the whole canvas; with it in place OFF would still be
    // over the UI.
    GameObject::Destroy(&canvas->gameObject().transform().GetChild(0)->gameObject());
    Frame([] { Input::TouchDown(2, ON_A); });
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverUi());
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverUi(2));
    Frame([] { Input::TouchMove(2, OFF); });
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverUi());
}

namespace {
// Notes in its frame call whether the click of this frame already happened.
class ClickWatcher final : public Component {
    QS_COMPONENT(ClickWatcher)
public:
    // Not owned, and read without a check in Update, so it has to be set before the first frame
    // runs.
    const std::vector<std::string>* clicks = nullptr;
    std::vector<size_t> seen;

protected:
    void Update() override { seen.push_back(clicks->size()); }
};
} // namespace

TEST_F(EventSystemTest, PlayerLoopDispatchesPointerEventsBeforeTheFrameCalls) {
    // Hooks the UI into the player loop; the matching removal below keeps it out of the loops that
    // later tests run.
    InstallUiSteppers();
    auto* watcher = GameObject::Create("Watcher")->AddComponent<ClickWatcher>();
    watcher->clicks = &clicks;
    PlayerLoop::Frame(0.016f); // the watcher starts
    // The fixture's Frame is not used here, so the test begins each input frame itself before
    // setting the button.
    Input::BeginFrame();
    Input::SetMousePosition(ON_A);
    Input::SetMouseButton(0, true);
    PlayerLoop::Frame(0.016f);
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    PlayerLoop::Frame(0.016f);
    RemoveUiSteppers();
    // The release comes in the third frame, and the watcher already sees its click there; dispatch
    // after the frame calls would give 0.
    EXPECT_EQ(watcher->seen, (std::vector<size_t>{0, 0, 1}));
}
