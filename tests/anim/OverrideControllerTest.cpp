/*
 * Checks that a clip can be swapped by name for one player while other players of the same
 * controller keep the original. The fixture builds one base controller over its clips; the tests
 * make rigs from it, step them by fixed times, then read the current clip and the recorded events.
 * Replacements are held per clip name, not per state. A clip that isn't replaced is the very
 * object the base uses, so an event added to it reaches the other players too.
 */
#include "AnimTestKit.h"
#include "engine/core/Log.h"

using namespace qs;
using namespace animtest;
using nlohmann::json;
using Events = std::vector<std::string>;

namespace {

class AnimOverride : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        idle = AddClip(json::parse(R"({"name": "crane_01_Idle", "length": 1, "loop": true})"));
        get1 = AddClip(json::parse(
            R"({"name": "crane_01_Get", "length": 1, "events": [{"time": 0.5, "function": "Got1"}]})"));
        // No state names this clip, so it can play only through an override. Its length differs
        // from that of get1, which lets times tell the two apart.
        get5 = AddClip(json::parse(R"({"name": "crane_05_Get", "length": 2})"));
        base = MakeController(json::parse(R"({
            "name": "Crane",
            "parameters": [{"name": "Go", "type": "trigger"}],
            "states": [{"name": "Idle", "clip": "crane_01_Idle"}, {"name": "Get", "clip": "crane_01_Get"},
                       {"name": "GetAgain", "clip": "crane_01_Get"}],
            "transitions": [
                {"from": "Idle", "to": "Get", "conditions": [{"parameter": "Go", "mode": "trigger"}]},
                {"from": "Get", "to": "Idle", "exitTime": 1}
            ]})"));
    }

    std::shared_ptr<Clip> idle, get1, get5;
    std::shared_ptr<Controller> base;
};

} // namespace

TEST_F(AnimOverride, ReplacesANamedClipForOnePlayerAndTakesRunTimeEvents) {
    Rig a = MakeRig(base, "A");
    Rig b = MakeRig(base, "B");
    // What the game does for a crane of level 5: override, then add the events its clips lack.
    OverrideController* o = a.player->MakeOverride();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(&o->base(), base.get());
    EXPECT_TRUE(o->SetClip("crane_01_Get", get5));
    // Two states play crane_01_Get, yet its replacement is listed once.
    EXPECT_EQ(o->Clips(), (std::vector<std::shared_ptr<Clip>>{idle, get5}));
    for (const auto& clip : o->Clips())
        if (!clip->HasEvent("OnPut")) clip->AddEvent(clip->length, "OnPut");
    EXPECT_EQ(a.player->MakeOverride(), o);
    EXPECT_EQ(b.player->overrideController(), nullptr);

    a.player->SetTrigger("Go");
    b.player->SetTrigger("Go");
    a.player->Step(0.25f);
    b.player->Step(0.25f);
    EXPECT_EQ(a.player->currentClip(), get5.get());
    EXPECT_EQ(b.player->currentClip(), get1.get());
    // The step that takes the trigger also advances the new state: 0.25 s of a 2 s clip is 0.125.
    EXPECT_FLOAT_EQ(a.player->normalizedTime(), 0.125f);

    // A reaches 2.25 s, past the end of its clip. B leaves Get at 1 s and spends the other 1.25 s
    // in Idle, passing that clip's end once.
    a.player->Step(2.0f);
    b.player->Step(2.0f);
    // A plays the longer clip with its added event; B plays the original, then the shared idle clip,
    // which took an event for A that B fires as well.
    EXPECT_EQ(a.recorder->Take(), Events{"OnPut@2"});
    EXPECT_EQ(b.recorder->Take(), (Events{"Got1@0.5", "OnPut@1"}));
    EXPECT_EQ(a.player->currentStateName(), "Idle");
    EXPECT_EQ(b.player->currentStateName(), "Idle");
    EXPECT_FALSE(get1->HasEvent("OnPut"));
}

TEST_F(AnimOverride, ReplacingTheClipOfThePlayingStateTakesEffectAtTheNextStep) {
    Rig r = MakeRig(base);
    r.player->Play("Get");
    r.player->Step(0.25f);
    ASSERT_EQ(r.player->currentClip(), get1.get());
    r.player->MakeOverride()->SetClip("crane_01_Get", get5);
    r.player->Step(0.25f);
    EXPECT_EQ(r.player->currentClip(), get5.get());
    EXPECT_EQ(r.player->overrideController()->GetClip("crane_01_Get"), get5);
    // Every state that played the original plays the replacement.
    r.player->Play("GetAgain");
    EXPECT_EQ(r.player->currentClip(), get5.get());
}

TEST_F(AnimOverride, AnUnknownNameIsRefusedAndANullClipRestoresTheOriginal) {
    OverrideController o(base);
    LogCapture log;
    EXPECT_FALSE(o.SetClip("crane_09_Get", get5));
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "animation controller 'Crane' plays no clip 'crane_09_Get' to override"),
        1);
    EXPECT_TRUE(o.SetClip("crane_01_Get", get5));
    // Null still returns true, because the name is known.
    EXPECT_TRUE(o.SetClip("crane_01_Get", nullptr));
    EXPECT_EQ(o.GetClip("crane_01_Get"), get1);
    EXPECT_EQ(o.Clips(), (std::vector<std::shared_ptr<Clip>>{idle, get1}));
}
