/*
 * Turns the JSON form of a clip into a Clip and keeps a clip's event list in time order. ParseClip
 * reads the name, length and loop flag first, then hands each curve to ParseCurve, which calls
 * ParseKey for its keys, and each event to ParseEvent. The length has to be known before the rest,
 * because key and event times are checked against it. Failures travel up as false, with the
 * message written to `error` by the helper that found the problem. Events from JSON and events
 * added at run time both enter through AddEvent, so one piece of code decides their order.
 */
#include "engine/anim/Clip.h"

#include "engine/anim/JsonFields.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace qs {

using namespace anim_json;

void Clip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    AddEvent(std::move(e));
}

// The end is floored at 0 because `length` is a public field that may hold a negative value. The
// range test is written as a negation so that a NaN time, which fails every comparison, is caught
// too and moves to 0. With a length of 2, an event at 2.5 moves to 2 and one at -1 moves to 0.
void Clip::AddEvent(AnimationEvent event) {
    float end = std::max(length, 0.0f);
    if (!(event.time >= 0 && event.time <= end)) {
        float moved = event.time > end ? end : 0.0f;
        log::Warn("clip '{}': event '{}' at {}s is outside the clip; it fires at {}s", name,
                  event.functionName, event.time, moved);
        event.time = moved;
    }
    // upper_bound finds the first event later than the new one, which puts it behind its equals:
    // with events at 0.5, 1 and 1.5, a new one at 1 goes in at index 2.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    // The insertion can reallocate the list, so references and iterators taken from Events()
    // before this call must not be used after it.
    events.insert(at, std::move(event));
    ++revision;
}

bool Clip::HasEvent(std::string_view functionName) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const AnimationEvent& e) { return e.functionName == functionName; });
}

namespace {

bool ParseProperty(const std::string& text, CurveProperty& out) {
    if (text == "position")
        out = CurveProperty::Position;
    else if (text == "rotation")
        out = CurveProperty::Rotation;
    else if (text == "scale")
        out = CurveProperty::Scale;
    else if (text == "active")
        out = CurveProperty::Active;
    else
        return false;
    return true;
}

bool ParseInterpolation(const std::string& text, Interpolation& out) {
    if (text == "linear")
        out = Interpolation::Linear;
    else if (text == "smooth")
        out = Interpolation::Smooth;
    else if (text == "step")
        out = Interpolation::Step;
    else
        return false;
    return true;
}

// Needs the curve's property already set, since that decides the form of "value", and `curve.keys`
// holding the keys accepted so far, since the last of them is the lower bound for this time. Equal
// times are refused, so two neighbouring keys always lie a positive time apart.
bool ParseKey(const nlohmann::json& j, const Curve& curve, float length, const std::string& where,
              CurveKey& key, std::string& error) {
    if (!j.is_object()) return Fail(where, "a key must be an object", error);
    if (!ReadNumber(j, "time", key.time, Need::Required, where, error)) return false;
    if (key.time < 0 || key.time > length) return Fail(where, "\"time\" must lie within the clip", error);
    if (!curve.keys.empty() && key.time <= curve.keys.back().time)
        return Fail(where, "keys must be in increasing time order", error);
    auto value = j.find("value");
    if (curve.property == CurveProperty::Active) {
        if (value == j.end() || !value->is_boolean())
            return Fail(where, "\"value\" of an \"active\" key must be true or false", error);
        // An on/off value is kept in the first component as 1 or 0; the other two stay 0.
        key.value = {value->get<bool>() ? 1.0f : 0.0f, 0, 0};
        return true;
    }
    // The size test must come before the element tests, as indexing a const JSON array past its
    // end is undefined.
    if (value == j.end() || !value->is_array() || value->size() != 3 || !(*value)[0].is_number() ||
        !(*value)[1].is_number() || !(*value)[2].is_number())
        return Fail(where, "\"value\" must be an array of three numbers", error);
    key.value = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
    return true;
}

bool ParseCurve(const nlohmann::json& j, float length, const std::string& where, Curve& curve,
                std::string& error) {
    if (!j.is_object()) return Fail(where, "a curve must be an object", error);
    if (!ReadString(j, "path", curve.path, Need::Optional, where, error)) return false;
    std::string text;
    if (!ReadString(j, "property", text, Need::Required, where, error)) return false;
    if (!ParseProperty(text, curve.property))
        return Fail(where, "\"property\" must be \"position\", \"rotation\", \"scale\" or \"active\"", error);
    // The default depends on the property, so it is set after the property is parsed and before
    // the optional field can replace it.
    curve.interpolation =
        curve.property == CurveProperty::Active ? Interpolation::Step : Interpolation::Linear;
    // `text` still holds the property name here; left in place, it could be taken for the
    // interpolation of a curve that gives none.
    text.clear();
    if (!ReadString(j, "interpolation", text, Need::Optional, where, error)) return false;
    if (!text.empty() && !ParseInterpolation(text, curve.interpolation))
        return Fail(where, "\"interpolation\" must be \"linear\", \"smooth\" or \"step\"", error);
    if (curve.property == CurveProperty::Active && curve.interpolation != Interpolation::Step)
        return Fail(where, "an \"active\" curve has step keys only", error);
    const nlohmann::json* keys = nullptr;
    if (!ReadArray(j, "keys", keys, Need::Required, where, error)) return false;
    if (keys->empty()) return Fail(where, "\"keys\" must hold at least one key", error);
    curve.keys.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        CurveKey key;
        if (!ParseKey((*keys)[i], curve, length, At(where, "keys", i), key, error)) return false;
        curve.keys.push_back(key);
    }
    // Comes last, when the property, the interpolation and the whole key list are in place.
    curve.Prepare();
    return true;
}

// Stricter than AddEvent: a time outside the clip fails the load instead of being moved. Both ends
// count as inside, so a clip of length 0 can still have events at 0.
bool ParseEvent(const nlohmann::json& j, float length, const std::string& where, AnimationEvent& e,
                std::string& error) {
    if (!j.is_object()) return Fail(where, "an event must be an object", error);
    if (!ReadNumber(j, "time", e.time, Need::Required, where, error)) return false;
    if (e.time < 0 || e.time > length) return Fail(where, "\"time\" must lie within the clip", error);
    if (!ReadString(j, "function", e.functionName, Need::Required, where, error)) return false;
    if (e.functionName.empty()) return Fail(where, "\"function\" must not be empty", error);
    return ReadNumber(j, "float", e.floatParameter, Need::Optional, where, error) &&
           ReadInt(j, "int", e.intParameter, Need::Optional, where, error) &&
           ReadString(j, "string", e.stringParameter, Need::Optional, where, error);
}

} // namespace

bool ParseClip(const nlohmann::json& json, Clip& out, std::string& error) {
    if (!json.is_object()) return Fail("", "a clip must be a JSON object", error);
    // Everything is built in a local clip and moved to `out` only after the last check, so an
    // early return can't leave `out` half filled.
    Clip clip;
    if (!ReadString(json, "name", clip.name, Need::Required, "", error)) return false;
    if (clip.name.empty()) return Fail("", "\"name\" must not be empty", error);
    if (!ReadNumber(json, "length", clip.length, Need::Required, "", error)) return false;
    if (!std::isfinite(clip.length) || clip.length < 0)
        return Fail("", "\"length\" must be zero or more seconds", error);
    if (!ReadBool(json, "loop", clip.loop, Need::Optional, "", error)) return false;

    const nlohmann::json* curves = nullptr;
    if (!ReadArray(json, "curves", curves, Need::Optional, "", error)) return false;
    if (curves != nullptr) {
        clip.curves.resize(curves->size());
        for (size_t i = 0; i < curves->size(); ++i)
            if (!ParseCurve((*curves)[i], clip.length, At("", "curves", i), clip.curves[i], error))
                return false;
    }
    const nlohmann::json* events = nullptr;
    if (!ReadArray(json, "events", events, Need::Optional, "", error)) return false;
    if (events != nullptr) {
        for (size_t i = 0; i < events->size(); ++i) {
            AnimationEvent e;
            if (!ParseEvent((*events)[i], clip.length, At("", "events", i), e, error)) return false;
            // The JSON may list events in any order: times 1, 0.5, 1 end up as 0.5, then the first
            // 1, then the second.
            clip.AddEvent(std::move(e));
        }
    }
    out = std::move(clip);
    return true;
}

} // namespace qs
