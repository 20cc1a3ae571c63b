#pragma once
// A solid of the port's low-poly look, as content describes it: a box, cylinder, cone, sphere, wedge
// or a hull (a profile of points in the x-y plane extruded along z), with a size, a colour and flat or
// smooth shading, centred on its object (moved by `offset`). The renderer turns each shape into a mesh
// once and caches it; the headless runner never does.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <vector>

namespace qs {

enum class ShapeKind : uint8_t { Box, Cylinder, Cone, Sphere, Wedge, Hull };

template <>
struct EnumInfo<ShapeKind> {
    static constexpr std::string_view typeName = "ShapeKind";
    static constexpr std::pair<ShapeKind, std::string_view> entries[] = {
        {ShapeKind::Box, "box"},       {ShapeKind::Cylinder, "cylinder"}, {ShapeKind::Cone, "cone"},
        {ShapeKind::Sphere, "sphere"}, {ShapeKind::Wedge, "wedge"},       {ShapeKind::Hull, "hull"}};
};

class Shape : public Component {
    QS_COMPONENT(Shape)

public:
    // {"shape": "box", "size": [1,1,1], "color": "#RRGGBB", "alpha": 1, "smooth": false,
    //  "offset": [0,0,0], "segments": 16, "profile": [[x,y], ...]}
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
    // A template holds hundreds of shapes, so they read their fields straight from the text.
    static constexpr bool READS_TEXT = true;
    bool ReadFieldsText(JsonCursor& in) override;
    std::unique_ptr<Component> CopyFields() const override;

    ShapeKind kind = ShapeKind::Box;
    // Extent along x, y and z (a cylinder's diameter is x and z, its height y).
    Vec3 size{1, 1, 1};
    Color color = Color::White();
    bool smooth = false;
    Vec3 offset{};
    // Sides of round shapes.
    int segments = 16;
    // Hull outline in the x-y plane (at least three points, in order), scaled by size.x and size.y,
    // extruded over size.z.
    std::vector<Vec2> profile;
    // Whether it casts a shadow on the ground.
    bool castShadow = true;
    // Content changed at run time (colour, size): the renderer rebuilds what it cached.
    uint32_t version = 0;

protected:
    bool WantsUpdate() const override { return false; }
};

// A text in the world, always facing the camera: rising income figures and labels on the quay.
class Text3D : public Component {
    QS_COMPONENT(Text3D)

public:
    // {"text": "+15", "size": 1.0, "color": "#RRGGBB", "alpha": 1, "bold": true, "outline": "#RRGGBB"}
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // The source text; it may carry the colour tag `<color=#RRGGBB>...</color>`.
    std::string text;
    // The text as shown, without its tags, and its coloured runs (parsed again when `text` changed).
    const std::string& Shown() const;
    const std::vector<TextRun>& Runs() const;
    // Height of a line in world units.
    float size = 1.0f;
    Color color = Color::White();
    bool bold = true;
    // Drawn around the letters for readability over the port; alpha 0 for none.
    Color outline{0, 0, 0, 0.6f};

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Reparse() const;
    mutable std::string parsedFrom;
    mutable std::string shown;
    mutable std::vector<TextRun> runs;
    mutable bool parsed = false;
};

void RegisterVisualComponents();

} // namespace qs
