#include "engine/anim/AnimationStepper.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace qs {

AnimationStepper& AnimationStepper::Instance() {
    // Never destroyed: players left in the scene at exit still leave the list as they go.
    static AnimationStepper* stepper = new AnimationStepper();
    return *stepper;
}

AnimationStepper::AnimationStepper() {
    players.reserve(256);
}

void AnimationStepper::Add(AnimationPlayer* player) {
    if (!inLoop) {
        PlayerLoop::AddStepper(this, ORDER);
        inLoop = true;
    }
    if (std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
}

void AnimationStepper::Remove(AnimationPlayer* player) {
    auto it = std::find(players.begin(), players.end(), player);
    if (it == players.end()) return;
    if (stepping) {
        *it = nullptr;
        anyRemoved = true;
    } else {
        players.erase(it);
    }
}

size_t AnimationStepper::PlayerCount() const {
    return static_cast<size_t>(
        std::count_if(players.begin(), players.end(), [](auto* p) { return p != nullptr; }));
}

void AnimationStepper::Step() {
    StepAll(Time::deltaTime);
}

void AnimationStepper::StepAll(float dt) {
    // A step inside a step (a receiver stepping by hand) would sweep the list under the outer one.
    if (stepping) return;
    stepping = true;
    // Players that wake during the step start with the next one.
    const size_t count = players.size();
    for (size_t i = 0; i < count; ++i) {
        // Step itself passes over a player that is not active and enabled.
        if (AnimationPlayer* p = players[i]) p->Step(dt);
    }
    stepping = false;
    if (anyRemoved) {
        anyRemoved = false;
        players.erase(std::remove(players.begin(), players.end(), nullptr), players.end());
    }
}

} // namespace qs
