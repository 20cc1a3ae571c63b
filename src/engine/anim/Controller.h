#pragma once
// An animation controller: named parameters with defaults, states that each play one clip at a speed,
// and transitions between states on conditions of the parameters or at an exit time of the source clip.
// A controller is a shared asset; each player keeps its own parameter values.

#include "engine/anim/Clip.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

enum class ParameterType { Bool, Float, Int, Trigger };

const char* ParameterTypeName(ParameterType type);

// The value of a parameter; a bool or trigger uses `b`, a float `f`, an int `i`.
struct ParameterValue {
    bool b = false;
    float f = 0;
    int i = 0;
};

struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    ParameterValue defaultValue;
};

// True and False test bools; Greater and Less test floats and ints; Equals and NotEqual test ints;
// Trigger holds while the trigger is set.
enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual, Trigger };

struct Condition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct Transition {
    static constexpr int ANY_STATE = -1;

    int from = ANY_STATE;
    int to = 0;
    // All must hold; the triggers among them are reset when the transition is taken.
    std::vector<Condition> conditions;
    // Normalised time of the source state (1 = the end of its clip) at which the transition may fire.
    bool hasExitTime = false;
    float exitTime = 1;
    // Seconds of cross-fade the content asks for; states switch at once (see docs/anim.md).
    float duration = 0;
    // Lets a transition from any state restart the state it leads to.
    bool toSelf = false;
};

struct State {
    std::string name;
    std::string clipName;
    float speed = 1;
    // The clip named by `clipName`, once resolved; null when it could not be found.
    std::shared_ptr<Clip> clip;
    // Indices into Controller::transitions of the transitions that leave this state, in priority order.
    std::vector<int> transitions;
};

struct Controller {
    using ClipResolver = std::shared_ptr<Clip> (*)(std::string_view name);

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    // Transitions from any state; they are looked at before those of the current state.
    std::vector<int> anyStateTransitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    // Looks up the clip of every state; returns whether all were found.
    bool ResolveClips(ClipResolver resolve);
};

bool ConditionsHold(const Transition& t, const Controller& c, const std::vector<ParameterValue>& values);
void ConsumeTriggers(const Transition& t, const Controller& c, std::vector<ParameterValue>& values);

// Reads a controller from JSON (the format is in docs/anim.md); clips are named, not resolved. On failure
// `out` is left as it was and `error` names the field at fault.
bool ParseController(const nlohmann::json& json, Controller& out, std::string& error);

} // namespace qs
