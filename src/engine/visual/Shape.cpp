#include "engine/visual/Shape.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"

namespace qs {
bool Shape::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Enum("shape", kind)
        .Vec3("size", size)
        .Vec3("offset", offset)
        .Color("color", color)
        .Float("alpha", color.a, 0, 1)
        .Bool("smooth", smooth)
        .Bool("castShadow", castShadow)
        .Int("segments", segments, 3, 64);
    if (r.ok() && (size.x < 0 || size.y < 0 || size.z < 0)) r.Fail("size", "must not be negative");
    if (const nlohmann::json* p = r.Take("profile")) {
        profile.clear();
        bool good = p->is_array();
        for (size_t i = 0; good && i < p->size(); ++i) {
            const auto& pt = (*p)[i];
            good = pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number();
            if (good) profile.push_back({pt[0].get<float>(), pt[1].get<float>()});
        }
        if (!good) r.Fail("profile", "must be an array of [x, y] points");
    }
    if (r.ok() && kind == ShapeKind::Hull && profile.size() < 3)
        r.Fail("profile", "a hull needs at least three points");
    return r.Finish();
}

bool Text3D::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.String("text", text)
        .Float("size", size, 0.001f)
        .Bool("bold", bold)
        .Color("color", color)
        .Float("alpha", color.a, 0, 1)
        .Color("outline", outline);
    return r.Finish();
}

void Text3D::Reparse() const {
    if (parsed && parsedFrom == text) return;
    parsedFrom = text;
    ParseRichText(text, shown, runs);
    parsed = true;
}

const std::string& Text3D::Shown() const {
    Reparse();
    return shown;
}

const std::vector<TextRun>& Text3D::Runs() const {
    Reparse();
    return runs;
}

void RegisterVisualComponents() {
    ComponentRegistry::Register<Shape>();
    ComponentRegistry::Register<Text3D>();
}

} // namespace qs
