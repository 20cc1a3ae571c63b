#include "ui/framework/WindowInfo.h"

#include <nlohmann/json.hpp>

namespace {

template <typename E>
bool ReadEnum(const nlohmann::json& j, const char* key, E& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    auto parsed = it->is_string() ? qs::EnumParse<E>(it->get<std::string>()) : std::nullopt;
    if (!parsed) {
        error = std::string("\"") + key + "\" must be one of the names of " + std::string(qs::EnumInfo<E>::typeName);
        return false;
    }
    out = *parsed;
    return true;
}

bool ReadVec3(const nlohmann::json& j, const char* key, qs::Vec3& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        error = std::string("\"") + key + "\" must be an array of three numbers";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

} // namespace

bool WindowInfo::LoadFields(const nlohmann::json& j, std::string& error) {
    if (!ReadEnum(j, "windowType", windowType, error) || !ReadEnum(j, "openAnimType", openAnimType, error) ||
        !ReadEnum(j, "closeAnimType", closeAnimType, error) || !ReadVec3(j, "defaultPos", defaultPos, error) ||
        !ReadVec3(j, "openPos", openPos, error))
        return false;
    if (auto it = j.find("animTime"); it != j.end()) {
        if (!it->is_number() || it->get<float>() < 0) {
            error = "\"animTime\" must be a number of seconds, 0 or more";
            return false;
        }
        animTime = it->get<float>();
    }
    for (auto [key, field] : {std::pair{"closeOnEmpty", &closeOnEmpty}, std::pair{"mask", &mask}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_boolean()) {
                error = std::string("\"") + key + "\" must be true or false";
                return false;
            }
            *field = it->get<bool>();
        }
    }
    if (auto it = j.find("group"); it != j.end()) {
        if (!it->is_number_integer()) {
            error = "\"group\" must be an integer";
            return false;
        }
        group = it->get<int>();
    }
    return true;
}
