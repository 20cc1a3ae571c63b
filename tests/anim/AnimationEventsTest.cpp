/*
 * Checks which animation events fire, in what order and how often, when a player is stepped by
 * chosen amounts. Most tests step a rig by hand, and Take empties its record so that each
 * comparison covers only the steps since the last one. The clip used most is a two-second loop, so
 * normalized time is the played time divided by two and goes on growing past 1. Later tests let a
 * receiver destroy, disable, deactivate or redirect its own player in the middle of a step.
 */
#include "AnimTestKit.h"
#include "engine/core/Log.h"

using namespace qs;
using namespace animtest;
using nlohmann::json;
using Events = std::vector<std::string>;

namespace {

// These times, and the quarter and half steps used with them, are exact in binary, so a step can
// land precisely on an event without rounding.
json WorkClip() {
    return json::parse(R"({"name": "Work", "length": 2, "loop": true, "events": [
        {"time": 0, "function": "Start"},
        {"time": 0.5, "function": "Hit"},
        {"time": 1.5, "function": "Drop"}]})");
}

class AnimEvents : public AnimFixture {
protected:
    void SetUp() override {
        // The base set-up clears the clip table, so it has to run before the clip is added.
        AnimFixture::SetUp();
        AddClip(WorkClip());
    }
};

} // namespace

TEST_F(AnimEvents, FireOnceWhenTheClipReachesThem) {
    Rig r = MakeRig(OneState("Work"));
    // Quarter-second steps over a pass and a bit: what each step fires. Reaching the end of the loop
    // is reaching the start of the next pass.
    const std::vector<Events> expected = {{"Start@0"},  {"Hit@0.5"}, {},          {}, {},
                                          {"Drop@1.5"}, {},          {"Start@0"}, {}, {"Hit@0.5"}};
    // An event belongs to the step that ends on it, not to the one that leaves it: Hit comes with
    // step 2, at 0.5 s, and Start returns with step 8, at 2 s. The opening Start at time 0 comes
    // with the first step.
    for (size_t i = 0; i < expected.size(); ++i) {
        r.player->Step(0.25f);
        EXPECT_EQ(r.recorder->Take(), expected[i]) << "step " << i + 1;
    }
}

TEST_F(AnimEvents, ALongStepFiresEveryPassedEventOnceInTimeOrder) {
    Rig loop = MakeRig(OneState("Work"), "Loop");
    loop.player->Step(0.25f);
    // Drops the opening Start, so the long step is judged alone.
    loop.recorder->Take();
    // From 0.25 to 4.75: the tail of the first pass, a whole pass, the head of the third.
    loop.player->Step(4.5f);
    EXPECT_EQ(loop.recorder->Take(),
              (Events{"Hit@0.5", "Drop@1.5", "Start@0", "Hit@0.5", "Drop@1.5", "Start@0", "Hit@0.5"}));
    // 4.75 s over a length of 2 s is 2.375: two whole passes and three eighths of the third.
    EXPECT_FLOAT_EQ(loop.player->normalizedTime(), 2.375f);

    AddClip(json::parse(R"({"name": "Once", "length": 1, "events": [
        {"time": 0.25, "function": "A"}, {"time": 1, "function": "End"}]})"));
    Rig once = MakeRig(OneState("Once"), "Once");
    // Far past the end of a clip that does not loop: End, placed exactly at the length, fires once
    // and further steps stay silent.
    once.player->Step(3.0f);
    EXPECT_EQ(once.recorder->Take(), (Events{"A@0.25", "End@1"}));
    once.player->Step(1.0f);
    EXPECT_EQ(once.recorder->Take(), Events{});
}

TEST_F(AnimEvents, EventsAddedAtRunTimeFireInTheOrderAddedAndStartEventsFireOnEachStart) {
    // The controller resolves to this same shared clip, so events added here are seen by the
    // player made below.
    Clips()["Work"]->AddEvent(0.5f, "One");
    Clips()["Work"]->AddEvent(0.5f, "Two");
    Rig r = MakeRig(OneState("Work"));
    r.player->Step(0.5f);
    EXPECT_EQ(r.recorder->Take(), (Events{"Start@0", "Hit@0.5", "One@0.5", "Two@0.5"}));
    // Play restarts the state even though it is already current, so Start fires again; the step
    // then ends at 0.25 s, short of Hit.
    r.player->Play("S");
    r.player->Step(0.25f);
    EXPECT_EQ(r.recorder->Take(), Events{"Start@0"});
    // Starting part way fires what lies exactly there, and nothing before it.
    r.player->Play("S", 0.25f);
    // The start is given as a share of the length, so 0.25 is 0.5 s into the clip, exactly on the
    // three events.
    r.player->Step(0.25f);
    EXPECT_EQ(r.recorder->Take(), (Events{"Hit@0.5", "One@0.5", "Two@0.5"}));
}

// A state with no transitions playing a clip without events only counts time; the first event added
// to its clip must still fire when the clip reaches it.
TEST_F(AnimEvents, TheFirstEventAddedToAQuietClipFiresWhenReached) {
    auto quiet = AddClip(json::parse(R"({"name": "Quiet", "length": 2, "loop": true})"));
    Rig r = MakeRig(OneState("Quiet", 0.5f));
    r.player->Step(1.0f);
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0.25f);
    r.player->speed = 0;
    r.player->Step(1.0f);
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0.25f);
    r.player->speed = 1;
    // Added while the state is already playing, so a player that noted earlier that the clip has
    // no events must notice the change.
    quiet->AddEvent(1.0f, "Late");
    // At half speed this adds 0.25 s and stops at 0.75 s; the next step goes to 1.25 s, past Late,
    // which gives 1.25 / 2 = 0.625.
    r.player->Step(0.5f);
    EXPECT_EQ(r.recorder->Take(), Events{});
    r.player->Step(1.0f);
    EXPECT_EQ(r.recorder->Take(), Events{"Late@1"});
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0.625f);
}

TEST_F(AnimEvents, SpeedScalesTimeAndZeroPauses) {
    Rig r = MakeRig(OneState("Work", 0.5f));
    struct Case {
        float speed;
        float dt;
        Events fired;
        float normalized;
    };
    // The state plays at half speed, times the player's speed.
    const Case cases[] = {
        {4, 0.25f, {"Start@0", "Hit@0.5"}, 0.25f},
        {0, 1.0f, {}, 0.25f},
        {1, 2.0f, {"Drop@1.5"}, 0.75f},
        {-1, 1.0f, {}, 0.75f},
        {2, 0.5f, {"Start@0"}, 1.0f},
    };
    // One player runs through the rows, so each begins where the last stopped. The first moves
    // 0.25 * 4 * 0.5 = 0.5 s, the third 2 * 1 * 0.5 = 1 s to 1.5 s, and the last 0.5 s to the end
    // of the pass. A negative speed holds the time as zero does; it does not play backwards.
    for (const Case& c : cases) {
        r.player->speed = c.speed;
        r.player->Step(c.dt);
        EXPECT_EQ(r.recorder->Take(), c.fired) << "speed " << c.speed;
        EXPECT_FLOAT_EQ(r.player->normalizedTime(), c.normalized) << "speed " << c.speed;
    }
}

TEST_F(AnimEvents, AnEventNobodyHandlesWarnsEachTimeItFiresAndPlaybackGoesOn) {
    Rig r = MakeRig(OneState("Work"));
    r.recorder->reply = [](std::string_view, const AnimationEvent&) { return false; };
    LogCapture log;
    r.player->Step(0.25f);
    r.player->Step(4.5f);
    // The recorder notes an event before refusing it. One event from the first step and seven from
    // the second make 8, split into three Start, three Hit and two Drop.
    EXPECT_EQ(r.recorder->got.size(), 8u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Crane: animation event 'Start' of clip 'Work' has no receiver"),
              3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Crane: animation event 'Hit' of clip 'Work' has no receiver"), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Crane: animation event 'Drop' of clip 'Work' has no receiver"),
              2);
    // The total matches the three counts above, so no other warning was logged.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 8);
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 2.375f);
}

TEST_F(AnimEvents, ReceiversAreAskedInComponentOrderUntilOneHandlesTheEvent) {
    Rig r = MakeRig(OneState("Work"));
    // The first recorder refuses, the second accepts by default and the third must not be asked.
    // One acceptance is enough to prevent the warning.
    r.recorder->reply = [](std::string_view, const AnimationEvent&) { return false; };
    auto* handler = r.go->AddComponent<Recorder>();
    auto* after = r.go->AddComponent<Recorder>();
    LogCapture log;
    r.player->Step(0.5f);
    EXPECT_EQ(r.recorder->Take(), (Events{"Start@0", "Hit@0.5"}));
    EXPECT_EQ(handler->Take(), (Events{"Start@0", "Hit@0.5"}));
    EXPECT_EQ(after->Take(), Events{});
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(AnimEvents, AReceiverMayDestroyItsObjectDuringDelivery) {
    Rig a = MakeRig(OneState("Work"), "A");
    Rig b = MakeRig(OneState("Work"), "B");
    a.recorder->reply = [&](std::string_view name, const AnimationEvent&) {
        if (name == "Hit") GameObject::Destroy(a.go);
        return true;
    };
    // The shared stepper is used here because A must leave the set of players while the stepper is
    // still going through it.
    auto& stepper = AnimationStepper::Instance();
    ASSERT_EQ(stepper.PlayerCount(), 2u);
    stepper.StepAll(0.25f);
    stepper.StepAll(4.5f);
    // Nothing after the event that destroyed A reaches it; B, stepped after A, plays on.
    EXPECT_EQ(a.recorder->got, (Events{"Start@0", "Hit@0.5"}));
    // One event and then seven: B was neither skipped nor stepped twice when A dropped out.
    EXPECT_EQ(b.recorder->got.size(), 8u);
    EXPECT_EQ(stepper.PlayerCount(), 1u);
    // B goes from 4.75 s to 5.75 s, which is 0.75 to 1.75 in its third pass, so Drop is the only
    // event on the way.
    stepper.StepAll(1.0f);
    ASSERT_EQ(b.recorder->got.size(), 9u);
    EXPECT_EQ(b.recorder->got.back(), "Drop@1.5");
}

TEST_F(AnimEvents, AReceiverMayDisableThePlayerAndPlaybackResumesAfterThatEvent) {
    Rig r = MakeRig(OneState("Work"));
    r.player->Step(0.25f);
    r.recorder->Take();
    r.recorder->reply = [&](std::string_view name, const AnimationEvent&) {
        if (name == "Hit") r.player->SetEnabled(false);
        return true;
    };
    r.player->Step(4.5f);
    // The rest of the long step is discarded once the player is disabled, and the clip stays at
    // 0.5 s.
    EXPECT_EQ(r.recorder->Take(), Events{"Hit@0.5"});
    r.player->Step(1.0f);
    EXPECT_EQ(r.recorder->Take(), Events{});
    r.recorder->reply = nullptr;
    r.player->SetEnabled(true);
    // Continues from 0.5 s to 1.5 s: Drop fires, and Hit, already delivered, does not come again.
    r.player->Step(1.0f);
    EXPECT_EQ(r.recorder->Take(), Events{"Drop@1.5"});
}

TEST_F(AnimEvents, AReceiverMayDeactivateItsObjectAndTheNextActivationStartsOver) {
    Rig r = MakeRig(OneState("Work"));
    r.player->Step(0.25f);
    r.recorder->Take();
    r.recorder->reply = [&](std::string_view name, const AnimationEvent&) {
        if (name == "Hit") r.go->SetActive(false);
        return true;
    };
    r.player->Step(4.5f);
    EXPECT_EQ(r.recorder->Take(), Events{"Hit@0.5"});
    r.recorder->reply = nullptr;
    r.go->SetActive(true);
    // Unlike a disabled player, which resumes where it stopped, a reactivated object plays from 0,
    // so one second brings Start and Hit again.
    r.player->Step(1.0f);
    EXPECT_EQ(r.recorder->Take(), (Events{"Start@0", "Hit@0.5"}));
}

TEST_F(AnimEvents, PlayFromAReceiverGoesOnInTheNewStateForTheRestOfTheStep) {
    AddClip(json::parse(R"({"name": "Get", "length": 1, "events": [
        {"time": 0, "function": "Got"},
        {"time": 0.25, "function": "Mid"},
        {"time": 0.5, "function": "Late"}]})"));
    Rig r = MakeRig(MakeController(json::parse(R"({"name": "Crane", "states": [
        {"name": "Work", "clip": "Work"}, {"name": "Get", "clip": "Get"}]})")));
    r.recorder->reply = [&](std::string_view name, const AnimationEvent&) {
        if (name == "Hit") r.player->Play("Get");
        return true;
    };
    r.player->Step(0.25f);
    r.recorder->Take();
    // Hit is reached after 0.25 s of this step; the other 0.25 s is played in Get, from its start
    // up to Mid, and Late at 0.5 s is not reached.
    r.player->Step(0.5f);
    EXPECT_EQ(r.recorder->Take(), (Events{"Hit@0.5", "Got@0", "Mid@0.25"}));
    EXPECT_EQ(r.player->currentStateName(), "Get");
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0.25f);
}

namespace {

// Receivers whose receiving part lies at different places from their component part: after fields of a
// base of their own, and before the component part.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
// Common to both receiver types, so the test can read tag and record without knowing which type it
// holds.
struct Tagged {
    std::string tag;
    Events got;
    bool Record(std::string_view name) {
        got.push_back(tag + ":" + std::string(name));
        return true;
    }
};
class PaddedReceiver final : public Component, public Padding, public AnimationEventReceiver, public Tagged {
    QS_COMPONENT(PaddedReceiver)

public:
    bool OnAnimationEvent(std::string_view name, const AnimationEvent&) override { return Record(name); }
};
// With the bases in the opposite order the receiver part comes before the component part, so an
// offset worked out for PaddedReceiver would be wrong here.
class ReceiverFirst final : public AnimationEventReceiver, public Component, public Tagged {
    QS_COMPONENT(ReceiverFirst)

public:
    bool OnAnimationEvent(std::string_view name, const AnimationEvent&) override { return Record(name); }
};
class Silent final : public Component {
    QS_COMPONENT(Silent)
};

} // namespace

// Each receiver is found through its own object, whatever its type and however many objects of that type
// took events before; components that are not receivers are passed over.
TEST_F(AnimEvents, EachObjectsOwnReceiverTakesItsEventsWhateverItsType) {
    struct Made {
        Tagged* receiver;
        AnimationPlayer* player;
    };
    std::vector<Made> made;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create(fmt::format("Node{}", i));
        go->AddComponent<Silent>();
        // Even nodes get one type and odd nodes the other. The casts are needed because the two
        // branches of the conditional have unrelated pointer types.
        Tagged* r = i % 2 == 0 ? static_cast<Tagged*>(go->AddComponent<PaddedReceiver>())
                               : static_cast<Tagged*>(go->AddComponent<ReceiverFirst>());
        r->tag = go->name();
        auto* player = go->AddComponent<AnimationPlayer>();
        player->SetController(OneState("Work"));
        made.push_back({r, player});
    }
    // The first pass plays 0 to 0.5 s and fires Start and Hit; the second plays on to 1 s and
    // fires nothing. An event delivered to the wrong node would be missing from its own record or
    // left over in another's.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Made& m : made) {
            m.player->Step(0.5f);
            const std::string& tag = m.receiver->tag;
            EXPECT_EQ(std::exchange(m.receiver->got, {}),
                      pass == 0 ? (Events{tag + ":Start", tag + ":Hit"}) : Events{})
                << tag << " pass " << pass;
        }
    }
}
