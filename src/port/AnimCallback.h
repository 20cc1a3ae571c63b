#pragma once
// Receives the named events of a crane's clips and passes them to the crane; it also adds those events
// to the clips, once per scene object, when the crane is set up. The merge screen's animation uses it
// too, for its two events.

#include "engine/anim/AnimationEvent.h"
#include "engine/scene/Component.h"

class CraneView;

class AnimCallback : public qs::Component, public qs::AnimationEventReceiver {
    QS_COMPONENT(AnimCallback)

public:
    void SetData(CraneView* view);
    // Puts this crane level's clips in place of the base clips and adds the work events to them.
    void AddCraneAnimKey();
    bool OnAnimationEvent(std::string_view name, const qs::AnimationEvent& e) override;

    CraneView* craneView = nullptr;
    bool isAddKey = false;

protected:
    bool WantsUpdate() const override { return false; }
};
