/*
 * Checks how tweens behave when something interrupts them: kills, pauses, stale handles, destroyed
 * targets, refused arguments, and callbacks that reach back into the manager while it steps. The
 * tests start tweens on plain values or game objects, advance the one shared TweenManager by whole
 * frames, then read the value, its write count and the number of active tweens. Sixty frames make
 * one second, so the expected values follow from the frame counts.
 */
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tween/TweenFixture.h"

namespace qs::test {
namespace {

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    struct Case {
        const char* name;
        bool complete;
        float delay;
    };
    const Case cases[] = {
        {"kill", false, 0.0f},
        {"kill with completion", true, 0.0f},
        {"kill during the delay", false, 1.0f},
        {"kill with completion during the delay", true, 1.0f},
    };
    // All cases run inside one test, so each starts from a reset to keep tweens and counts from
    // carrying over.
    for (const Case& c : cases) {
        ResetAll();
        Value value{0.1f, 0};
        int completions = 0;
        float seenAtCompletion = 0;
        Tween t = TweenValue(value, 0.7f, 1.0f).SetEase(Ease::Linear).SetDelay(c.delay).OnComplete([&] {
            ++completions;
            seenAtCompletion = value.v;
        });
        Frames(30);
        const float atKill = value.v;
        // Thirty frames are half of the linear run: 0.1 + 0.6 * 0.5 = 0.4. With a one-second delay
        // the tween has not started and the value is still 0.1.
        EXPECT_NEAR(atKill, c.delay > 0 ? 0.1f : 0.4f, 1e-5f) << c.name;
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive()) << c.name;
        // Ninety frames outlast even the delayed case, which had 0.5 s of delay and 1 s of run
        // left, so a tween that survived the kill would show here.
        Frames(90);
        EXPECT_EQ(value.v, c.complete ? 0.7f : atKill) << c.name;
        EXPECT_EQ(completions, c.complete ? 1 : 0) << c.name;
        if (c.complete) {
            // The end value is written before the completion callback runs, so the callback can
            // rely on it.
            EXPECT_EQ(seenAtCompletion, 0.7f) << c.name;
        }
        EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u) << c.name;
    }
}

TEST_F(TweenTest, StaleHandlesDoNothing) {
    Value first, second;
    // A zero-duration tween ends on the first frame, which leaves its handle stale.
    Tween old = TweenValue(first, 1.0f, 0.0f);
    Frame();
    ASSERT_FALSE(old.IsActive());
    // The new tween takes the slot the old one left.
    Tween current = TweenValue(second, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_NE(old, current);
    // If a stale handle reached the slot's new tween, the zero time scale would freeze it and the
    // ease would bend it.
    old.SetTimeScale(0.0f).SetEase(Ease::InQuad).OnComplete([] { FAIL() << "stale completion ran"; });
    old.Pause();
    old.Kill(true);
    old.Kill();
    Tween{}.Kill(true);
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_FALSE(Tween{}.IsActive());
    EXPECT_TRUE(current.IsPlaying());
    Frames(30);
    // Half of the linear run shows that none of the calls above got through; InQuad would give
    // 0.25 here.
    EXPECT_NEAR(second.v, 0.5f, 1e-5f);
}

TEST_F(TweenTest, StartingATweenLeavesOthersOnTheTargetRunning) {
    Value value;
    Tween a = TweenValue(value, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween b = TweenValue(value, 20.0f, 2.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    // Both tweens write on each of the 30 frames, and the later one does not replace the earlier.
    EXPECT_EQ(value.writes, 60);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    Value value;
    Tween t = TweenValue(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    t.Pause();
    Frames(30);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(value.v, 0.5f, 1e-5f);
    t.Play();
    // Paused frames do not count: 30 before the pause and 29 after leave the tween one frame short
    // of its second.
    Frames(29);
    EXPECT_TRUE(t.IsPlaying());
    Frame();
    EXPECT_FALSE(t.IsActive());
}

// Tweens are started in the order a, b, c: a completion that runs while the manager steps kills one
// tween already stepped this frame (a), one not yet stepped (c), and starts another (d).
TEST_F(TweenTest, CompletionsMayStartAndKillTweensWhileStepping) {
    Value a, b, c, d;
    Tween ta = TweenValue(a, 1.0f, 5.0f);
    // Declared ahead of b's tween because the callback captures it by reference; it is assigned
    // before the first frame, when the callback runs.
    Tween tc;
    TweenValue(b, 1.0f, 0.0f).OnComplete([&] {
        ta.Kill();
        tc.Kill();
        TweenValue(d, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    tc = TweenValue(c, 1.0f, 5.0f);
    Frame();
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(c.writes, 0);
    // The zero-duration tween used none of the frame, so the new tween ran for all of it.
    EXPECT_NEAR(d.v, FRAME, 1e-6f);
    // With the frame above this makes 60, exactly d's one second. The unchanged write counts show
    // that the killed tweens never step again.
    Frames(59);
    EXPECT_EQ(d.v, 1.0f);
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(c.writes, 0);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, SetterMayKillItsOwnTween) {
    Value value;
    Tween self;
    int completions = 0;
    // The setter reads self by reference, which works because it first runs in a frame, after the
    // assignment. The kill writes the end through this same setter, which then calls Kill again;
    // that nested call must do nothing, or the two would recurse.
    self = TweenFloat([&] { return value.v; },
                      [&](float x) {
                          value.v = x;
                          ++value.writes;
                          self.Kill(true);
                      },
                      1.0f, 1.0f)
               .OnComplete([&] { ++completions; });
    Frames(3);
    EXPECT_FALSE(self.IsActive());
    // Killing with completion from inside the setter sets the end (a second write) and completes once.
    EXPECT_EQ(value.writes, 2);
    EXPECT_EQ(value.v, 1.0f);
    EXPECT_EQ(completions, 1);
}

// A destroyed target ends its tweens silently; an object made after the first was freed (which may
// take its memory and its handle slot) is not touched.
TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutTouchingIt) {
    enum class Start { Position, LocalPosition, LocalScale, Path, Owned };
    for (Start start :
         {Start::Position, Start::LocalPosition, Start::LocalScale, Start::Path, Start::Owned}) {
        ResetAll();
        GameObject* go = GameObject::Create("crate");
        const Vec3 pathPoints[] = {{1, 0, 0}, {2, 2, 0}};
        int completions = 0;
        int writes = 0;
        Tween t;
        switch (start) {
        case Start::Position:
            t = TweenPosition(go, {5, 0, 0}, 1.0f);
            break;
        case Start::LocalPosition:
            t = TweenLocalPosition(go, {5, 0, 0}, 1.0f);
            break;
        case Start::LocalScale:
            t = TweenLocalScale(go, {5, 5, 5}, 1.0f);
            break;
        case Start::Path:
            t = TweenPath(go, pathPoints, 1.0f);
            break;
        case Start::Owned:
            // The getter and setter hide the object from the tween, so it is passed as the owner
            // in the last argument; that ties the tween's life to it.
            t = TweenVec3([go] { return go->transform().localPosition(); },
                          [go, &writes](Vec3 p) {
                              go->transform().SetLocalPosition(p);
                              ++writes;
                          },
                          {5, 0, 0}, 1.0f, go);
            break;
        }
        t.OnComplete([&] { ++completions; });
        Frames(10);
        GameObject::Destroy(go);
        // The tween ends with the Destroy call itself, before any further frame and before the
        // memory is released.
        EXPECT_FALSE(t.IsActive());
        Scene::Current().ReleaseDestroyed();
        GameObject* next = GameObject::Create("next");
        // Only 50 frames of the run were left, so 70 would carry a surviving tween to its end and
        // move or scale the new object.
        Frames(70);
        EXPECT_EQ(next->transform().localPosition(), Vec3::Zero()) << int(start);
        EXPECT_EQ(next->transform().localScale(), Vec3::One()) << int(start);
        EXPECT_EQ(completions, 0) << int(start);
        if (start == Start::Owned) {
            // One write for each frame before the destroy, and none after it.
            EXPECT_EQ(writes, 10);
        }
        EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u) << int(start);
    }
}

TEST_F(TweenTest, OwnerDestroyedBeforeTheStartEndsTheTweenUnread) {
    GameObject* go = GameObject::Create("gone");
    GameObject::Destroy(go);
    int reads = 0;
    float value = 0;
    // The comma expression counts each read and returns the value. With no duration, a live tween
    // would have written 1 on the first frame.
    Tween t = TweenFloat([&] { return ++reads, value; }, [&](float x) { value = x; }, 1.0f, 0.0f, go);
    Frame();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RefusesBadStartsWithAClearLine) {
    GameObject* go = GameObject::Create("crate");
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the target is
        // handed in as an argument.
        Tween (*start)(GameObject* go);
        const char* error;
    };
    const Case cases[] = {
        {"no setter", [](GameObject*) { return TweenFloat([] { return 0.0f; }, nullptr, 1.0f, 1.0f); },
         "tween needs a getter and a setter"},
        {"no getter",
         [](GameObject*) {
             return TweenColor(
                 nullptr, [](Color) {}, Color::Black(), 1.0f);
         },
         "tween needs a getter and a setter"},
        {"no target", [](GameObject*) { return TweenLocalScale(nullptr, Vec3::One(), 1.0f); },
         "tween target is null or destroyed"},
        {"no path points", [](GameObject* g) { return TweenPath(g, {}, 1.0f); }, "tween path has no points"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Tween t = c.start(go);
        EXPECT_TRUE(t.IsNull()) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error, c.error), 1) << c.name;
        // The expected error must be the only line logged, so a refusal may not add further
        // messages.
        EXPECT_EQ(capture.Lines().size(), 1u) << c.name;
    }
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, NegativeSettingsWarnAndUseZero) {
    GameObject* go = GameObject::Create("crate");
    const Vec3 points[] = {{0, 0, 4}};
    LogCapture capture;
    Value value;
    Tween t = TweenValue(value, 2.0f, -1.0f).SetDelay(-0.5f);
    Tween slow = TweenValue(value, 2.0f, 1.0f).SetTimeScale(-2.5f);
    Tween path = TweenPath(go, points, 0.5f, 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "tween duration -1 is negative; using 0"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "tween delay -0.5 is negative; using 0"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "tween time scale -2.5 is negative; using 0"), 1);
    EXPECT_EQ(
        capture.Count(LogLevel::Warning, "tween path needs at least 1 sample per segment, not 0; using 1"),
        1);
    // Both tweens write to the same value, so the one held at time scale 0 is removed first; the 2
    // below can then only come from the zero-duration tween.
    slow.Kill();
    Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value.v, 2.0f);
    // The half-second path takes 30 frames. Even with its samples raised from 0 to 1 it must land
    // exactly on its last point.
    Frames(30);
    EXPECT_EQ(go->transform().position(), points[0]);
    EXPECT_FALSE(path.IsActive());
}

TEST_F(TweenTest, StepsAndResetsAreRefusedWhileStepping) {
    LogCapture capture;
    Value value, other;
    TweenValue(other, 1.0f, 1.0f);
    TweenValue(value, 1.0f, 0.0f).OnComplete([] {
        TweenManager::Instance().Advance(1.0f, 1.0f);
        TweenManager::Instance().Reset();
    });
    Frame();
    EXPECT_EQ(capture.Count(LogLevel::Error, "tweens are stepping already; the nested step is skipped"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "tweens cannot be reset while they step"), 1);
    // The nested step of a full second would have written again and finished this tween, and the
    // reset would have removed it. One write and one active tween show that neither took effect.
    EXPECT_EQ(other.writes, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
}

TEST_F(TweenTest, PoolGrowsOnlyPastThePeakOfRunningTweens) {
    TweenManager& m = TweenManager::Instance();
    // Starting ten more than the present capacity forces the pool to grow, whatever size earlier
    // tests left it at.
    const size_t many = m.Capacity() + 10;
    Value value;
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < many; ++i)
            TweenValue(value, 1.0f, 0.5f);
        EXPECT_EQ(m.ActiveCount(), many);
        // Half a second is 30 frames; the extra one leaves room for float rounding.
        Frames(31);
        EXPECT_EQ(m.ActiveCount(), 0u);
    }
    size_t grown = m.Capacity();
    EXPECT_GE(grown, many);
    // Killed tweens give their slots back to starts before the next step, too.
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < many; ++i)
            TweenValue(value, 1.0f, 0.5f).Kill();
    // No frame passes in the loop above, so capacity can stay the same only if Kill frees the slot
    // at once, not at the next step.
    EXPECT_EQ(m.Capacity(), grown);
}

} // namespace
} // namespace qs::test
