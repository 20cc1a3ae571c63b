/*
 * Runs float tweens through counted frames and checks the value, the active flag, the writes and
 * the completions at chosen moments. The fixture's Frame advances the clock and then steps the
 * manager, so a number of default frames stands for a time: 30 of them are half a second. Where a
 * case needs a fresh start ResetAll runs first, because the clock, the manager and the default
 * ease are static state that would carry over. Expected values come from start + (end - start) *
 * eased share.
 */
#include "engine/loop/PlayerLoop.h"
#include "tween/TweenFixture.h"

#include <vector>

namespace qs::test {
namespace {

TEST_F(TweenTest, LinearTweenFollowsFixedFrames) {
    Value value;
    Tween t = TweenValue(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    struct Check {
        int frame;
        float value;
        bool active;
    };
    const Check checks[] = {
        {15, 0.25f, true}, {30, 0.5f, true}, {59, 59.0f / 60.0f, true}, {60, 1.0f, false}};
    int frame = 0;
    for (const Check& c : checks) {
        // The checks are moments of one running tween, so only the frames since the last check are
        // stepped: 15, 15, 29 and 1.
        Frames(c.frame - frame);
        frame = c.frame;
        EXPECT_NEAR(value.v, c.value, 1e-5f) << "frame " << c.frame;
        EXPECT_EQ(t.IsActive(), c.active) << "frame " << c.frame;
    }
    EXPECT_EQ(value.v, 1.0f);
    // One write per frame: creating the tween writes nothing, and the last frame writes the end
    // value once.
    EXPECT_EQ(value.writes, 60);
}

// Fixed frame times are rounded to floats, so their sum falls a little short of or past the duration;
// either way the tween ends on the frame that reaches its duration.
TEST_F(TweenTest, EndsOnTheFrameThatReachesTheDuration) {
    for (int framesPerSecond : {10, 30, 50, 60, 90, 120}) {
        ResetAll();
        Value value;
        Tween t = TweenValue(value, 1.0f, 2.0f);
        // At 10 frames a second, 19 frames of 0.1 add up to about 1.9 and the tween still runs;
        // the twentieth reaches 2.
        Frames(2 * framesPerSecond - 1, 1.0f / float(framesPerSecond));
        EXPECT_TRUE(t.IsActive()) << framesPerSecond;
        Frame(1.0f / float(framesPerSecond));
        EXPECT_FALSE(t.IsActive()) << framesPerSecond;
    }
}

TEST_F(TweenTest, PlayerLoopStepsTheTweens) {
    Value value;
    TweenValue(value, 2.0f, 1.0f).SetEase(Ease::Linear);
    PlayerLoop::Frame(0.25f);
    EXPECT_NEAR(value.v, 0.5f, 1e-6f);
}

TEST_F(TweenTest, TweensWithoutAnEaseTakeTheDefaultWhenTheyStart) {
    struct Case {
        const char* name;
        bool setDefault;
        Ease defaultEase;
        bool setOwn;
        Ease own;
        float half;
    };
    // Half way through, 0.75 is 1 - 0.5 * 0.5, a quadratic ease out; InQuad gives 0.5 * 0.5 = 0.25
    // and Linear 0.5.
    const Case cases[] = {
        {"initial default", false, {}, false, {}, 0.75f},
        {"InQuad default", true, Ease::InQuad, false, {}, 0.25f},
        {"own ease wins", true, Ease::InQuad, true, Ease::Linear, 0.5f},
    };
    for (const Case& c : cases) {
        ResetAll();
        if (c.setDefault) TweenManager::defaultEase = c.defaultEase;
        Value value;
        Tween t = TweenValue(value, 1.0f, 1.0f);
        if (c.setOwn) t.SetEase(c.own);
        // A later change of the default leaves running tweens alone.
        TweenManager::defaultEase = Ease::InOutBounce;
        // No frame has run yet when the default changes, so the ease has to be settled as the
        // tween is created, not at its first step.
        Frames(30);
        EXPECT_NEAR(value.v, c.half, 1e-5f) << c.name;
    }
}

TEST_F(TweenTest, CurveEaseShapesTheTweenToItsEnd) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float half;
        float end;
    };
    // The tween goes from 2 towards 8, so a curve value k gives 2 + 6k: 1 gives 8 and 0.25 gives
    // 3.5. The tween ends on the curve's last value, so the first case finishes back at 2.
    const Case cases[] = {
        {"there and back", AnimationCurve{{0, 0}, {0.5f, 1, 0, 0}, {1, 0}}, 8.0f, 2.0f},
        {"ease with a bump", AnimationCurve{{0, 0}, {0.5f, 0.25f}, {1, 1}}, 3.5f, 8.0f},
    };
    for (const Case& c : cases) {
        ResetAll();
        Value value{2.0f, 0};
        int completions = 0;
        TweenValue(value, 8.0f, 1.0f).SetEase(std::make_shared<AnimationCurve>(c.curve)).OnComplete([&] {
            ++completions;
        });
        Frames(30);
        EXPECT_NEAR(value.v, c.half, 1e-4f) << c.name;
        Frames(30);
        EXPECT_EQ(value.v, c.end) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenTest, TimeScaleChangeAppliesToTheRest) {
    Value value;
    Tween t = TweenValue(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    t.SetTimeScale(2.0f);
    // From 0.5, a frame now adds 2/60: 7 frames reach 0.733, 14 reach 0.967 and the fifteenth ends
    // the tween.
    Frames(7);
    EXPECT_NEAR(value.v, 0.5f + 14.0f / 60.0f, 1e-5f);
    Frames(7);
    EXPECT_TRUE(t.IsActive());
    Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value.v, 1.0f);
}

TEST_F(TweenTest, ScaledTweensFollowGameTimeAndUnscaledOnesRealTime) {
    for (float timeScale : {0.0f, 0.5f, 2.0f}) {
        ResetAll();
        Time::timeScale = timeScale;
        Value scaled, unscaled;
        TweenValue(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
        TweenValue(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetClock(TweenClock::Unscaled);
        Frames(15);
        EXPECT_NEAR(scaled.v, 0.25f * timeScale, 1e-5f) << timeScale;
        EXPECT_NEAR(unscaled.v, 0.25f, 1e-5f) << timeScale;
    }
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    for (float timeScale : {1.0f, 0.0f}) {
        // The time scale 0 case shows that a scaled tween without duration still completes while
        // game time stands still.
        ResetAll();
        Time::timeScale = timeScale;
        Value value{0.5f, 0};
        int completions = 0;
        Tween t = TweenValue(value, 3.0f, 0.0f).OnComplete([&] { ++completions; });
        EXPECT_EQ(value.v, 0.5f);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(t.IsActive());
        Frame();
        EXPECT_EQ(value.v, 3.0f) << timeScale;
        EXPECT_EQ(completions, 1) << timeScale;
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
    Value value;
    Tween t = TweenValue(value, 11.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(10);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(value.writes, 0);
    value.v = 3.0f;
    // 20 frames use up the rest of the 30-frame delay and 15 play a quarter of the tween, from the
    // 3 set during the delay: 3 + 8 * 0.25 = 5.
    Frames(20 + 15);
    EXPECT_NEAR(value.v, 3.0f + 8.0f * 0.25f, 1e-4f);
    Frames(44);
    EXPECT_TRUE(t.IsActive());
    Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value.v, 11.0f);
}

TEST_F(TweenTest, LongFrameLandsOnTheEndAndCompletesInThatFrame) {
    for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::InOutElastic}) {
        ResetAll();
        // From 3.3 to 0.7, start + (end - start) * 1 rounds off the end.
        Value value{3.3f, 0};
        float seenAtCompletion = 0;
        TweenValue(value, 0.7f, 1.0f).SetEase(ease).OnComplete([&] { seenAtCompletion = value.v; });
        Frame(0.2f);
        // This frame overshoots the end by more than 4 seconds; the value must still be exactly
        // the target, and be written before the completion callback runs.
        Frame(5.0f);
        EXPECT_EQ(value.v, 0.7f) << EnumName(ease);
        EXPECT_EQ(seenAtCompletion, 0.7f) << EnumName(ease);
        EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
    }
}

// A tween started from a completion runs in the rest of the frame its predecessor ended in, so a
// chain does not lose the tail of a frame at each link.
TEST_F(TweenTest, ChainedTweensKeepTheirTiming) {
    struct Case {
        float dt;
        int framesUntilChainEnds;
    };
    // With frames of 0.1 the first tween ends in the third frame with 0.05 left over, so the
    // second has played 0.05, 0.15 and 0.25 and ends in the fifth. Losing the leftover would take
    // six.
    for (const Case c : {Case{0.1f, 5}, Case{1.0f, 1}}) {
        ResetAll();
        Value first, second;
        Tween next;
        TweenValue(first, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
            next = TweenValue(second, 1.0f, 0.25f).SetEase(Ease::Linear);
        });
        int frames = 0;
        // The handle stays null until the first tween completes, so a null handle keeps the loop
        // going; 20 frames bound it.
        do {
            Frame(c.dt);
            ++frames;
        } while (frames < 20 && (next.IsNull() || next.IsActive()));
        EXPECT_EQ(frames, c.framesUntilChainEnds) << c.dt;
        EXPECT_EQ(second.v, 1.0f) << c.dt;
    }
}

TEST_F(TweenTest, ChainedTweenMovesByTheRestOfTheFrame) {
    Value first, second;
    TweenValue(first, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        TweenValue(second, 1.0f, 0.25f).SetEase(Ease::Linear);
    });
    Frames(3, 0.1f);
    // The leftover 0.05 of 0.25 is 0.2; one more frame makes it 0.15 of 0.25, or 0.6.
    EXPECT_NEAR(second.v, 0.2f, 1e-5f);
    Frame(0.1f);
    EXPECT_NEAR(second.v, 0.6f, 1e-5f);
}

} // namespace
} // namespace qs::test
