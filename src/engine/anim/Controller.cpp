/*
 * Turns a JSON description of an animation controller into a Controller, and tests its transitions
 * against a set of parameter values. Parsing goes through parameters, states, the default state
 * and then transitions, because later sections name items of earlier ones and are stored as
 * indices into them. The first failure ends the parse, with its message passed up through the
 * error string. States hold clip names until ResolveClips fills in the pointers. ConditionsHold
 * changes no values, so resetting the triggers of a transition is a separate step,
 * ConsumeTriggers.
 */
#include "engine/anim/Controller.h"

#include "engine/anim/JsonFields.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace qs {

using namespace anim_json;

const char* ParameterTypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Float:
        return "float";
    case ParameterType::Int:
        return "int";
    case ParameterType::Trigger:
        return "trigger";
    }
    // Reached when the value is outside the enum; the switch has no default case.
    return "bool";
}

// A linear search that returns the first match, or -1. ParseController relies on getting the first
// match to detect duplicate names.
int Controller::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int Controller::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// With a null resolver every clip is set to null, so the result is false as soon as there is one
// state. Calling it again replaces the earlier clips.
bool Controller::ResolveClips(ClipResolver resolve) {
    bool all = true;
    for (State& s : states) {
        s.clip = resolve != nullptr ? resolve(s.clipName) : nullptr;
        // The lookup sits on its own line above, so a missing clip does not stop the remaining
        // states from being resolved.
        all = all && s.clip != nullptr;
    }
    return all;
}

// All conditions must hold, and the first that fails ends the test. A transition without
// conditions passes, so one that has just an exit time depends on the caller to check that time.
bool ConditionsHold(const Transition& t, const Controller& controller,
                    const std::vector<ParameterValue>& values) {
    for (const Condition& c : t.conditions) {
        // The index is not checked here: `values` must have one entry per controller parameter, in
        // the same order.
        const ParameterValue& v = values[static_cast<size_t>(c.parameter)];
        bool isInt = controller.parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Int;
        // Greater and Less serve both number types, so an int is compared as a float: value 3
        // against threshold 2.5 gives 3.0 > 2.5, which holds. Both tests are strict, so a value
        // equal to the threshold fails either one.
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::True:
        case ConditionMode::Trigger:
            holds = v.b;
            break;
        case ConditionMode::False:
            holds = !v.b;
            break;
        case ConditionMode::Greater:
            holds = number > c.threshold;
            break;
        case ConditionMode::Less:
            holds = number < c.threshold;
            break;
        case ConditionMode::Equals:
            // Equality is for int parameters, whose threshold was read as a whole number and
            // stored as a float; the cast turns it back into an int.
            holds = v.i == static_cast<int>(c.threshold);
            break;
        case ConditionMode::NotEqual:
            holds = v.i != static_cast<int>(c.threshold);
            break;
        }
        if (!holds) return false;
    }
    return true;
}

// Goes by the type of the parameter rather than the mode of the condition, and leaves bools and
// numbers as they are. Conditions of other transitions on the same trigger stop holding once this
// has run on the same values.
void ConsumeTriggers(const Transition& t, const Controller& c, std::vector<ParameterValue>& values) {
    for (const Condition& cond : t.conditions)
        if (c.parameters[static_cast<size_t>(cond.parameter)].type == ParameterType::Trigger)
            values[static_cast<size_t>(cond.parameter)].b = false;
}

namespace {

// The type decides which member of the default value is read and which JSON kind "default" must
// have. Without a "default" the value keeps its initial false or 0.
bool ParseParameter(const nlohmann::json& j, const std::string& where, Parameter& p, std::string& error) {
    if (!j.is_object()) return Fail(where, "a parameter must be an object", error);
    if (!ReadString(j, "name", p.name, Need::Required, where, error)) return false;
    if (p.name.empty()) return Fail(where, "\"name\" must not be empty", error);
    std::string type;
    if (!ReadString(j, "type", type, Need::Required, where, error)) return false;
    if (type == "bool") {
        p.type = ParameterType::Bool;
        return ReadBool(j, "default", p.defaultValue.b, Need::Optional, where, error);
    }
    if (type == "float") {
        p.type = ParameterType::Float;
        return ReadNumber(j, "default", p.defaultValue.f, Need::Optional, where, error);
    }
    if (type == "int") {
        p.type = ParameterType::Int;
        return ReadInt(j, "default", p.defaultValue.i, Need::Optional, where, error);
    }
    if (type == "trigger") {
        p.type = ParameterType::Trigger;
        // Rejected rather than ignored, so that content cannot appear to start with a trigger set.
        if (j.contains("default")) return Fail(where, "a trigger starts unset and has no \"default\"", error);
        return true;
    }
    return Fail(where, "\"type\" must be \"bool\", \"float\", \"int\" or \"trigger\"", error);
}

struct ModeName {
    const char* name;
    ConditionMode mode;
};
// The mode names accepted in content. The error text in ParseCondition lists the same names, so a
// new mode has to be added in both places as well as in ModeFits.
constexpr ModeName MODES[] = {{"true", ConditionMode::True},       {"false", ConditionMode::False},
                              {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                              {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
                              {"trigger", ConditionMode::Trigger}};

// Keeps a condition from testing a member that its parameter type does not use. Floats get no
// equality test, just Greater and Less.
bool ModeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
    case ConditionMode::True:
    case ConditionMode::False:
        return type == ParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
        return type == ParameterType::Float || type == ParameterType::Int;
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
        return type == ParameterType::Int;
    case ConditionMode::Trigger:
        return type == ParameterType::Trigger;
    }
    return false;
}

// Looks the parameter up by name in `c`, so the parameters must be parsed before any condition.
// The mode is then checked against the type of that parameter.
bool ParseCondition(const nlohmann::json& j, const Controller& c, const std::string& where, Condition& cond,
                    std::string& error) {
    if (!j.is_object()) return Fail(where, "a condition must be an object", error);
    std::string param, mode;
    if (!ReadString(j, "parameter", param, Need::Required, where, error)) return false;
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) return Fail(where, "no parameter named \"" + param + "\"", error);
    if (!ReadString(j, "mode", mode, Need::Required, where, error)) return false;
    const ModeName* found = nullptr;
    for (const ModeName& m : MODES)
        if (mode == m.name) found = &m;
    if (found == nullptr)
        return Fail(
            where,
            "\"mode\" must be \"true\", \"false\", \"greater\", \"less\", \"equals\", \"notEqual\" or "
            "\"trigger\"",
            error);
    cond.mode = found->mode;
    ParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    if (!ModeFits(cond.mode, type))
        return Fail(where,
                    "\"" + mode + "\" does not apply to " + ParameterTypeName(type) + " parameter \"" +
                        param + "\"",
                    error);
    bool compares = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less ||
                    cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
    // The other modes test a flag alone, so a "threshold" given with them is not read.
    if (!compares) return true;
    if (cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual) {
        // Reading through an int makes a fractional threshold such as 2.5 an error for equality,
        // while Greater and Less accept it below.
        int whole = 0;
        if (!ReadInt(j, "threshold", whole, Need::Required, where, error)) return false;
        cond.threshold = static_cast<float>(whole);
        return true;
    }
    return ReadNumber(j, "threshold", cond.threshold, Need::Required, where, error);
}

// Needs the parameters and states of `c` to be complete, since both ends and the conditions are
// resolved to indices here.
bool ParseTransition(const nlohmann::json& j, const Controller& c, const std::string& where, Transition& t,
                     std::string& error) {
    if (!j.is_object()) return Fail(where, "a transition must be an object", error);
    std::string from, to;
    if (!ReadString(j, "from", from, Need::Required, where, error)) return false;
    // The wildcard cannot clash with a real state, because ParseState refuses "*" as a name. It is
    // accepted for "from" but not for "to".
    if (from == "*") {
        t.from = Transition::ANY_STATE;
    } else if ((t.from = c.FindState(from)) < 0) {
        return Fail(where, "no state named \"" + from + "\"", error);
    }
    if (!ReadString(j, "to", to, Need::Required, where, error)) return false;
    if ((t.to = c.FindState(to)) < 0) return Fail(where, "no state named \"" + to + "\"", error);
    const nlohmann::json* conditions = nullptr;
    if (!ReadArray(j, "conditions", conditions, Need::Optional, where, error)) return false;
    if (conditions != nullptr) {
        t.conditions.resize(conditions->size());
        for (size_t i = 0; i < conditions->size(); ++i)
            if (!ParseCondition((*conditions)[i], c, At(where, "conditions", i), t.conditions[i], error))
                return false;
    }
    // The presence of the field is what turns the exit time on; without it `exitTime` keeps its
    // default but `hasExitTime` stays false.
    t.hasExitTime = j.contains("exitTime");
    if (!ReadNumber(j, "exitTime", t.exitTime, Need::Optional, where, error)) return false;
    // Written as a negated comparison so that NaN is refused too. There is no upper limit, so 1.5
    // is accepted.
    if (t.hasExitTime && !(t.exitTime >= 0)) return Fail(where, "\"exitTime\" must not be negative", error);
    // With neither of the two, nothing would hold the transition back, as an empty condition list
    // passes ConditionsHold.
    if (!t.hasExitTime && t.conditions.empty())
        return Fail(where, "a transition needs \"conditions\" or an \"exitTime\"", error);
    if (!ReadNumber(j, "duration", t.duration, Need::Optional, where, error)) return false;
    if (!(t.duration >= 0)) return Fail(where, "\"duration\" must not be negative", error);
    return ReadBool(j, "toSelf", t.toSelf, Need::Optional, where, error);
}

bool ParseState(const nlohmann::json& j, const std::string& where, State& s, std::string& error) {
    if (!j.is_object()) return Fail(where, "a state must be an object", error);
    if (!ReadString(j, "name", s.name, Need::Required, where, error)) return false;
    // "*" stands for any state in the "from" of a transition, so a state of that name could not be
    // addressed there.
    if (s.name.empty() || s.name == "*")
        return Fail(where, "\"name\" must be a name other than \"*\"", error);
    if (!ReadString(j, "clip", s.clipName, Need::Required, where, error)) return false;
    if (s.clipName.empty()) return Fail(where, "\"clip\" must not be empty", error);
    if (!ReadNumber(j, "speed", s.speed, Need::Optional, where, error)) return false;
    // Zero is allowed. NaN would slip past the `< 0` test, hence the separate check for finite
    // values.
    if (!std::isfinite(s.speed) || s.speed < 0) return Fail(where, "\"speed\" must be zero or more", error);
    return true;
}

} // namespace

// Fills a local controller and moves it into `out` at the very end, so each early return leaves
// the caller's controller untouched.
bool ParseController(const nlohmann::json& json, Controller& out, std::string& error) {
    if (!json.is_object()) return Fail("", "a controller must be a JSON object", error);
    Controller c;
    if (!ReadString(json, "name", c.name, Need::Required, "", error)) return false;
    if (c.name.empty()) return Fail("", "\"name\" must not be empty", error);

    const nlohmann::json* list = nullptr;
    if (!ReadArray(json, "parameters", list, Need::Optional, "", error)) return false;
    if (list != nullptr) {
        c.parameters.resize(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            std::string where = At("", "parameters", i);
            if (!ParseParameter((*list)[i], where, c.parameters[i], error)) return false;
            // The search returns the first match, so a repeated name gives a lower index: if
            // entries 0 and 2 are both "speed", the check at 2 finds 0 and fails. Entries not
            // parsed yet have empty names and cannot match, as an empty name was refused above.
            if (c.FindParameter(c.parameters[i].name) != static_cast<int>(i))
                return Fail(where, "a second parameter named \"" + c.parameters[i].name + "\"", error);
        }
    }

    if (!ReadArray(json, "states", list, Need::Required, "", error)) return false;
    if (list->empty()) return Fail("", "\"states\" must hold at least one state", error);
    c.states.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        std::string where = At("", "states", i);
        if (!ParseState((*list)[i], where, c.states[i], error)) return false;
        if (c.FindState(c.states[i].name) != static_cast<int>(i))
            return Fail(where, "a second state named \"" + c.states[i].name + "\"", error);
    }
    // Starting from the first state's name makes an absent "defaultState" select index 0 through
    // the same lookup as a given one.
    std::string defaultState = c.states.front().name;
    if (!ReadString(json, "defaultState", defaultState, Need::Optional, "", error)) return false;
    if ((c.defaultState = c.FindState(defaultState)) < 0)
        return Fail("", "\"defaultState\": no state named \"" + defaultState + "\"", error);

    // ReadArray sets `list` to null when the field is absent, so the states array from the
    // previous read does not carry over.
    if (!ReadArray(json, "transitions", list, Need::Optional, "", error)) return false;
    if (list != nullptr) {
        c.transitions.resize(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            Transition& t = c.transitions[i];
            if (!ParseTransition((*list)[i], c, At("", "transitions", i), t, error)) return false;
            // Files the index under the source state, or in the shared list for "*". Going through
            // the array in order makes file order the priority order: for transitions idle, "*",
            // idle, the idle state gets {0, 2} and the any-state list gets {1}.
            auto& from = t.from == Transition::ANY_STATE ? c.anyStateTransitions
                                                         : c.states[static_cast<size_t>(t.from)].transitions;
            from.push_back(static_cast<int>(i));
        }
    }
    out = std::move(c);
    return true;
}

} // namespace qs
