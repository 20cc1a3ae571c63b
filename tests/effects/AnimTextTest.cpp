// The counting text: it counts from the number it shows to its target over its time, in the game's
// amount display after its head text, and stays a text to everything that looks for one.

#include "effects/AnimText.h"

#include "economy/AcNumMgr.h"
#include "effects/GameSceneTest.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "persistence/RefDataMgr.h"
#include "persistence/RefUnits.h"

#include <memory>

namespace {

using namespace gametest;

// A power of two, so that game time adds up exactly to the quarter and the half second.
constexpr float DT = 1.0f / 32;

// Runs an AnimText through the player loop in steps of 1/32 second and checks the number, the text
// and whether it is still counting. The fixture loads the RefUnits table first, since amounts from
// a thousand up are shown with a suffix from it. A count begins with SetStartValue, which shows a
// number, then SetTarget, which starts the run; frames then move curValue until animTime has
// passed. Unless a test sets another time, a count lasts half a second.
class AnimTextTest : public GameSceneTest {
protected:
    // The cache is emptied first so that the rows come from this load alone. If it stays empty,
    // the fatal check ends the set-up and the test body does not run with a null counter.
    void SetUp() override {
        GameSceneTest::SetUp();
        RefUnits::cacheMap().clear();
        qs::LogCapture quiet;
        RefDataMgr::LoadGeneric<int, RefUnits>(RefUnits::cacheMap());
        ASSERT_FALSE(RefUnits::cacheMap().empty());
        counter = qs::GameObject::Create("Gold")->AddComponent<AnimText>();
    }
    // The cache is static, so its rows would otherwise stay for whatever test runs next.
    void TearDown() override {
        RefUnits::cacheMap().clear();
        GameSceneTest::TearDown();
    }
    // Takes the suffix from the loaded table, so the expected texts follow the data. The row must
    // exist, as the result is used unchecked.
    static std::string Suffix(int row) { return RefUnits::GetRef(row)->Part; }

    AnimText* counter = nullptr;
};

} // namespace

TEST_F(AnimTextTest, CountsToItsTargetOverItsTime) {
    counter->SetStartValue(0);
    counter->SetTarget(1000);
    // 8 frames are 0.25 s, half of the default 0.5 s, so half of 1000 is shown.
    Frames(8, DT);
    EXPECT_EQ(counter->text(), "500") << "a quarter of a second in";
    EXPECT_TRUE(counter->isStart);
    Frames(8, DT);
    EXPECT_EQ(counter->text(), "1" + Suffix(0));
    EXPECT_EQ(counter->curValue, 1000);
    EXPECT_FALSE(counter->isStart);
    // A text written by hand reveals a count that is still running, because its next update would
    // replace it.
    counter->SetText("left alone");
    Frames(4, DT);
    EXPECT_EQ(counter->text(), "left alone") << "a finished count no longer writes";
}

TEST_F(AnimTextTest, CountsFromWhereItStandsAndCutsTowardZero) {
    struct Case {
        int from, to;
        float animTime;
        int frames;
        int shown;
    };
    const Case cases[] = {
        {10, 0, 1, 8, 8},         // 10 - 2.5, cut toward zero: 8, not 7
        {-10, 0, 1, 8, -8},       // -10 + 2.5: -8
        {200, 300, 0.5f, 4, 225}, // from a start that is not zero
        {5, 5, 0.5f, 8, 5},
    };
    // The cases share one counter, so each sets the time, then the start, then the target. It is
    // the change that is cut, not the sum: from 10 to 0 over 1 s, 0.25 s gives -2.5, cut to -2,
    // hence 8; cutting 7.5 would give 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        counter->SetAnimTime(c.animTime);
        counter->SetStartValue(c.from);
        counter->SetTarget(c.to);
        Frames(c.frames, DT);
        EXPECT_EQ(counter->curValue, c.shown);
        EXPECT_EQ(counter->text(), AcNumMgr::ACNum(c.shown));
        // lastValue is where the count began, not the number last shown, so it stays put while
        // curValue moves.
        EXPECT_EQ(counter->lastValue, c.from);
    }
    // A new target mid-count counts on from the number shown.
    counter->SetAnimTime(0.5f);
    counter->SetStartValue(0);
    counter->SetTarget(100);
    Frames(8, DT);
    ASSERT_EQ(counter->curValue, 50);
    // The clock starts again with the new target: 0.25 s of 0.5 s covers half of the way from 50
    // to 150, giving 100. Had the earlier 0.25 s still counted, the text would already be at 150.
    counter->SetTarget(150);
    EXPECT_EQ(counter->lastValue, 50);
    Frames(8, DT);
    EXPECT_EQ(counter->curValue, 100);
}

TEST_F(AnimTextTest, TheHeadTextShowsAtOnceFromAStartAndOtherwiseFromTheNextUpdate) {
    counter->SetHeadStr("x");
    counter->SetStartValue(1500);
    EXPECT_EQ(counter->text(), "x1.5" + Suffix(0)) << "a start shows at once";
    counter->SetHeadStr("Gold ");
    EXPECT_EQ(counter->text(), "x1.5" + Suffix(0));
    Frames(3, DT);
    EXPECT_EQ(counter->text(), "x1.5" + Suffix(0)) << "nothing counts, nothing changes";
    // The target equals the number shown, yet a count still starts, and its first update writes
    // the text with the new head.
    counter->SetTarget(1500);
    Frames(1, DT);
    EXPECT_EQ(counter->text(), "Gold 1.5" + Suffix(0));
}

TEST_F(AnimTextTest, StoppingOrHidingKeepsWhatItShows) {
    counter->SetStartValue(0);
    counter->SetTarget(1000);
    Frames(4, DT);
    // 4 frames are 0.125 s, a quarter of the time, so the count stops at 250. The next target
    // starts a fresh count from there.
    counter->Stop();
    Frames(20, DT);
    EXPECT_EQ(counter->text(), "250");
    counter->SetTarget(1000);
    Frames(4, DT);
    const std::string shown = counter->text();
    counter->gameObject().SetActive(false);
    EXPECT_FALSE(counter->isStart);
    counter->gameObject().SetActive(true);
    Frames(20, DT);
    EXPECT_EQ(counter->text(), shown) << "showing again does not resume the count";
    // Proves that the second count had moved on before it was hidden; without that, an unchanged
    // text would say nothing.
    EXPECT_NE(shown, "250");
}

TEST_F(AnimTextTest, ATimeCutBelowWhatHasRunEndsTheCount) {
    counter->SetStartValue(0);
    counter->SetTarget(1000);
    Frames(4, DT);
    // 0.125 s has already run, which is past the new time of 0, so the next update goes straight
    // to the target.
    counter->SetAnimTime(0);
    Frames(1, DT);
    EXPECT_EQ(counter->text(), "1" + Suffix(0));
    EXPECT_FALSE(counter->isStart);
}

TEST_F(AnimTextTest, ContentMakesItAsATextWithTwoFieldsMore) {
    // The registry returns the component by its base type and not yet on any object. `made` owns
    // it until it is moved onto the label below; `anim` points to the same component before and
    // after.
    std::unique_ptr<qs::Component> made = qs::ComponentRegistry::Create("AnimText");
    auto* anim = dynamic_cast<AnimText*>(made.get());
    ASSERT_NE(anim, nullptr);
    std::string error;
    ASSERT_TRUE(anim->LoadFields({{"type", "AnimText"},
                                  {"text", "0"},
                                  {"fontSize", 60},
                                  {"color", "#FFCC00"},
                                  {"headStr", "+"},
                                  {"animTime", 1.5}},
                                 error))
        << error;
    EXPECT_EQ(anim->text(), "0");
    EXPECT_EQ(anim->fontSize, 60);
    EXPECT_EQ(anim->headStr, "+");
    EXPECT_FLOAT_EQ(anim->animTime, 1.5f);
    EXPECT_STREQ(anim->GetTypeName(), "AnimText");
    struct Bad {
        nlohmann::json fields;
        const char* named;
    };
    // Covers a value out of range, a wrong type, a bad field of the base text and an unknown name.
    // Each case uses a fresh component, so the default animTime is checked apart from the others.
    for (const Bad& b : {Bad{{{"animTime", -1}}, "animTime"}, Bad{{{"headStr", 3}}, "headStr"},
                         Bad{{{"fontSize", 0}}, "fontSize"}, Bad{{{"skipAnim", true}}, "skipAnim"}}) {
        AnimText fresh;
        EXPECT_FALSE(fresh.LoadFields(b.fields, error)) << b.named;
        EXPECT_NE(error.find(b.named), std::string::npos) << error;
        EXPECT_FLOAT_EQ(fresh.animTime, 0.5f);
    }
    // On an object it is the object's text.
    qs::GameObject* go = qs::GameObject::Create("Label");
    go->AddComponent(std::move(made));
    EXPECT_EQ(go->GetComponent<qs::Text>(), anim);
    EXPECT_EQ(go->GetComponent<qs::Graphic>(), anim);
}
