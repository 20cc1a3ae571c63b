/*
 * Turns JSON resources into shared, read-only surface settings. A key left out keeps the default
 * set in the struct, while a key of the wrong kind refuses the whole resource with a message in
 * `error`.
 */
#include "engine/content/Material.h"

#include "engine/content/Content.h"

namespace qs {

std::shared_ptr<const Material> LoadMaterial(std::string_view resourcePath, std::string& error) {
    nlohmann::json j;
    if (Content::LoadJson(resourcePath, j, error) != Content::JsonStatus::Ok) return nullptr;
    auto m = std::make_shared<Material>();
    m->resourcePath = std::string(resourcePath);
    if (auto c = j.find("color"); c != j.end()) {
        // A colour that is not a string ends in the same error as text ParseColor refuses;
        // get<std::string> would throw on it.
        auto parsed = c->is_string() ? ParseColor(c->get<std::string>()) : std::nullopt;
        if (!parsed) {
            error = "\"color\" must be \"#RRGGBB\"";
            return nullptr;
        }
        m->color = *parsed;
    }
    if (auto s = j.find("smooth"); s != j.end()) {
        if (!s->is_boolean()) {
            error = "\"smooth\" must be true or false";
            return nullptr;
        }
        m->smooth = s->get<bool>();
    }
    return m;
}

std::shared_ptr<const PhysicMaterial> LoadPhysicMaterial(std::string_view resourcePath, std::string& error) {
    nlohmann::json j;
    if (Content::LoadJson(resourcePath, j, error) != Content::JsonStatus::Ok) return nullptr;
    auto m = std::make_shared<PhysicMaterial>();
    m->resourcePath = std::string(resourcePath);
    // Each key is paired with a pointer to the field it fills, so both share one check. Whole
    // numbers pass too: 1 becomes 1.0f.
    for (auto [key, field] : {std::pair{"friction", &m->friction}, std::pair{"bounciness", &m->bounciness}}) {
        if (auto v = j.find(key); v != j.end()) {
            if (!v->is_number()) {
                error = std::string("\"") + key + "\" must be a number";
                return nullptr;
            }
            *field = v->get<float>();
        }
    }
    return m;
}

} // namespace qs
