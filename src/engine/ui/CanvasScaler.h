#pragma once
// How a root canvas scales to the screen. "Scale with screen size" keeps a layout made for the reference
// resolution: scaleFactor = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight), so 0
// fits the width, 1 the height, and values between blend the two in log space. "Constant pixel size"
// uses a fixed scale factor. The canvas reads these fields in every layout pass and re-places itself when
// the result changes.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qs {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumInfo<ScaleMode> {
    static constexpr std::string_view typeName = "ScaleMode";
    static constexpr std::pair<ScaleMode, std::string_view> entries[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
    };
};

class CanvasScaler final : public Component {
    QS_COMPONENT(CanvasScaler)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Constant pixel size only.
    float scaleFactor = 1;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit for a screen of the given size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    bool WantsUpdate() const override { return false; }

private:
    // The last scale-with-screen-size answer and what it was worked out from (no screen at first).
    struct Answer {
        int width = 0;
        int height = 0;
        Vec2 reference{};
        float match = 0;
        float factor = 1;
    };
    mutable Answer cache;
};

} // namespace qs
