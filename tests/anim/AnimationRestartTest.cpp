// A player whose object leaves the hierarchy starts its controller's default state again from time 0
// when the object comes back: a window that closes itself by its animation plays that animation again
// at every opening. Disabling only the player pauses it instead.

#include "AnimTestKit.h"

using namespace qs;
using namespace animtest;
using nlohmann::json;
using Events = std::vector<std::string>;

namespace {

// A window's animation: it opens, holds, then closes; at the end of the closing clip a receiver
// deactivates the window, as the game's windows do.
class AnimRestart : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        AddClip(json::parse(R"({"name": "Open", "length": 0.5, "events": [
            {"time": 0, "function": "Opening"}, {"time": 0.5, "function": "Opened"}]})"));
        AddClip(json::parse(R"({"name": "Close", "length": 0.25, "events": [
            {"time": 0.25, "function": "Closed"}]})"));
        window = MakeController(json::parse(R"({"name": "Window",
            "parameters": [{"name": "Stay", "type": "bool", "default": false}],
            "defaultState": "Open",
            "states": [{"name": "Open", "clip": "Open"}, {"name": "Close", "clip": "Close"}],
            "transitions": [{"from": "Open", "to": "Close", "exitTime": 1,
                             "conditions": [{"parameter": "Stay", "mode": "false"}]}]})"));
    }

    // Steps of 0.05 s while the window is open, for at most `seconds`.
    static void PlayWhileOpen(const Rig& r, float seconds) {
        for (float t = 0; t < seconds && r.go->activeSelf(); t += 0.05f)
            AnimationStepper::Instance().StepAll(0.05f);
    }

    std::shared_ptr<Controller> window;
};

} // namespace

TEST_F(AnimRestart, AWindowThatClosesItselfPlaysItsAnimationAgainAtEveryOpening) {
    Rig r = MakeRig(window, "MergeWindow");
    r.recorder->reply = [&](std::string_view name, const AnimationEvent&) {
        if (name == "Closed") r.go->SetActive(false);
        return true;
    };
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        if (opening > 1) r.go->SetActive(true);
        PlayWhileOpen(r, 2);
        EXPECT_FALSE(r.go->activeSelf()) << "the closing clip closed the window";
        EXPECT_EQ(r.recorder->Take(), (Events{"Opening@0", "Opened@0.5", "Closed@0.25"}));
    }
}

TEST_F(AnimRestart, LeavingTheHierarchyStartsTheDefaultStateFromTimeZero) {
    struct Case {
        const char* name;
        // Where the player stands when it leaves: the state to play and the time to step in it.
        const char* state;
        float stepped;
        bool viaParent;
    };
    const Case cases[] = {
        {"part way into the default state", "Open", 0.2f, false},
        {"in another state", "Close", 0.1f, false},
        {"its parent deactivated", "Close", 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Panel");
        Rig r = MakeRig(window, "Window");
        r.go->transform().SetParent(&parent->transform());
        r.player->SetBool("Stay", true);
        r.player->Play(c.state);
        r.player->Step(c.stepped);
        r.recorder->Take();
        GameObject* leaving = c.viaParent ? parent : r.go;
        leaving->SetActive(false);
        leaving->SetActive(true);
        EXPECT_EQ(r.player->currentStateName(), "Open");
        EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0);
        EXPECT_TRUE(r.player->GetBool("Stay")) << "parameters keep what the game set";
        r.player->Step(0.1f);
        EXPECT_EQ(r.recorder->Take(), Events{"Opening@0"}) << "the start's events fire again";
        GameObject::Destroy(parent);
    }
}

TEST_F(AnimRestart, AStatePlayedWhileTheObjectIsInactiveIsWhereItStarts) {
    Rig r = MakeRig(window, "Window");
    r.player->Step(0.3f);
    r.go->SetActive(false);
    r.player->Play("Close", 0.5f);
    r.go->SetActive(true);
    EXPECT_EQ(r.player->currentStateName(), "Close");
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0.5f);
}

TEST_F(AnimRestart, DisablingOnlyThePlayerPausesItWhereItStands) {
    Rig r = MakeRig(window, "Window");
    r.player->SetBool("Stay", true);
    r.player->Step(0.3f);
    r.recorder->Take();
    r.player->SetEnabled(false);
    r.player->Step(1);
    r.player->SetEnabled(true);
    EXPECT_EQ(r.player->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(r.player->normalizedTime(), 0.6f);
    r.player->Step(0.2f);
    EXPECT_EQ(r.recorder->Take(), Events{"Opened@0.5"}) << "nothing fires again";
}
