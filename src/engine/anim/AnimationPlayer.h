#pragma once
// The component that plays a controller on its object: it keeps the parameter values and the current
// state, advances the state's clip each frame (through AnimationStepper), fires the clip's events to the
// receivers on its own object, takes transitions, and poses the nodes the clip animates. When its object
// leaves the hierarchy (it or an ancestor is deactivated) the playback ends: activated again, the
// player starts its controller's default state from time 0, so a window plays its animation at every
// opening. Only disabling the component pauses it where it stands.

#include "engine/anim/ClipBindings.h"
#include "engine/anim/Controller.h"
#include "engine/anim/OverrideController.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

class AnimationPlayer final : public Component {
    QS_COMPONENT(AnimationPlayer)

public:
    using ControllerResolver = std::shared_ptr<Controller> (*)(std::string_view name);
    using ClipResolver = std::shared_ptr<Clip> (*)(std::string_view name);

    // How players find content by name; the game points these at its asset manager at start-up. They
    // read "AnimationController/<name>" and "AnimationClip/<name>" through AnimationLibrary by default.
    static ControllerResolver ResolveController;
    static ClipResolver ResolveClip;

    AnimationPlayer() = default;
    ~AnimationPlayer() override;

    // Multiplies the game time the player advances by; read at every step. 0 (or less) pauses.
    float speed = 1;

    // {"controller": "<name>", "override": {"<clip>": "<clip name>"}, "speed": 1}, all optional.
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // Plays `controller` from its default state with every parameter at its default; drops any override.
    void SetController(std::shared_ptr<const Controller> controller);
    const Controller* controller() const { return ctrl.get(); }
    // The override controller this player plays, or null when it plays its controller as it is.
    OverrideController* overrideController() const { return overrides.get(); }
    // The player's override controller, made over its controller on first use; null without a controller.
    OverrideController* MakeOverride();

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Starts a state at a normalised time (1 = the end of its clip); the events at that time fire at the
    // next step. Called by a receiver, the rest of that step's time goes on in the new state.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // "" without a controller.
    std::string_view currentStateName() const;
    // The current state's clip time over the clip's length, counting loops (1.5: half way into the second
    // pass). A clip of no length reads 1.
    float normalizedTime() const;
    // The clip the current state plays, after overriding; null when there is none.
    const Clip* currentClip() const { return clip.get(); }

    // Advances by `dt` game seconds times `speed`: fires the events passed, takes transitions, and poses
    // the animated nodes. Does nothing while the player is not active and enabled.
    void Step(float dt);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    enum class Fired { All, Restarted, Stopped };

    int ParameterFor(std::string_view name, ParameterType type, bool warn) const;
    const std::shared_ptr<Clip>& StateClip(int s) const {
        return overrides ? overrides->StateClip(s) : ctrl->states[static_cast<size_t>(s)].clip;
    }
    // Inline: every step of a playing player makes sure that it holds its state's clip.
    void SyncClip() {
        if (state < 0) {
            clip.reset();
            return;
        }
        const std::shared_ptr<Clip>& now = StateClip(state);
        if (clip != now) clip = now;
    }
    void Enter(int s, float normalized);
    double ClipLength() const;
    bool Looping() const;
    float LocalTime() const;

    // Plays `remaining` player seconds; false when a receiver stopped the player.
    bool Advance(double remaining);
    const Transition* ReadyTransition() const;
    const Transition* NextExitCrossing(double& target) const;
    bool MayLeave(const Transition& t) const;
    bool Take(const Transition& t, int& budget);
    // Fires the events between clip times s0 and s1 of the current state (s0 itself when `fromStart`).
    // When a receiver stopped or restarted the player, `offset` is the clip time from s0 to that event.
    Fired FireEvents(double s0, double s1, bool fromStart, double& offset);
    Fired FireRange(const Clip& c, double lo, double hi, bool inclusive, double base, double& offset);

    std::string controllerName;
    std::vector<std::pair<std::string, std::string>> overrideNames;

    std::shared_ptr<const Controller> ctrl;
    std::shared_ptr<OverrideController> overrides;
    std::vector<ParameterValue> values;
    int state = -1;
    // Clip seconds since the state started, counting loops.
    double stateTime = 0;
    // The events at the state's start time are still to fire.
    bool pendingStart = false;
    // Changes whenever a state starts, so a step can tell that a receiver started one.
    uint32_t startCount = 0;
    std::shared_ptr<Clip> clip;
    ClipBindings bindings;
    bool reportedBudget = false;
};

} // namespace qs
