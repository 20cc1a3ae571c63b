// Layout elements that animate in each time they become active.

#include "ui/framework/UIEnableAnim.h"

#include "effects/GameSceneTest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {

using namespace gametest;

constexpr float DT = 0.05f;
// The delay is four frames of DT and the animation eight, so the moments checked below fall on
// whole frames.
constexpr float DELAY = 0.2f, ANIM = 0.4f;
// The three places differ from each other on both axes, so a check for one cannot pass at another.
const qs::Vec2 PLACED{50, 50}, START{-300, 0}, END{0, 40};

// Make leaves rt on the panel it built last, and pos() reads through it, so a test must call Make
// first.
class UIEnableAnimTest : public GameSceneTest {
protected:
    // An inactive panel under a canvas, placed at PLACED, with an animation of `type`.
    qs::GameObject* Make(const char* type) {
        qs::GameObject* canvas = qs::GameObject::Create("Canvas");
        canvas->AddComponent<qs::Canvas>();
        nlohmann::json rect = {
            {"type", "RectTransform"}, {"sizeDelta", {100, 100}}, {"anchoredPosition", {PLACED.x, PLACED.y}}};
        nlohmann::json anim = {
            {"type", "UIEnableAnim"},   {"UIAnimType", type}, {"StartPos", {START.x, START.y}},
            {"EndPos", {END.x, END.y}}, {"DelayTime", DELAY}, {"AnimTime", ANIM}};
        nlohmann::json node = {{"name", "Panel"}, {"active", false}, {"components", {rect, anim}}};
        qs::TemplateLoad load = qs::ParseTemplate(node, "test/Panel");
        EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
        // The ASSERT macros need a function that returns void, so this helper reports the failure,
        // returns null and leaves it to the caller to stop.
        if (load.status != qs::TemplateStatus::Ok) return nullptr;
        qs::GameObject* go = qs::Instantiate(load.value, &canvas->transform());
        rt = qs::RectTransform::Of(*go);
        return go;
    }
    // Frames until `seconds` of game time have passed since `from`.
    static void PlayFor(double from, double seconds) {
        // The half frame absorbs rounding in the summed time: for 0.15 s from 0, frames start at
        // 0, 0.05 and 0.10, and at 0.15 the loop ends. Calls with the same `from` continue one
        // timeline instead of adding up.
        while (qs::Time::time + DT * 0.5 < from + seconds)
            qs::PlayerLoop::Frame(DT);
    }
    qs::Vec2 pos() const { return rt->anchoredPosition(); }
    // Both bounds are excluded, so an element still at its start or already at its end does not
    // count as moving.
    static bool Between(float v, float a, float b) { return v > std::min(a, b) && v < std::max(a, b); }

    qs::RectTransform* rt = nullptr;
};

TEST_F(UIEnableAnimTest, PositionMovesFromStartToEndAfterTheDelay) {
    qs::GameObject* go = Make("Position");
    ASSERT_NE(go, nullptr);
    Frames(3, DT);
    EXPECT_TRUE(Near(pos(), PLACED)) << "nothing happens while it is inactive";

    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(testing::Message() << "activation " << activation);
        const double at = qs::Time::time;
        go->SetActive(true);
        EXPECT_TRUE(Near(pos(), START)) << "the start state is set at activation";
        PlayFor(at, DELAY - DT);
        EXPECT_TRUE(Near(pos(), START)) << "and kept through the delay";
        PlayFor(at, DELAY + ANIM / 2);
        EXPECT_TRUE(Between(pos().x, START.x, END.x) && Between(pos().y, START.y, END.y))
            << pos().x << ", " << pos().y;
        PlayFor(at, DELAY + ANIM);
        EXPECT_TRUE(Near(pos(), END));
        PlayFor(at, DELAY + ANIM + 1);
        EXPECT_TRUE(Near(pos(), END));

        go->SetActive(false);
        // Moved off END, so that the start state of the second round must come from the new
        // activation and not from what the first left behind.
        rt->SetAnchoredPosition({7, 7});
        Frames(2, DT);
    }
}

TEST_F(UIEnableAnimTest, ScaleGrowsFromNothingAfterTheDelay) {
    qs::GameObject* go = Make("Scale");
    ASSERT_NE(go, nullptr);
    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(testing::Message() << "activation " << activation);
        const double at = qs::Time::time;
        go->SetActive(true);
        // No frame has run yet, so the zero scale must come from SetActive itself.
        EXPECT_EQ(go->transform().localScale(), qs::Vec3::Zero());
        PlayFor(at, DELAY - DT);
        EXPECT_EQ(go->transform().localScale(), qs::Vec3::Zero());
        PlayFor(at, DELAY + ANIM / 2);
        EXPECT_TRUE(Between(go->transform().localScale().x, 0, 1));
        PlayFor(at, DELAY + ANIM);
        EXPECT_TRUE(Near(go->transform().localScale(), qs::Vec3::One()));
        EXPECT_TRUE(Near(pos(), PLACED)) << "a scale animation leaves the position alone";
        go->SetActive(false);
    }
}

TEST_F(UIEnableAnimTest, NoneLeavesTheElementAsItIs) {
    qs::GameObject* go = Make("None");
    ASSERT_NE(go, nullptr);
    go->SetActive(true);
    // 20 frames are 1 s, longer than the 0.6 s of delay and animation together.
    Frames(20, DT);
    EXPECT_TRUE(Near(pos(), PLACED));
    EXPECT_EQ(go->transform().localScale(), qs::Vec3::One());
}

TEST_F(UIEnableAnimTest, ActivatedAgainBeforeTheEndItStartsOver) {
    struct Case {
        const char* name;
        double interruptAt; // seconds after the first activation
    };
    const Case cases[] = {{"during the delay", DELAY / 2}, {"while moving", DELAY + ANIM / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        qs::GameObject* go = Make("Position");
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        // Counted from time 0 and not from a stored time, so this relies on the clock standing at
        // zero after Clean.
        PlayFor(0, c.interruptAt);
        go->SetActive(false);
        go->SetActive(true);
        const double at = qs::Time::time;
        EXPECT_TRUE(Near(pos(), START));
        // An animation that was not restarted would show here: interrupted at 0.1 s, it would be
        // 0.25 s old by now, past its 0.2 s delay, and have left START.
        PlayFor(at, DELAY - DT);
        EXPECT_TRUE(Near(pos(), START)) << "the earlier animation is over; the new one waits its delay";
        PlayFor(at, DELAY + ANIM);
        EXPECT_TRUE(Near(pos(), END));
    }
}

} // namespace
