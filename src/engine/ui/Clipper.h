#pragma once
// Base of the components that clip their children to their rectangle (Mask, RectMask2D): what lies
// outside is neither drawn nor hit.

#include "engine/scene/Component.h"

namespace qs {

class Clipper : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace qs
