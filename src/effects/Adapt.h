#pragma once
// Fits a screen element to the shape of the screen, once, when it is created: on tablet-like screens
// (width / height above 0.7) it takes `ipadScale` and moves by `ipadOffsetPos`; on tall phones (0.5
// and below) `iphoneXScale` and `iphoneXOffsetPos`; on the phones in between `baseScale`, where it
// stays. The scale replaces the element's own; the offset adds to its placed position.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

class Adapt : public qs::Component {
    QS_COMPONENT(Adapt)

public:
    // Screen shapes by width / height.
    static constexpr float TABLET_ASPECT = 0.7f; // above: tablet-like
    static constexpr float TALL_ASPECT = 0.5f;   // at or below: tall phones

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    float ipadScale = 0.6f;
    float iphoneXScale = 0.9f;
    float baseScale = 1;
    qs::Vec3 iphoneXOffsetPos{0, 0, 0};
    qs::Vec3 ipadOffsetPos{0, 0, 0};
    qs::Ref<qs::RectTransform> rt;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void Apply(float scale, qs::Vec3 offset);
};
