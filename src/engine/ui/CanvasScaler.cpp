#include "engine/ui/CanvasScaler.h"

#include "engine/content/FieldReader.h"

#include <cmath>

namespace qs {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

bool CanvasScaler::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Enum("uiScaleMode", uiScaleMode)
        .Float("scaleFactor", scaleFactor)
        .Vec2("referenceResolution", referenceResolution)
        .Float("matchWidthOrHeight", matchWidthOrHeight, 0, 1)
        .Enabled(*this);
    if (r.ok() && scaleFactor <= 0) r.Fail("scaleFactor", "must be a number above 0");
    if (r.ok() && (referenceResolution.x <= 0 || referenceResolution.y <= 0))
        r.Fail("referenceResolution", "must be two numbers above 0");
    return r.Finish();
}

} // namespace qs
