/*
 * Plays a controller's states on an object: each step moves the state time on, fires the clip
 * events passed, takes transitions and then poses the object. Step calls Advance, which splits the
 * frame at exit times and at events whose receivers start another state, so that leftover time
 * goes to the new state. State changes go through Enter, which raises startCount; the event code
 * compares that count to notice a change made by a receiver. Receivers can also disable or destroy
 * the player, which ends the step without posing.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationStepper.h"
#include "engine/anim/EventDelivery.h"
#include "engine/anim/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace qs {
namespace {

// State starts one step may make (transitions, and receivers calling Play); a controller that goes round
// in circles without time passing would otherwise never end the step.
constexpr int MAX_STARTS_PER_STEP = 16;

// Index of the first event strictly later than `t`; events must be sorted by time. For times 0,
// 0.5, 0.5 and 1, a `t` of 0.5 gives 3 here and 1 in FirstFrom.
size_t FirstAfter(const std::vector<AnimationEvent>& events, double t) {
    return static_cast<size_t>(
        std::upper_bound(events.begin(), events.end(), t,
                         [](double v, const AnimationEvent& e) { return v < e.time; }) -
        events.begin());
}

// Index of the first event at or after `t`, for ranges that include their start.
size_t FirstFrom(const std::vector<AnimationEvent>& events, double t) {
    return static_cast<size_t>(
        std::lower_bound(events.begin(), events.end(), t,
                         [](const AnimationEvent& e, double v) { return e.time < v; }) -
        events.begin());
}

} // namespace

AnimationPlayer::ControllerResolver AnimationPlayer::ResolveController = &AnimationLibrary::LoadController;
AnimationPlayer::ClipResolver AnimationPlayer::ResolveClip = &AnimationLibrary::LoadClip;

AnimationPlayer::~AnimationPlayer() {
    // OnDestroy does this too; here it covers a player deleted without that call, so the stepper
    // keeps no dangling pointer.
    AnimationStepper::Instance().Remove(this);
}

bool AnimationPlayer::LoadFields(const nlohmann::json& fields, std::string& error) {
    using namespace anim_json;
    if (!ReadString(fields, "controller", controllerName, Need::Optional, "", error)) return false;
    if (!ReadNumber(fields, "speed", speed, Need::Optional, "", error)) return false;
    auto it = fields.find("override");
    if (it == fields.end()) return true;
    if (!it->is_object()) return Fail("", "\"override\" must be an object of clip names", error);
    // A later load that has the field replaces the earlier names rather than adding to them.
    overrideNames.clear();
    for (const auto& [original, replacement] : it->items()) {
        if (!replacement.is_string())
            return Fail("", "\"override\": \"" + original + "\" must name a clip", error);
        overrideNames.emplace_back(original, replacement.get<std::string>());
    }
    return true;
}

void AnimationPlayer::Awake() {
    AnimationStepper::Instance().Add(this);
    // A controller set by the game before Awake wins over the one named in content.
    if (!controllerName.empty() && !ctrl) {
        std::shared_ptr<Controller> c = ResolveController ? ResolveController(controllerName) : nullptr;
        if (c)
            SetController(std::move(c));
        else
            log::Error("{}: animation controller '{}' could not be loaded", gameObject().name(),
                       controllerName);
    }
    if (!ctrl || overrideNames.empty()) return;
    OverrideController* o = MakeOverride();
    for (const auto& [original, replacement] : overrideNames) {
        std::shared_ptr<Clip> c = ResolveClip ? ResolveClip(replacement) : nullptr;
        if (c)
            o->SetClip(original, std::move(c));
        else
            log::Error("{}: clip '{}' to play for '{}' could not be loaded", gameObject().name(), replacement,
                       original);
    }
    // The default state was entered before the overrides were in place, so its clip has to be
    // looked up again.
    SyncClip();
}

void AnimationPlayer::OnDisable() {
    // Still enabled: the object left the hierarchy rather than the component being switched off. The
    // state starts over now, so a state played while the object is inactive (by the code that is about
    // to show it) still counts; parameters keep their values, as the game set them.
    if (IsDestroyed() || !enabled() || !ctrl) return;
    Enter(ctrl->defaultState, 0);
}

void AnimationPlayer::OnDestroy() {
    AnimationStepper::Instance().Remove(this);
}

void AnimationPlayer::SetController(std::shared_ptr<const Controller> controller) {
    ctrl = std::move(controller);
    // Overrides, bindings and parameter values all belong to the old controller; values are found
    // by parameter index and would be wrong for the new one.
    overrides.reset();
    bindings.Clear();
    values.clear();
    state = -1;
    clip.reset();
    if (!ctrl) return;
    values.reserve(ctrl->parameters.size());
    for (const Parameter& p : ctrl->parameters)
        values.push_back(p.defaultValue);
    // Comes after the values are filled, since transitions read them.
    Enter(ctrl->defaultState, 0);
}

OverrideController* AnimationPlayer::MakeOverride() {
    if (!ctrl) {
        log::Warn("{}: animation player has no controller to override", gameObject().name());
        return nullptr;
    }
    // One override serves until the next SetController, so repeated calls add to the same
    // replacements.
    if (!overrides) overrides = std::make_shared<OverrideController>(ctrl);
    return overrides.get();
}

// Gives the index into `values`, or -1 with a warning when there is no controller, no such name or
// another type. Setters then do nothing and getters return false or zero.
int AnimationPlayer::ParameterFor(std::string_view name, ParameterType type, bool readsTrigger) const {
    if (!ctrl) {
        log::Warn("{}: animation player has no controller with a parameter '{}'", gameObject().name(), name);
        return -1;
    }
    int index = ctrl->FindParameter(name);
    if (index < 0) {
        log::Warn("{}: animation controller '{}' has no parameter '{}'", gameObject().name(), ctrl->name,
                  name);
        return -1;
    }
    ParameterType actual = ctrl->parameters[static_cast<size_t>(index)].type;
    // `readsTrigger` lets GetBool look at a trigger, while SetBool refuses one.
    if (actual != type && !(readsTrigger && actual == ParameterType::Trigger)) {
        log::Warn("{}: parameter '{}' of animation controller '{}' is {}, not {}", gameObject().name(), name,
                  ctrl->name, ParameterTypeName(actual), ParameterTypeName(type));
        return -1;
    }
    return index;
}

void AnimationPlayer::SetBool(std::string_view name, bool value) {
    if (int i = ParameterFor(name, ParameterType::Bool, false); i >= 0)
        values[static_cast<size_t>(i)].b = value;
}

void AnimationPlayer::SetFloat(std::string_view name, float value) {
    if (int i = ParameterFor(name, ParameterType::Float, false); i >= 0)
        values[static_cast<size_t>(i)].f = value;
}

void AnimationPlayer::SetInteger(std::string_view name, int value) {
    if (int i = ParameterFor(name, ParameterType::Int, false); i >= 0)
        values[static_cast<size_t>(i)].i = value;
}

// A trigger is kept as a bool and stays set until a transition consumes it or ResetTrigger clears
// it.
void AnimationPlayer::SetTrigger(std::string_view name) {
    if (int i = ParameterFor(name, ParameterType::Trigger, false); i >= 0)
        values[static_cast<size_t>(i)].b = true;
}

void AnimationPlayer::ResetTrigger(std::string_view name) {
    if (int i = ParameterFor(name, ParameterType::Trigger, false); i >= 0)
        values[static_cast<size_t>(i)].b = false;
}

bool AnimationPlayer::GetBool(std::string_view name) const {
    int i = ParameterFor(name, ParameterType::Bool, true);
    return i >= 0 && values[static_cast<size_t>(i)].b;
}

float AnimationPlayer::GetFloat(std::string_view name) const {
    int i = ParameterFor(name, ParameterType::Float, false);
    return i >= 0 ? values[static_cast<size_t>(i)].f : 0.0f;
}

int AnimationPlayer::GetInteger(std::string_view name) const {
    int i = ParameterFor(name, ParameterType::Int, false);
    return i >= 0 ? values[static_cast<size_t>(i)].i : 0;
}

// Only switches the state; its events and pose come with a later Step. Playing the current state
// starts it over.
void AnimationPlayer::Play(std::string_view stateName, float normalizedTime) {
    if (!ctrl) {
        log::Warn("{}: animation player has no controller to play '{}'", gameObject().name(), stateName);
        return;
    }
    int s = ctrl->FindState(stateName);
    if (s < 0) {
        log::Warn("{}: animation controller '{}' has no state '{}'", gameObject().name(), ctrl->name,
                  stateName);
        return;
    }
    // Negative values and NaN both fail the test and become 0.
    Enter(s, normalizedTime > 0 ? normalizedTime : 0.0f);
}

std::string_view AnimationPlayer::currentStateName() const {
    return state >= 0 ? std::string_view(ctrl->states[static_cast<size_t>(state)].name) : std::string_view();
}

// Keeps growing past 1: on a looping clip 2.5 is the middle of the third pass. A state without a
// playable clip counts as finished and gives 1.
float AnimationPlayer::normalizedTime() const {
    if (state < 0) return 0;
    double len = ClipLength();
    return len > 0 ? static_cast<float>(stateTime / len) : 1.0f;
}

// The single way into a state. The clip is synced first because the start time is a share of its
// length: 0.5 of a 2 s clip is 1 s.
void AnimationPlayer::Enter(int s, float normalized) {
    state = s;
    SyncClip();
    stateTime = static_cast<double>(normalized) * ClipLength();
    // Events exactly at the start time have not fired yet; Advance fires them once.
    pendingStart = true;
    // Counted even when the same state is entered again, which comparing `state` would miss.
    ++startCount;
}

double AnimationPlayer::ClipLength() const {
    return clip && clip->length > 0 ? clip->length : 0.0;
}

bool AnimationPlayer::Looping() const {
    return clip && clip->loop && clip->length > 0;
}

// Clip time to pose at. With a 2 s clip and a state time of 5, a looping clip gives 1 and any
// other stays at its end, 2.
float AnimationPlayer::LocalTime() const {
    double len = ClipLength();
    if (len <= 0) return 0;
    return static_cast<float>(Looping() ? std::fmod(stateTime, len) : std::min(stateTime, len));
}

void AnimationPlayer::Step(float dt) {
    if (!ctrl || state < 0 || !isActiveAndEnabled()) return;
    double scaled = static_cast<double>(dt) * speed;
    // With no time to add, or a speed of zero or less, the object is still posed at its present
    // time.
    if (scaled > 0 && !Advance(scaled)) return;
    // A receiver may have taken the controller away during Advance.
    if (!ctrl || state < 0) return;
    SyncClip();
    // Posing may run code (activation calls) that switches this player to another clip; Apply holds the
    // clip it poses from then on.
    bindings.Apply(clip, LocalTime(), gameObject());
}

// An any-state transition into the state already playing is barred unless it has toSelf; otherwise
// it could restart that state for as long as its conditions hold.
bool AnimationPlayer::MayLeave(const Transition& t) const {
    return t.from != Transition::ANY_STATE || t.to != state || t.toSelf;
}

// The transition that can be taken now, without time passing. Any-state transitions come before
// the state's own, and within each list the first ready one wins.
const Transition* AnimationPlayer::ReadyTransition() const {
    const double len = ClipLength();
    // A state with no clip length counts as played once, so exit times up to 1 are met at once.
    const double normalized = len > 0 ? stateTime / len : 1.0;
    const bool looping = Looping();
    // The exit time is looked at before the conditions: it is cheaper, and most steps fall short of it.
    auto ready = [&](int index) {
        const Transition& t = ctrl->transitions[static_cast<size_t>(index)];
        if (!MayLeave(t)) return false;
        // A looping clip reaches an exit time below 1 once per pass: that is a crossing, not a state.
        if (t.hasExitTime && ((looping && t.exitTime < 1) || !(normalized >= t.exitTime))) return false;
        return ConditionsHold(t, *ctrl, values);
    };
    for (int i : ctrl->anyStateTransitions)
        if (ready(i)) return &ctrl->transitions[static_cast<size_t>(i)];
    for (int i : ctrl->states[static_cast<size_t>(state)].transitions)
        if (ready(i)) return &ctrl->transitions[static_cast<size_t>(i)];
    return nullptr;
}

// Finds the earliest exit time after the present state time and no later than `target`, and pulls
// `target` back to it. Returns null and leaves `target` alone when there is none.
const Transition* AnimationPlayer::NextExitCrossing(double& target) const {
    const double len = ClipLength();
    if (len <= 0) return nullptr;
    const double n0 = stateTime / len;
    const bool looping = Looping();
    const Transition* best = nullptr;
    auto consider = [&](int index) {
        const Transition& t = ctrl->transitions[static_cast<size_t>(index)];
        if (!t.hasExitTime || !MayLeave(t)) return;
        double e = t.exitTime;
        // The next pass over an exit time below 1: with e = 0.25 and n0 = 1.5 this gives 0.25 + 1
        // + 1 = 2.25. Standing exactly on it gives the following pass, so one crossing is not
        // taken twice.
        double n = looping && e < 1 ? e + std::floor(n0 - e) + 1 : e;
        double at = n * len;
        // The first candidate may lie right on `target`; later ones must be strictly earlier, so
        // on a tie the one listed first wins.
        if (at <= stateTime || at > target || (best != nullptr && at >= target)) return;
        if (!ConditionsHold(t, *ctrl, values)) return;
        best = &t;
        target = at;
    };
    for (int i : ctrl->anyStateTransitions)
        consider(i);
    for (int i : ctrl->states[static_cast<size_t>(state)].transitions)
        consider(i);
    return best;
}

bool AnimationPlayer::Take(const Transition& t, int& budget) {
    // Sixteen starts pass; the seventeenth is refused and the state stays as it is.
    if (--budget < 0) {
        if (!reportedBudget)
            log::Warn("{}: animation controller '{}' started more than {} states in one step; the rest waits",
                      gameObject().name(), ctrl->name, MAX_STARTS_PER_STEP);
        reportedBudget = true;
        return false;
    }
    // Done only once the transition is certain, so one refused for the budget keeps its trigger
    // for the next step.
    ConsumeTriggers(t, *ctrl, values);
    Enter(t.to, 0);
    return true;
}

// Spends `remaining` seconds of player time, going round once per state start or exit crossing.
// Returns false only when a receiver disabled or destroyed the player; running out of budget still
// returns true, so the object is posed.
bool AnimationPlayer::Advance(double remaining) {
    int budget = MAX_STARTS_PER_STEP;
    while (ctrl && state >= 0) {
        SyncClip();
        if (pendingStart) {
            // Cleared before the events fire, because a receiver that starts another state sets it
            // again.
            pendingStart = false;
            double offset = 0;
            // An empty range that includes its start: only events exactly at the start time fire.
            // The ranges below leave their start out, so these do not fire twice.
            Fired f = FireEvents(stateTime, stateTime, true, offset);
            if (f == Fired::Stopped) return false;
            if (f == Fired::Restarted) {
                if (--budget < 0) break;
                continue;
            }
        }
        const State& current = ctrl->states[static_cast<size_t>(state)];
        // No way out of the state and no events on its clip: the step only moves the clip time on.
        if (current.transitions.empty() && ctrl->anyStateTransitions.empty() &&
            (!clip || clip->EventCount() == 0)) {
            if (remaining > 0 && current.speed > 0) stateTime += remaining * current.speed;
            break;
        }
        // Checked before time moves, so a state whose way out is already open uses up none of the
        // step.
        if (const Transition* t = ReadyTransition()) {
            if (!Take(*t, budget)) break;
            continue;
        }
        if (!(remaining > 0)) break;
        const double rate = current.speed;
        // A state speed of zero or less holds the state time still; transitions were already
        // checked above.
        if (!(rate > 0)) break;
        double target = stateTime + remaining * rate;
        // Shortens `target` to the crossing, so that events beyond it do not fire in a state about
        // to be left.
        const Transition* crossing = NextExitCrossing(target);
        double offset = 0;
        const uint32_t starts = startCount;
        Fired f = FireEvents(stateTime, target, false, offset);
        if (f == Fired::Stopped) {
            // Stopped at an event: once enabled again the player goes on after it rather than repeat it.
            if (startCount == starts) stateTime += offset;
            return false;
        }
        if (f == Fired::Restarted) {
            // A receiver started a state at the event: the rest of the step goes on there.
            remaining -= offset / rate;
            if (--budget < 0) break;
            continue;
        }
        // State time is turned back into player time. At state time 0.9 and rate 2 with 0.1 s
        // left, an exit at 1.0 uses 0.05 s and leaves 0.05 s for the next state.
        remaining = crossing != nullptr ? remaining - (target - stateTime) / rate : 0;
        stateTime = target;
        if (crossing != nullptr && !Take(*crossing, budget)) break;
    }
    return true;
}

// Fires the events between state times s0 and s1. When a receiver cuts this short, `offset` is the
// state time from s0 to that event.
AnimationPlayer::Fired AnimationPlayer::FireEvents(double s0, double s1, bool fromStart, double& offset) {
    if (!clip || clip->EventCount() == 0) return Fired::All;
    // A receiver may switch this player to another clip and so release the last owner of this one.
    std::shared_ptr<Clip> held = clip;
    const double len = ClipLength();
    // Past the end both bounds are clamped to the length, which leaves an empty range, so the last
    // event is not repeated.
    if (!Looping()) return FireRange(*held, std::min(s0, len), std::min(s1, len), fromStart, -s0, offset);
    // Each pass over the clip: the tail of the current one, whole passes, then the head of the last.
    double pass = std::floor(s0 / len);
    const double lastPass = std::floor(s1 / len);
    double lo = std::clamp(s0 - pass * len, 0.0, len);
    bool inclusive = fromStart;
    // With a 2 s clip, going from 1.5 to 4.5 covers 1.5 to 2, then 0 to 2, then 0 to 0.5. Later
    // passes include their start, so an event at 0 fires on each turn.
    for (; pass <= lastPass; pass += 1) {
        double hi = pass == lastPass ? std::clamp(s1 - pass * len, 0.0, len) : len;
        // The base turns clip time into distance from s0: in pass 1 of that example, an event at
        // 0.25 lies 2 - 1.5 + 0.25 = 0.75 on.
        Fired f = FireRange(*held, lo, hi, inclusive, pass * len - s0, offset);
        if (f != Fired::All) return f;
        lo = 0;
        inclusive = true;
    }
    return Fired::All;
}

AnimationPlayer::Fired AnimationPlayer::FireRange(const Clip& c, double lo, double hi, bool inclusive,
                                                  double base, double& offset) {
    const auto& events = c.Events();
    size_t i = inclusive ? FirstFrom(events, lo) : FirstAfter(events, lo);
    // The end is found again after every event: receivers may add events to the clip.
    while (i < FirstAfter(events, hi)) {
        const uint32_t starts = startCount;
        // Copied before delivery, since a receiver that adds events may move the list's storage.
        const float time = events[i].time;
        DeliverAnimationEvent(*this, c, i);
        offset = base + time;
        // Tested before the restart, because a player that is off must not go on even if a state
        // was started too.
        if (IsDestroyed() || !isActiveAndEnabled()) return Fired::Stopped;
        if (startCount != starts) return Fired::Restarted;
        ++i;
    }
    return Fired::All;
}

} // namespace qs
