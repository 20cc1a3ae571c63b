#include "engine/visual/Shape.h"

#include "engine/content/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace qs {
namespace {

bool ReadColor(const nlohmann::json& j, const char* key, Color& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    auto c = it->is_string() ? ParseColor(it->get<std::string>()) : std::nullopt;
    if (!c) {
        error = std::string("\"") + key + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"";
        return false;
    }
    out = *c;
    return true;
}

bool ReadVec3(const nlohmann::json& j, const char* key, Vec3& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        error = std::string("\"") + key + "\" must be an array of three numbers";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

bool ReadAlpha(const nlohmann::json& j, Color& c, std::string& error) {
    auto it = j.find("alpha");
    if (it == j.end()) return true;
    if (!it->is_number() || it->get<float>() < 0 || it->get<float>() > 1) {
        error = "\"alpha\" must be a number from 0 to 1";
        return false;
    }
    c.a = it->get<float>();
    return true;
}

} // namespace

bool Shape::LoadFields(const nlohmann::json& j, std::string& error) {
    if (auto it = j.find("shape"); it != j.end()) {
        auto k = it->is_string() ? EnumParse<ShapeKind>(it->get<std::string>()) : std::nullopt;
        if (!k) {
            error = "\"shape\" must be box, cylinder, cone, sphere, wedge or hull";
            return false;
        }
        kind = *k;
    }
    if (!ReadVec3(j, "size", size, error) || !ReadVec3(j, "offset", offset, error) ||
        !ReadColor(j, "color", color, error) || !ReadAlpha(j, color, error))
        return false;
    if (size.x < 0 || size.y < 0 || size.z < 0) {
        error = "\"size\" must not be negative";
        return false;
    }
    for (auto [key, field] : {std::pair{"smooth", &smooth}, std::pair{"castShadow", &castShadow}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_boolean()) {
                error = std::string("\"") + key + "\" must be true or false";
                return false;
            }
            *field = it->get<bool>();
        }
    }
    if (auto it = j.find("segments"); it != j.end()) {
        if (!it->is_number_integer() || it->get<int>() < 3 || it->get<int>() > 64) {
            error = "\"segments\" must be a whole number from 3 to 64";
            return false;
        }
        segments = it->get<int>();
    }
    if (auto it = j.find("profile"); it != j.end()) {
        profile.clear();
        if (!it->is_array()) {
            error = "\"profile\" must be an array of [x, y] points";
            return false;
        }
        for (const auto& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                error = "\"profile\" must be an array of [x, y] points";
                return false;
            }
            profile.push_back({p[0].get<float>(), p[1].get<float>()});
        }
    }
    if (kind == ShapeKind::Hull && profile.size() < 3) {
        error = "a hull needs a \"profile\" of at least three points";
        return false;
    }
    return true;
}

bool Text3D::LoadFields(const nlohmann::json& j, std::string& error) {
    if (auto it = j.find("text"); it != j.end()) {
        if (!it->is_string()) {
            error = "\"text\" must be a string";
            return false;
        }
        text = it->get<std::string>();
    }
    if (auto it = j.find("size"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0) {
            error = "\"size\" must be a number above 0";
            return false;
        }
        size = it->get<float>();
    }
    if (auto it = j.find("bold"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "\"bold\" must be true or false";
            return false;
        }
        bold = it->get<bool>();
    }
    return ReadColor(j, "color", color, error) && ReadAlpha(j, color, error) &&
           ReadColor(j, "outline", outline, error);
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
