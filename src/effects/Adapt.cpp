#include "effects/Adapt.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"

namespace {

// A scale outside this range hides or swamps the element: content that asks for it is wrong.
constexpr float MIN_SCALE = 0.1f, MAX_SCALE = 4;

} // namespace

bool Adapt::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("ipadScale", ipadScale, MIN_SCALE, MAX_SCALE)
        .Float("iphoneXScale", iphoneXScale, MIN_SCALE, MAX_SCALE)
        .Float("baseScale", baseScale, MIN_SCALE, MAX_SCALE)
        .Vec3("iphoneXOffsetPos", iphoneXOffsetPos)
        .Vec3("ipadOffsetPos", ipadOffsetPos);
    return r.Finish();
}

void Adapt::Awake() {
    rt = qs::RectTransform::Of(gameObject());
    // A screen with no height yet has no shape: it keeps the phones' look.
    const float aspect = qs::Screen::height > 0
                             ? static_cast<float>(qs::Screen::width) / static_cast<float>(qs::Screen::height)
                             : TABLET_ASPECT;
    if (aspect > TABLET_ASPECT)
        Apply(ipadScale, ipadOffsetPos);
    else if (aspect > TALL_ASPECT)
        transform().SetLocalScale(qs::Vec3::One() * baseScale);
    else
        Apply(iphoneXScale, iphoneXOffsetPos);
}

void Adapt::Apply(float scale, qs::Vec3 offset) {
    transform().SetLocalScale(qs::Vec3::One() * scale);
    qs::RectTransform* placed = rt.Get();
    if (placed == nullptr) {
        transform().SetLocalPosition(transform().localPosition() + offset);
        return;
    }
    // Through the anchored position, which places the element first: its content position is applied
    // when it is first placed (later than now when Adapt is listed before the rectangle), and would
    // replace an offset added before.
    placed->SetAnchoredPosition(placed->anchoredPosition() + qs::Vec2{offset.x, offset.y});
    const qs::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, p.z + offset.z});
}
