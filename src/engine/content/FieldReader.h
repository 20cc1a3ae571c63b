#pragma once
// Reads a component's fields from its content entry. Every field is optional (the component keeps
// its default); a field that is present but of the wrong form stops the reader with a clear error, and
// so does a field the component does not know, so a misspelt name is caught when content loads.
//
//   FieldReader r(fields, error);
//   r.Vec2("pivot", pivot).Bool("raycastTarget", raycastTarget);
//   return r.Finish();

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace qs {

class Component;

class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string& error);

    FieldReader& Bool(const char* key, bool& out);
    FieldReader& Int(const char* key, int& out, int min = std::numeric_limits<int>::min(),
                     int max = std::numeric_limits<int>::max());
    FieldReader& Float(const char* key, float& out, float min = -std::numeric_limits<float>::infinity(),
                       float max = std::numeric_limits<float>::infinity());
    FieldReader& Vec2(const char* key, qs::Vec2& out);
    FieldReader& Vec3(const char* key, qs::Vec3& out);
    // "#RRGGBB" keeps the alpha already in `out`; "#RRGGBBAA" sets it too.
    FieldReader& Color(const char* key, qs::Color& out);
    FieldReader& String(const char* key, std::string& out);
    // The "enabled" field that UI components take.
    FieldReader& Enabled(Component& component);
    template <typename E>
    FieldReader& Enum(const char* key, E& out) {
        const nlohmann::json* v = Take(key);
        if (v == nullptr) return *this;
        if (v->is_string())
            if (auto parsed = EnumParse<E>(v->get_ref<const std::string&>())) {
                out = *parsed;
                return *this;
            }
        std::string names;
        for (const auto& [value, name] : EnumInfo<E>::entries) {
            if (!names.empty()) names += ", ";
            names += name;
        }
        return Fail(key, "must be one of " + names);
    }

    // The raw value of a field with a form of its own; nullptr when absent (or after a failure).
    const nlohmann::json* Take(const char* key);
    FieldReader& Fail(const char* key, const std::string& what);

    bool ok() const { return good; }
    // Checks that no unknown field is left; true when everything read was well formed.
    bool Finish();

private:
    static constexpr int MAX_KEYS = 32;
    const nlohmann::json& fields;
    std::string& error;
    const char* known[MAX_KEYS];
    int knownCount = 0;
    // The distinct fields that the known keys found, "type" aside.
    const nlohmann::json* found[MAX_KEYS];
    int foundCount = 0;
    // The fields in the object's order, walked by every Take instead of the object's tree; -1 when
    // there are more than MAX_KEYS of them (or none are an object's), and the tree is walked.
    struct Field {
        const std::string* name;
        const nlohmann::json* value;
    };
    Field fieldList[MAX_KEYS];
    int fieldCount = -1;
    bool good = true;
};

} // namespace qs
