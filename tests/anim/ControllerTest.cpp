/*
 * Checks how a controller is read from JSON: its parameters, states and transitions, and the names
 * that link them. Crane supplies a valid controller that each test parses as it is, with a member
 * removed, or with a patch that breaks it. States and transitions refer to each other by index
 * once parsed, so many checks compare positions in the file's arrays. Clips are only named here;
 * no clip is loaded.
 */
#include "engine/anim/Controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace qs;
using nlohmann::json;

namespace {

// The default state is deliberately not the first one, so a parser that ignored the field would be
// noticed. Between them the transitions have conditions only, an exit time only, and any state as
// their source.
json Crane() {
    return json::parse(R"({
        "name": "Crane",
        "parameters": [
            {"name": "Work", "type": "bool", "default": true},
            {"name": "Load", "type": "float", "default": 0.5},
            {"name": "Level", "type": "int", "default": 2},
            {"name": "Go", "type": "trigger"}
        ],
        "defaultState": "Idle",
        "states": [
            {"name": "Get", "clip": "crane_01_Get", "speed": 2},
            {"name": "Idle", "clip": "crane_01_Idle"}
        ],
        "transitions": [
            {"from": "Idle", "to": "Get",
             "conditions": [{"parameter": "Go", "mode": "trigger"},
                            {"parameter": "Load", "mode": "greater", "threshold": 0.25}]},
            {"from": "Get", "to": "Idle", "exitTime": 1, "duration": 0.2},
            {"from": "*", "to": "Idle",
             "conditions": [{"parameter": "Level", "mode": "equals", "threshold": 0}],
             "toSelf": true}
        ]
    })");
}

} // namespace

TEST(AnimController, ParsesParametersStatesAndTransitions) {
    Controller c;
    std::string error;
    ASSERT_TRUE(ParseController(Crane(), c, error)) << error;
    EXPECT_EQ(c.name, "Crane");
    ASSERT_EQ(c.parameters.size(), 4u);
    EXPECT_TRUE(c.parameters[0].defaultValue.b);
    EXPECT_FLOAT_EQ(c.parameters[1].defaultValue.f, 0.5f);
    EXPECT_EQ(c.parameters[2].defaultValue.i, 2);
    EXPECT_EQ(c.parameters[3].type, ParameterType::Trigger);
    // Both sides are indexes into states; Idle is the second entry, so this is 1.
    EXPECT_EQ(c.defaultState, c.FindState("Idle"));
    EXPECT_FLOAT_EQ(c.states[0].speed, 2.0f);
    // Idle gives no speed and gets 1.
    EXPECT_FLOAT_EQ(c.states[1].speed, 1.0f);
    EXPECT_EQ(c.states[1].clipName, "crane_01_Idle");

    ASSERT_EQ(c.transitions.size(), 3u);
    // Each state lists the indexes of the transitions leaving it. Idle is states[1] and owns
    // transition 0, while Get is states[0] and owns transition 1.
    EXPECT_EQ(c.states[1].transitions, std::vector<int>{0});
    EXPECT_EQ(c.states[0].transitions, std::vector<int>{1});
    // An any-state transition has its own list and appears under no single state.
    EXPECT_EQ(c.anyStateTransitions, std::vector<int>{2});
    const Transition& go = c.transitions[0];
    ASSERT_EQ(go.conditions.size(), 2u);
    EXPECT_EQ(go.conditions[1].mode, ConditionMode::Greater);
    EXPECT_FLOAT_EQ(go.conditions[1].threshold, 0.25f);
    // A flag of its own is needed because an exit time of zero is valid and could not stand for
    // "none".
    EXPECT_FALSE(go.hasExitTime);
    EXPECT_TRUE(c.transitions[1].hasExitTime);
    EXPECT_FLOAT_EQ(c.transitions[1].duration, 0.2f);
    // There is no source state to index, so a reserved value takes its place.
    EXPECT_EQ(c.transitions[2].from, Transition::ANY_STATE);
    EXPECT_TRUE(c.transitions[2].toSelf);
}

TEST(AnimController, TheDefaultStateIsTheFirstUnlessNamed) {
    json j = Crane();
    j.erase("defaultState");
    Controller c;
    std::string error;
    ASSERT_TRUE(ParseController(j, c, error)) << error;
    // Get comes first in the file, so the fallback differs from the Idle that was named.
    EXPECT_EQ(c.defaultState, 0);
}

TEST(AnimController, RejectsMalformedContentNamingTheField) {
    struct Case {
        const char* patch; // merged into a valid controller
        const char* error;
    };
    // Most patches that replace the states also empty the transitions, because the original ones
    // refer to Get, which the new list lacks; the message could otherwise be about that. Patches
    // of the parameters leave the transitions alone, so a bad parameter has to be reported before
    // the conditions that use the old names.
    const Case cases[] = {
        {R"({"states": null})", R"("states" is missing)"},
        {R"({"states": []})", R"("states" must hold at least one state)"},
        {R"({"states": [{"name": "Idle", "clip": "a"}, {"name": "Idle", "clip": "b"}], "transitions": []})",
         R"(states[1]: a second state named "Idle")"},
        {R"({"states": [{"name": "Idle"}], "transitions": []})", R"(states[0]: "clip" is missing)"},
        {R"({"states": [{"name": "Idle", "clip": "a", "speed": -1}], "transitions": []})",
         R"(states[0]: "speed" must be zero or more)"},
        {R"({"defaultState": "Nope"})", R"("defaultState": no state named "Nope")"},
        {R"({"parameters": [{"name": "Go", "type": "trigger", "default": true}]})",
         R"(parameters[0]: a trigger starts unset and has no "default")"},
        {R"({"parameters": [{"name": "Go", "type": "vector"}]})",
         R"(parameters[0]: "type" must be "bool", "float", "int" or "trigger")"},
        {R"({"parameters": [{"name": "Load", "type": "float", "default": "half"}]})",
         R"(parameters[0]: "default" must be a number)"},
        {R"({"transitions": [{"from": "Idle", "to": "Nope", "exitTime": 1}]})",
         R"(transitions[0]: no state named "Nope")"},
        {R"({"transitions": [{"from": "Idle", "to": "Get"}]})",
         R"(transitions[0]: a transition needs "conditions" or an "exitTime")"},
        {R"({"transitions": [{"from": "Idle", "to": "Get", "exitTime": -0.5}]})",
         R"(transitions[0]: "exitTime" must not be negative)"},
        {R"({"transitions": [{"from": "Idle", "to": "Get",)"
         R"("conditions": [{"parameter": "Run", "mode": "true"}]}]})",
         R"(transitions[0].conditions[0]: no parameter named "Run")"},
        {R"({"transitions": [{"from": "Idle", "to": "Get",
                              "conditions": [{"parameter": "Work", "mode": "greater", "threshold": 1}]}]})",
         R"(transitions[0].conditions[0]: "greater" does not apply to bool parameter "Work")"},
        {R"({"transitions": [{"from": "Idle", "to": "Get",)"
         R"("conditions": [{"parameter": "Load", "mode": "less"}]}]})",
         R"(transitions[0].conditions[0]: "threshold" is missing)"},
        {R"({"transitions": [{"from": "Idle", "to": "Get",)"
         R"("conditions": [{"parameter": "Go", "mode": "set"}]}]})",
         R"(transitions[0].conditions[0]: "mode" must be "true", "false", "greater", "less", "equals", )"
         R"("notEqual" or "trigger")"},
    };
    for (const Case& c : cases) {
        json j = Crane();
        // Members the patch does not mention stay valid, while a patched array replaces the old
        // one entirely, so index 0 in a message is the patch's first entry.
        j.merge_patch(json::parse(c.patch));
        Controller out;
        // Set beforehand to show that a refused controller leaves the output as it was, even when
        // the fault lies in the transitions, after name and states have been given.
        out.name = "untouched";
        std::string error;
        EXPECT_FALSE(ParseController(j, out, error)) << c.patch;
        // The whole text is compared, so changing the wording or the path to the field means
        // changing the table too.
        EXPECT_EQ(error, c.error) << c.patch;
        EXPECT_EQ(out.name, "untouched") << c.patch;
    }
}
