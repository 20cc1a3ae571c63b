/*
 * Steps a player through a controller of four states and checks which state it ends in, how far
 * into it, and which events fired on the way. The fixture's transitions cover triggers, bools,
 * exit times and the any-state kind, and the tests set parameters before a step because
 * transitions are taken while stepping. Normalized time is time divided by clip length, so 0.25 s
 * is 0.25 in Idle or Get but 0.125 in Put, whose clip lasts 2 s.
 */
#include "AnimTestKit.h"
#include "engine/core/Log.h"

using namespace qs;
using namespace animtest;
using nlohmann::json;
using Events = std::vector<std::string>;

namespace {

class AnimTransitions : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        AddClip(json::parse(
            R"({"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0, "function": "Tick"}]})"));
        AddClip(json::parse(R"({"name": "Get", "length": 1, "events": [{"time": 1, "function": "Got"}]})"));
        AddClip(json::parse(R"({"name": "Put", "length": 2, "events": [{"time": 0, "function": "Put"}]})"));
        // Nap plays the same clip as Idle, so only the state name tells them apart. Get leaves on
        // exit time alone, while Put also needs Work to be false.
        rig = MakeRig(MakeController(json::parse(R"({
            "name": "Crane",
            "parameters": [{"name": "Work", "type": "bool"}, {"name": "Go", "type": "trigger"},
                           {"name": "Rest", "type": "bool"}, {"name": "Load", "type": "float"}],
            "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Get", "clip": "Get"},
                       {"name": "Put", "clip": "Put"}, {"name": "Nap", "clip": "Idle"}],
            "transitions": [
                {"from": "Idle", "to": "Get", "conditions": [{"parameter": "Go", "mode": "trigger"}]},
                {"from": "Idle", "to": "Put", "conditions": [{"parameter": "Work", "mode": "true"}]},
                {"from": "Idle", "to": "Nap", "exitTime": 0.5,
                 "conditions": [{"parameter": "Rest", "mode": "true"}]},
                {"from": "Get", "to": "Put", "exitTime": 1},
                {"from": "Put", "to": "Idle", "exitTime": 1,
                 "conditions": [{"parameter": "Work", "mode": "false"}]},
                {"from": "*", "to": "Idle",
                 "conditions": [{"parameter": "Load", "mode": "less", "threshold": 0}]}
            ]})")));
        player = rig.player;
    }

    // The normalized time is not wrapped: a looping state in its second pass reads between 1 and
    // 2.
    void ExpectState(const char* name, float normalized) {
        EXPECT_EQ(player->currentStateName(), name);
        EXPECT_FLOAT_EQ(player->normalizedTime(), normalized);
    }

    Rig rig;
    AnimationPlayer* player = nullptr;
};

} // namespace

TEST_F(AnimTransitions, ABoolSwitchesStatesAndTheWholeStepPlaysInTheNewOne) {
    ExpectState("Idle", 0);
    player->SetBool("Work", true);
    player->Step(0.25f);
    // The default state starts (and fires its start) before it is left.
    EXPECT_EQ(rig.recorder->Take(), (Events{"Tick@0", "Put@0"}));
    ExpectState("Put", 0.125f);
}

TEST_F(AnimTransitions, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    player->SetTrigger("Go");
    // A trigger can be read with GetBool, which makes its consumption visible below.
    EXPECT_TRUE(player->GetBool("Go"));
    player->Step(0.25f);
    ExpectState("Get", 0.25f);
    EXPECT_FALSE(player->GetBool("Go"));
    // Get ends into Put, Put into Idle; back in Idle nothing is left to send it to Get again.
    player->Step(0.75f);
    // The step before ended Get exactly, so Put starts from 0 here. Its 2 s are used up by this
    // step, and with Work false it passes on to Idle at 0.
    player->Step(2.0f);
    ExpectState("Idle", 0);
    player->Step(0.5f);
    ExpectState("Idle", 0.5f);

    player->SetTrigger("Go");
    player->ResetTrigger("Go");
    player->Step(0.25f);
    // Idle carries on from 0.5, so the trigger that was reset left no trace.
    ExpectState("Idle", 0.75f);
}

TEST_F(AnimTransitions, AnExitTimeFiresAtItsMomentAndTheRestOfTheStepGoesOn) {
    player->SetTrigger("Go");
    player->Step(0.25f);
    rig.recorder->Take();
    // Get ends 0.75 s into this step; Put plays the last 0.25 s of it.
    player->Step(1.0f);
    // The old state's events up to its exit come before the new state's start.
    EXPECT_EQ(rig.recorder->Take(), (Events{"Got@1", "Put@0"}));
    ExpectState("Put", 0.125f);
    // A step that ends exactly at the exit time takes the transition and starts the next state.
    player->Step(1.75f);
    // No time is left over, yet Idle's event at time 0 fires as the state is entered.
    EXPECT_EQ(rig.recorder->Take(), Events{"Tick@0"});
    ExpectState("Idle", 0);
}

TEST_F(AnimTransitions, AnExitTimeWithConditionsWaitsForBoth) {
    player->SetBool("Work", true);
    player->Step(0.25f);
    player->Step(2.0f);
    // Past its exit time, Put still waits for Work to go false.
    ExpectState("Put", 1.125f);
    // The exit time has already passed, so the transition is taken at once and the whole next step
    // plays in Idle.
    player->SetBool("Work", false);
    player->Step(0.25f);
    ExpectState("Idle", 0.25f);
}

TEST_F(AnimTransitions, AnExitTimeBelowOneOnALoopWaitsForTheNextPass) {
    // This passes 0.5 in the first loop while Rest is false, so that chance to leave is gone.
    player->Step(1.25f);
    player->SetBool("Rest", true);
    // Half way through a pass is at 1.5, not now.
    player->Step(0.125f);
    ExpectState("Idle", 1.375f);
    // From 1.375 it takes 0.125 s to reach 1.5; the other 0.125 s plays in Nap.
    player->Step(0.25f);
    ExpectState("Nap", 0.125f);
}

TEST_F(AnimTransitions, AnyStateTransitionsGoFirstAndDoNotRestartTheirTarget) {
    player->SetBool("Work", true);
    player->Step(0.25f);
    ExpectState("Put", 0.125f);
    // Put's own way to Idle needs its exit time as well, which is far off at 0.125, so only the
    // any-state transition can fire here.
    player->SetBool("Work", false);
    player->SetFloat("Load", -1);
    player->Step(0.25f);
    ExpectState("Idle", 0.25f);
    player->Step(0.25f);
    // Load is still below zero and the condition still holds, but Idle is already the target. A
    // restart would read 0.25 again.
    ExpectState("Idle", 0.5f);
}

TEST_F(AnimTransitions, MisnamedParametersAndStatesWarnAndChangeNothing) {
    struct Case {
        std::function<void()> call;
        const char* warning;
    };
    const Case cases[] = {
        {[&] { player->SetBool("Nope", true); },
         "Crane: animation controller 'Crane' has no parameter 'Nope'"},
        {[&] { player->SetFloat("Work", 1); },
         "Crane: parameter 'Work' of animation controller 'Crane' is bool, not float"},
        {[&] { player->SetTrigger("Rest"); },
         "Crane: parameter 'Rest' of animation controller 'Crane' is bool, not trigger"},
        {[&] { player->GetInteger("Load"); },
         "Crane: parameter 'Load' of animation controller 'Crane' is float, not int"},
        {[&] { player->Play("Sleep"); }, "Crane: animation controller 'Crane' has no state 'Sleep'"},
    };
    // A new capture for each case keeps one call's log lines out of the next count.
    for (const Case& c : cases) {
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
        EXPECT_EQ(log.Lines().size(), 1u) << c.warning;
    }
    // Had the refused SetFloat changed Work, this step would have gone to Put.
    player->Step(0.25f);
    ExpectState("Idle", 0.25f);
}
