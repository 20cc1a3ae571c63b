// Press feedback of the upgrade buttons, driven by the mouse through the UI event system.

#include "effects/ClickEffectProxy.h"

#include "effects/GameSceneTest.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace gametest;

constexpr float DT = 0.05f;
const qs::Vec2 ON_BUTTON{150, 150};

class ClickEffectProxyTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        qs::GameObject* canvas = qs::GameObject::Create("Canvas");
        canvas->AddComponent<qs::Canvas>();
        qs::GameObject* go = qs::GameObject::Create("btnUpgrade", &canvas->transform());
        auto* rt = go->AddComponent<qs::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition({100, 100});
        go->AddComponent<qs::Image>();
        // The scale must be set before the proxy is added, since the proxy takes startScale from
        // the object as it finds it.
        go->transform().SetLocalScale(START);
        proxy = go->AddComponent<ClickEffectProxy>();
    }

    // One frame in which the mouse, over the button, goes down ('P'), up ('R') or stays.
    void Mouse(char event) {
        // The new input frame begins before the button changes, and the loop runs after, so the
        // event is seen in this very frame. With no event the button keeps its state, which is how
        // a press is held.
        qs::Input::BeginFrame();
        qs::Input::SetMousePosition(ON_BUTTON);
        if (event == 'P') qs::Input::SetMouseButton(0, true);
        if (event == 'R') qs::Input::SetMouseButton(0, false);
        qs::PlayerLoop::Frame(DT);
    }
    qs::Vec3 scale() const { return proxy->transform().localScale(); }
    // The scale `share` of the way from `from` to `to` along the tweens' default curve.
    static qs::Vec3 Along(qs::Vec3 from, qs::Vec3 to, float share) {
        return from + (to - from) * qs::Evaluate(qs::TweenManager::defaultEase, share);
    }

    static constexpr qs::Vec3 START{1.5f, 1.5f, 1.5f};
    // START less the default scaleMul on each axis: 1.5 - 0.1. The amount is subtracted, not
    // multiplied.
    static constexpr qs::Vec3 PRESSED{1.4f, 1.4f, 1.4f};
    ClickEffectProxy* proxy = nullptr;
};

TEST_F(ClickEffectProxyTest, StartsFromTheObjectsOwnScale) {
    EXPECT_EQ(proxy->startScale, START);
    EXPECT_TRUE(proxy->canClick);
    EXPECT_FALSE(proxy->isClick);

    // In a template the node's scale must already be in place when the component wakes, or
    // startScale would not be 1.2.
    nlohmann::json node = {{"name", "btnMerge"},
                           {"scale", {1.2, 1.2, 1.2}},
                           {"components", {{{"type", "ClickEffectProxy"}, {"scaleMul", 0.2}}}}};
    qs::TemplateLoad load = qs::ParseTemplate(node, "test/btnMerge");
    ASSERT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
    auto* fromTemplate = qs::Instantiate(load.value, nullptr)->GetComponent<ClickEffectProxy>();
    EXPECT_TRUE(Near(fromTemplate->startScale, {1.2f, 1.2f, 1.2f})) << "the template's own scale";
    EXPECT_FLOAT_EQ(fromTemplate->scaleMul, 0.2f);
}

TEST_F(ClickEffectProxyTest, PressShrinksByScaleMulOverATenthAndReleaseSpringsBack) {
    Mouse('P');
    EXPECT_TRUE(proxy->isClick);
    EXPECT_TRUE(Near(scale(), Along(START, PRESSED, 0.5f)));
    Mouse(' ');
    EXPECT_TRUE(Near(scale(), PRESSED));
    Mouse(' ');
    EXPECT_TRUE(Near(scale(), PRESSED)) << "held down, the button stays small";

    Mouse('R');
    EXPECT_TRUE(Near(scale(), Along(PRESSED, START, 0.5f)));
    Mouse(' ');
    Mouse(' ');
    EXPECT_TRUE(Near(scale(), START));
}

TEST_F(ClickEffectProxyTest, ReleaseDuringTheShrinkTurnsBackFromWhereItIs) {
    Mouse('P');
    qs::Vec3 halfway = scale();
    Mouse('R');
    // The way back starts from the scale reached so far and takes its own full tenth of a second,
    // so one frame covers half of the rest.
    EXPECT_TRUE(Near(scale(), Along(halfway, START, 0.5f)));
    // Four more frames are 0.2 s, longer than either tween, so a shrink still running would have
    // pulled the scale away from START by now.
    for (int i = 0; i < 4; ++i)
        Mouse(' ');
    EXPECT_TRUE(Near(scale(), START)) << "the shrink was stopped, not left to finish";
}

TEST_F(ClickEffectProxyTest, ScaleMulSetsHowFarItShrinks) {
    proxy->scaleMul = 0.5f;
    Mouse('P');
    Mouse(' ');
    // 1.5 - 0.5 is 1.0; as a factor, 0.5 would have given 0.75.
    EXPECT_TRUE(Near(scale(), {1.0f, 1.0f, 1.0f}));
}

TEST_F(ClickEffectProxyTest, DisabledButtonDoesNotShrink) {
    proxy->SetCanClick(false);
    Mouse('P');
    Mouse(' ');
    Mouse('R');
    Mouse(' ');
    // Compared exactly, without a tolerance: the scale must not have been touched at all, on the
    // press or on the release.
    EXPECT_EQ(scale(), START);
    EXPECT_FALSE(proxy->isClick);
    EXPECT_FALSE(proxy->scaleTW.IsActive());

    proxy->SetCanClick(true);
    Mouse('P');
    Mouse(' ');
    EXPECT_TRUE(Near(scale(), PRESSED)) << "enabled again, it takes presses";
}

TEST_F(ClickEffectProxyTest, ReleaseWithoutAPressDoesNothing) {
    // Something else (a layout, an animation) has set the scale; a stray release must not undo it.
    proxy->transform().SetLocalScale({2, 2, 2});
    proxy->OnPointerUp(qs::PointerEventData{});
    // Four frames outlast a 0.1 s tween, so a return to startScale would show as 1.5 instead of 2.
    Frames(4, DT);
    EXPECT_EQ(scale(), (qs::Vec3{2, 2, 2}));
    EXPECT_FALSE(proxy->scaleTW.IsActive());
}

} // namespace
