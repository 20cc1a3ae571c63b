#pragma once
// Brings the pieces of something newly unlocked (the children of its object) in one after another:
// dropping from above into their places, or growing from nothing in child order; each piece squashes
// as it lands. The action given runs once per piece, as that piece shows again.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <functional>

class UnlockAnimProxy : public qs::Component {
    QS_COMPONENT(UnlockAnimProxy)

public:
    static constexpr float FALL_SECONDS = 0.3f;
    static constexpr float MIN_DELAY = 0.1f, MAX_DELAY = 0.6f;
    static constexpr float MIN_HEIGHT = 1.5f, MAX_HEIGHT = 3.0f;
    static constexpr float GROW_STEP_SECONDS = 0.1f;
    static constexpr float SQUASH_STEP_SECONDS = 0.1f;

    // Every piece vanishes, then drops from a random height back to its place after a random delay.
    void UnlockStartAnim(std::function<void()> action = {});
    // Every active piece shrinks to nothing, then grows back to its size, a tenth of a second apart.
    void UnlockStartUpAnim(std::function<void()> action = {});
    // The landing squash: narrower and taller, wider and shorter, then back, in 0.3 s.
    static void FallGroundEffect(qs::Transform* childTF);

protected:
    bool WantsUpdate() const override { return false; }
};
