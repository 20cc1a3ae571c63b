#include "sdl/ScreenChecks.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Shape.h"
#include "platform/script/ScriptUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <stb/stb_image.h>

namespace sdltest {
namespace {

std::string Describe(qs::Color c) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

qs::Color ColorField(const nlohmann::json& check, const char* key) {
    return qs::ParseColor(check.at(key).get<std::string>()).value_or(qs::Color::Black());
}

float MaxChannelDifference(qs::Color a, qs::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) * 255.0f;
}

qs::GameObject* FindNamed(qs::GameObject& go, std::string_view name) {
    if (go.name() == name) return &go;
    for (int i = 0; i < go.transform().childCount(); ++i)
        if (auto* found = FindNamed(go.transform().GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

qs::GameObject* FindNamed(std::string_view name) {
    for (const auto& root : qs::Scene::Current().Roots())
        if (auto* found = FindNamed(*root, name)) return found;
    return nullptr;
}

void CollectShapes(qs::GameObject& go, std::vector<qs::Shape*>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* s = go.GetComponent<qs::Shape>(); s != nullptr && s->enabled()) out.push_back(s);
    for (int i = 0; i < go.transform().childCount(); ++i)
        CollectShapes(go.transform().GetChild(i)->gameObject(), out);
}

// Where a world point of `go`'s space shows on the screen: through the screen mapping of the canvas above
// when `go` is 3D content inside one, else through the main camera. False when it is behind the camera.
bool ToScreen(const qs::GameObject& go, qs::Vec3 world, qs::Vec2& out) {
    for (const qs::Transform* t = &go.transform(); t != nullptr; t = t->parent())
        if (const auto* rt = qs::RectTransform::Of(t->gameObject())) {
            out = rt->screenMapping().WorldToScreen(world);
            return true;
        }
    const qs::Camera* camera = qs::Camera::main();
    if (camera == nullptr) return false;
    const qs::Vec3 at = camera->WorldToScreenPoint(world);
    out = {at.x, at.y};
    return at.z > 0;
}

// How many pixels of the square of `radius` round (x, y) satisfy `match`, and how many were looked at.
template <typename Match>
std::pair<int, int> CountAround(const Picture& p, int x, int y, int radius, Match match) {
    int hits = 0, seen = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
            ++seen;
            if (match(p.At(px, py))) ++hits;
        }
    }
    return {hits, seen};
}

// {"kind": "colors", "min": N}
std::string CheckColors(const nlohmann::json& c, const Picture& p) {
    int n = p.DistinctColors(), min = c.at("min").get<int>();
    return n >= min ? ""
                    : "only " + std::to_string(n) + " distinct colours, at least " + std::to_string(min) +
                          " expected";
}

// {"kind": "pixel", "at": [fx, fy], "color": "#RRGGBB", "tolerance": 24}; with "lit": true the colour
// is a shape's, under some light (LitLike, "similarity" 0.98).
std::string CheckPixel(const nlohmann::json& c, const Picture& p) {
    const int x = static_cast<int>(c.at("at")[0].get<float>() * static_cast<float>(p.width - 1));
    const int y = static_cast<int>(c.at("at")[1].get<float>() * static_cast<float>(p.height - 1));
    const qs::Color want = ColorField(c, "color"), seen = p.At(x, y);
    const float tolerance = c.value("tolerance", 24.0f);
    const bool lit = c.value("lit", false);
    if (lit ? LitLike(seen, want, c.value("similarity", 0.98f))
            : MaxChannelDifference(seen, want) <= tolerance)
        return "";
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Describe(seen) + ", not " +
           (lit ? "lit " : "") + Describe(want);
}

// {"kind": "shapes", "object": NAME, "min": 1, "similarity": 0.98}: of the shapes on NAME and below
// it whose centres are on screen (seen by the main camera, or by the UI camera inside a canvas), at
// least `min` show their own colour round that point.
std::string CheckShapes(const nlohmann::json& c, const Picture& p) {
    const std::string name = c.at("object").get<std::string>();
    qs::GameObject* go = FindNamed(name);
    if (go == nullptr) return "the scene has no object named " + name;
    std::vector<qs::Shape*> shapes;
    CollectShapes(*go, shapes);
    const int min = c.value("min", 1);
    const float similarity = c.value("similarity", 0.98f);
    int onScreen = 0, shown = 0;
    std::string seenText;
    for (const qs::Shape* s : shapes) {
        qs::Vec3 centre = s->transform().TransformPoint(s->offset);
        if (c.contains("local")) {
            const auto& l = c["local"];
            centre = s->transform().TransformPoint(
                s->offset + qs::Vec3{l[0].get<float>(), l[1].get<float>(), l[2].get<float>()});
        }
        qs::Vec2 at;
        if (!ToScreen(s->gameObject(), centre, at)) continue;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (x < 2 || y < 2 || x >= p.width - 2 || y >= p.height - 2) continue;
        ++onScreen;
        auto [hits, seen] =
            CountAround(p, x, y, 3, [&](qs::Color px) { return LitLike(px, s->color, similarity); });
        if (hits * 3 >= seen)
            ++shown;
        else if (seenText.size() < 200)
            seenText += " " + s->gameObject().name() + " at (" + std::to_string(x) + ", " +
                        std::to_string(y) + ") shows " + Describe(p.At(x, y)) + " for " + Describe(s->color) +
                        ";";
    }
    if (shown >= min) return "";
    return name + ": " + std::to_string(shown) + " of " + std::to_string(onScreen) +
           " shapes on screen show their colour, " + std::to_string(min) + " expected;" + seenText;
}

// {"kind": "particles", "object": NAME, "min": 1, "tolerance": 40}: of the live particles of the effect on
// NAME whose centres are on screen, at least `min` show their colour round that point.
std::string CheckParticles(const nlohmann::json& c, const Picture& p) {
    const std::string name = c.at("object").get<std::string>();
    qs::GameObject* go = FindNamed(name);
    if (go == nullptr) return "the scene has no object named " + name;
    const auto* effect = go->GetComponent<qs::ParticleEffect>();
    if (effect == nullptr) return name + " has no particle effect";
    const int min = c.value("min", 1);
    const float tolerance = c.value("tolerance", 40.0f);
    int onScreen = 0, shown = 0;
    std::string seenText;
    for (const qs::Particle& particle : effect->Particles()) {
        qs::Vec2 at;
        if (!ToScreen(*go, particle.position, at)) continue;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (x < 1 || y < 1 || x >= p.width - 1 || y >= p.height - 1) continue;
        ++onScreen;
        auto [hits, seen] = CountAround(
            p, x, y, 1, [&](qs::Color px) { return MaxChannelDifference(px, particle.color) <= tolerance; });
        if (hits * 2 >= seen)
            ++shown;
        else if (seenText.size() < 200)
            seenText +=
                " (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + Describe(p.At(x, y)) + ";";
    }
    if (shown >= min) return "";
    return name + ": " + std::to_string(shown) + " of " + std::to_string(onScreen) +
           " particles on screen show their colour, " + std::to_string(min) + " expected;" + seenText;
}

// A window's element ("window" and "path"), or an object of the scene by its "/" path ("object").
qs::GameObject* Element(const nlohmann::json& c, std::string& error) {
    if (c.contains("object")) {
        const std::string path = c["object"].get<std::string>();
        qs::GameObject* go = qs::Scene::Current().Find(path);
        if (go == nullptr) error = "the scene has no " + path;
        return go;
    }
    ElementLookup found = FindElement(c.at("window").get<std::string>(), c.at("path").get<std::string>());
    error = found.error;
    return found.element;
}

// {"kind": "element", "window": W, "path": P, "at": [fx, fy], "color": C, "tolerance": 24, "absent": false}:
// the colour (the element's image colour unless given) at a point of its rectangle (fractions from its
// lower left, its centre by default; beyond 0 to 1 for points outside it); with "absent", that colour
// must not be there (something clipped it away); with "lit": true, C is a shape's colour under some
// light (a model beside or under the element).
std::string CheckElement(const nlohmann::json& c, const Picture& p) {
    std::string error;
    qs::GameObject* go = Element(c, error);
    if (go == nullptr) return error;
    const auto* image = go->GetComponent<qs::Image>();
    const auto* rt = qs::RectTransform::Of(*go);
    if (rt == nullptr || (image == nullptr && !c.contains("color"))) return go->name() + " has no image";
    const float fx = c.contains("at") ? c["at"][0].get<float>() : 0.5f;
    const float fy = c.contains("at") ? c["at"][1].get<float>() : 0.5f;
    // World corners are the UI camera's units under a canvas in camera mode: go through the screen.
    const qs::Rect r = rt->rect();
    const qs::Vec2 at = rt->LocalToScreen({r.x + r.width * fx, r.y + r.height * fy});
    const qs::Color want = c.contains("color") ? ColorField(c, "color") : image->color;
    const float tolerance = c.value("tolerance", 24.0f);
    const bool absent = c.value("absent", false);
    const bool lit = c.value("lit", false);
    const float similarity = c.value("similarity", 0.98f);
    auto [hits, seen] =
        CountAround(p, static_cast<int>(at.x), static_cast<int>(at.y), absent ? 0 : 2, [&](qs::Color px) {
            return lit ? LitLike(px, want, similarity) : MaxChannelDifference(px, want) <= tolerance;
        });
    if (seen > 0 && (absent ? hits == 0 : hits * 2 >= seen)) return "";
    return go->name() + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
           std::to_string(static_cast<int>(at.y)) + ") shows " +
           Describe(p.At(static_cast<int>(at.x), static_cast<int>(at.y))) +
           (absent ? ", which it must not" : ", not " + Describe(want));
}

// {"kind": "children", "object": PARENT, "named": N, "child": C, "at": [fx, fy], "color": C, "min": 1,
// "tolerance": 24}: of the active children named N of the scene object PARENT (coins of a burst, say)
// whose element C (the child itself without "child") lies on the screen, at least `min` show the colour
// at that point of their rectangle.
std::string CheckChildren(const nlohmann::json& c, const Picture& p) {
    const std::string parentPath = c.at("object").get<std::string>();
    qs::GameObject* parent = qs::Scene::Current().Find(parentPath);
    if (parent == nullptr) return "the scene has no " + parentPath;
    const std::string name = c.at("named").get<std::string>();
    const std::string child = c.value("child", std::string());
    const float fx = c.contains("at") ? c["at"][0].get<float>() : 0.5f;
    const float fy = c.contains("at") ? c["at"][1].get<float>() : 0.5f;
    const qs::Color want = ColorField(c, "color");
    const float tolerance = c.value("tolerance", 24.0f);
    const int min = c.value("min", 1);
    int onScreen = 0, shown = 0;
    for (int i = 0; i < parent->transform().childCount(); ++i) {
        qs::GameObject& go = parent->transform().GetChild(i)->gameObject();
        if (!go.activeInHierarchy() || go.name() != name) continue;
        qs::Transform* part = child.empty() ? &go.transform() : go.transform().Find(child);
        const qs::RectTransform* rt = part ? qs::RectTransform::Of(part->gameObject()) : nullptr;
        if (rt == nullptr) continue;
        const qs::Rect r = rt->rect();
        const qs::Vec2 at = rt->LocalToScreen({r.x + r.width * fx, r.y + r.height * fy});
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (x < 2 || y < 2 || x >= p.width - 2 || y >= p.height - 2) continue;
        ++onScreen;
        auto [hits, seen] = CountAround(
            p, x, y, 1, [&](qs::Color px) { return MaxChannelDifference(px, want) <= tolerance; });
        if (hits * 2 >= seen) ++shown;
    }
    if (shown >= min) return "";
    return std::to_string(shown) + " of " + std::to_string(onScreen) + " " + name + " on screen show " +
           Describe(want) + ", " + std::to_string(min) + " expected";
}

// {"kind": "text", "window": W, "path": P, "minFraction": 0.04, "tolerance": 40}: the text's colour
// covers at least that much of its rectangle (its letters are drawn), and not all of it.
std::string CheckText(const nlohmann::json& c, const Picture& p) {
    std::string error;
    qs::GameObject* go = Element(c, error);
    if (go == nullptr) return error;
    const auto* text = go->GetComponent<qs::Text>();
    const auto* rt = qs::RectTransform::Of(*go);
    if (text == nullptr || rt == nullptr) return go->name() + " has no text";
    const qs::Rect r = rt->ScreenRect();
    const float tolerance = c.value("tolerance", 40.0f);
    int hits = 0, seen = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(p.height, static_cast<int>(r.y + r.height));
         ++y)
        for (int x = std::max(0, static_cast<int>(r.x));
             x < std::min(p.width, static_cast<int>(r.x + r.width)); ++x) {
            ++seen;
            if (MaxChannelDifference(p.At(x, y), text->color) <= tolerance) ++hits;
        }
    const float fraction = seen > 0 ? static_cast<float>(hits) / static_cast<float>(seen) : 0;
    const float min = c.value("minFraction", 0.04f);
    if (fraction >= min && fraction < 0.9f) return "";
    return go->name() + ": " + std::to_string(fraction) + " of its rectangle has the text's colour " +
           Describe(text->color) + ", expected from " + std::to_string(min) + " to 0.9";
}

} // namespace

bool Picture::Load(const std::filesystem::path& file) {
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    if (data == nullptr) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    stbi_image_free(data);
    return true;
}

qs::Color Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return qs::Color::Black();
    const uint8_t* px =
        rgb.data() +
        (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
}

int Picture::DistinctColors() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        seen.insert(static_cast<uint32_t>(rgb[i] >> 3) << 10 | static_cast<uint32_t>(rgb[i + 1] >> 3) << 5 |
                    (rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

bool LitLike(qs::Color seen, qs::Color expected, float similarity) {
    const qs::Vec3 s{seen.r, seen.g, seen.b}, e{expected.r, expected.g, expected.b};
    const float ls = qs::Length(s), le = qs::Length(e);
    if (le < 0.08f) return ls < 0.3f;
    if (ls < 1e-4f) return false;
    const float ratio = ls / le;
    return qs::Dot(s, e) / (ls * le) >= similarity && ratio >= 0.3f && ratio <= 1.35f;
}

std::vector<std::string> RunChecks(const nlohmann::json& checks, const Picture& picture) {
    std::vector<std::string> failures;
    for (const auto& c : checks) {
        const std::string kind = c.at("kind").get<std::string>();
        std::string failure;
        if (kind == "colors")
            failure = CheckColors(c, picture);
        else if (kind == "pixel")
            failure = CheckPixel(c, picture);
        else if (kind == "shapes")
            failure = CheckShapes(c, picture);
        else if (kind == "element")
            failure = CheckElement(c, picture);
        else if (kind == "children")
            failure = CheckChildren(c, picture);
        else if (kind == "text")
            failure = CheckText(c, picture);
        else if (kind == "particles")
            failure = CheckParticles(c, picture);
        else
            failure = "unknown check \"" + kind + "\"";
        if (!failure.empty()) failures.push_back(c.value("name", kind) + ": " + failure);
    }
    return failures;
}

} // namespace sdltest
