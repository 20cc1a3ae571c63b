/*
 * Loads solids and world texts from content. A Shape can be filled from parsed JSON or straight
 * from the text through a cursor, and both ways must accept the same fields and limits, so a
 * change to one belongs in the other too. Text3D parses its colour tags only when its shown text
 * or runs are asked for, and keeps the result until the text changes.
 */
#include "engine/visual/Shape.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/content/JsonReader.h"

#include <optional>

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
    // A size of zero is allowed.
    if (r.ok() && (size.x < 0 || size.y < 0 || size.z < 0)) r.Fail("size", "must not be negative");
    if (const nlohmann::json* p = r.Take("profile")) {
        profile.clear();
        bool good = p->is_array();
        // Stops at the first bad point.
        for (size_t i = 0; good && i < p->size(); ++i) {
            const auto& pt = (*p)[i];
            good = pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number();
            if (good) profile.push_back({pt[0].get<float>(), pt[1].get<float>()});
        }
        if (!good) r.Fail("profile", "must be an array of [x, y] points");
    }
    // Without a profile field the points already held are counted, so this check stands outside
    // the block above.
    if (r.ok() && kind == ShapeKind::Hull && profile.size() < 3)
        r.Fail("profile", "a hull needs at least three points");
    return r.Finish();
}

// Expects a comma before every field, the first included, and stops where none follows. On false,
// fields read so far may already hold their new values.
bool Shape::ReadFieldsText(JsonCursor& in) {
    enum Key { SHAPE, SIZE, OFFSET, COLOR, ALPHA, SMOOTH, CAST_SHADOW, SEGMENTS, PROFILE, COUNT };
    // The names must stand in the order of Key, because the index found here is used as the enum
    // value.
    static constexpr std::string_view KEYS[] = {"shape",  "size",       "offset",   "color",  "alpha",
                                                "smooth", "castShadow", "segments", "profile"};
    unsigned seen = 0;
    std::string_view key, text;
    nlohmann::json value;
    // LoadFields applies the colour before the alpha, whichever the text gives first.
    std::optional<Color> newColor;
    std::optional<float> newAlpha;
    bool colorHasAlpha = false;
    while (in.Take(',')) {
        if (!in.PlainString(key) || !in.Take(':')) return false;
        int k = COUNT;
        for (int i = 0; i < COUNT; ++i)
            if (key == KEYS[i]) k = i;
        // Refuses unknown names and repeats. Each key has one bit in `seen`: color is number 3, so
        // its bit is 8.
        if (k == COUNT || (seen & (1u << k))) return false;
        seen |= 1u << k;
        switch (k) {
        case SHAPE: {
            if (!in.PlainString(text)) return false;
            auto parsed = EnumParse<ShapeKind>(text);
            if (!parsed) return false;
            kind = *parsed;
            break;
        }
        case SIZE:
        case OFFSET: {
            float v[3];
            if (!in.Floats(v, 3)) return false;
            (k == SIZE ? size : offset) = {v[0], v[1], v[2]};
            break;
        }
        case COLOR:
            if (!in.PlainString(text) || !(newColor = ParseColor(text))) return false;
            // Nine characters are the # and eight digits, the form that carries an alpha; the form
            // without one has seven.
            colorHasAlpha = text.size() == 9;
            break;
        case ALPHA: {
            if (!in.Value(value, 0) || !value.is_number()) return false;
            const float a = value.get<float>();
            // Written as a negated range so that a NaN is refused as well.
            if (!(a >= 0 && a <= 1)) return false;
            newAlpha = a;
            break;
        }
        case SMOOTH:
        case CAST_SHADOW:
            if (!in.Value(value, 0) || !value.is_boolean()) return false;
            (k == SMOOTH ? smooth : castShadow) = value.get<bool>();
            break;
        case SEGMENTS: {
            if (!in.Value(value, 0) || !value.is_number_integer()) return false;
            // The range is checked in the wide type, before the value is narrowed to int.
            const long long n = value.get<long long>();
            if (n < 3 || n > 64) return false;
            segments = static_cast<int>(n);
            break;
        }
        default: // PROFILE
            profile.clear();
            if (!in.Take('[')) return false;
            // An empty array has to be caught here, since the loop below demands at least one
            // point.
            if (in.Take(']')) break;
            do {
                float v[2];
                if (!in.Floats(v, 2)) return false;
                profile.push_back({v[0], v[1]});
            } while (in.Take(','));
            if (!in.Take(']')) return false;
        }
    }
    // A colour without its own alpha keeps the present one. A separate alpha field comes last and
    // overrides both.
    if (newColor) color = {newColor->r, newColor->g, newColor->b, colorHasAlpha ? newColor->a : color.a};
    if (newAlpha) color.a = *newAlpha;
    // The size and hull rules wait until the end, because the fields may come in any order.
    return size.x >= 0 && size.y >= 0 && size.z >= 0 && (kind != ShapeKind::Hull || profile.size() >= 3);
}

// A field added to Shape must be added here too, or copies fall back to its default. `version` is
// not carried over, so a copy starts at 0.
std::unique_ptr<Component> Shape::CopyFields() const {
    auto copy = std::make_unique<Shape>();
    copy->kind = kind;
    copy->size = size;
    copy->color = color;
    copy->smooth = smooth;
    copy->offset = offset;
    copy->segments = segments;
    copy->profile = profile;
    copy->castShadow = castShadow;
    return copy;
}

// Only the source text is stored here; the tags are parsed at the next call to Shown or Runs.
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

// `text` is public and can be assigned without notice, so the whole string is compared with the
// one last parsed. The cached members are mutable because the const getters refresh them.
void Text3D::Reparse() const {
    if (parsed && parsedFrom == text) return;
    parsedFrom = text;
    ParseRichText(text, shown, runs);
    parsed = true;
}

// The reference is to the cache, so its contents change when this or Runs is called after a new
// text.
const std::string& Text3D::Shown() const {
    Reparse();
    return shown;
}

const std::vector<TextRun>& Text3D::Runs() const {
    Reparse();
    return runs;
}

// Makes both types known to the registry, as RegisterUiComponents does for the UI.
void RegisterVisualComponents() {
    ComponentRegistry::Register<Shape>();
    ComponentRegistry::Register<Text3D>();
}

} // namespace qs
