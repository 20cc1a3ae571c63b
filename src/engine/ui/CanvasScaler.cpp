/*
 * Works out how many screen pixels one canvas unit covers: a fixed factor, or one that follows the
 * screen's size against a reference resolution, with the last answer cached.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/content/FieldReader.h"

#include <cmath>

namespace qs {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    // Every layout pass asks, and the screen and the fields seldom change.
    if (screenWidth == cache.width && screenHeight == cache.height &&
        referenceResolution == cache.reference && matchWidthOrHeight == cache.match)
        return cache.factor;
    // Blending logarithms balances doubling against halving: ratios 2 and 0.5 with a match of 0.5
    // give 1 and -1, so 0 and a factor of 1, where a plain average gives 1.25.
    float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // The match is stored unclamped, to compare equal to the field next time.
    cache = {screenWidth, screenHeight, referenceResolution, matchWidthOrHeight,
             std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)))};
    return cache.factor;
}

bool CanvasScaler::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Enum("uiScaleMode", uiScaleMode)
        .Float("scaleFactor", scaleFactor)
        .Vec2("referenceResolution", referenceResolution)
        .Float("matchWidthOrHeight", matchWidthOrHeight, 0, 1)
        .Enabled(*this);
    // Both checks apply whichever scale mode is chosen.
    if (r.ok() && scaleFactor <= 0) r.Fail("scaleFactor", "must be a number above 0");
    if (r.ok() && (referenceResolution.x <= 0 || referenceResolution.y <= 0))
        r.Fail("referenceResolution", "must be two numbers above 0");
    return r.Finish();
}

} // namespace qs
