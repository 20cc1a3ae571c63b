#pragma once
// A clean tween manager, scene and clock for each test, and frames that step the tweens the way the
// player loop does: the clock advances, then the manager steps.

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace qs::test {

constexpr float FRAME = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        TweenManager::Instance().Reset();
        Scene::ResetCurrent();
        Time::Reset();
    }
    static void Frame(float dt = FRAME) {
        Time::Advance(dt);
        TweenManager::Instance().Step();
    }
    static void Frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }

    // A float that tweens read and write, counting the writes.
    struct Value {
        float v = 0;
        int writes = 0;
    };
    static Tween TweenValue(Value& value, float to, float duration) {
        return TweenFloat([&value] { return value.v; },
                          [&value](float x) {
                              value.v = x;
                              ++value.writes;
                          },
                          to, duration);
    }
};

} // namespace qs::test
