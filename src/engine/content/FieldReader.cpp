/*
 * Matches a component's JSON object against the fields its code asks for. The typed methods go
 * through Take, which looks a key up and records it, then check the value's form and write `out`
 * only when it fits. After the first failure Take returns nothing, so the rest of a chain has no
 * effect and the first error stands. Finish must come last, since it compares what was taken with
 * what the object holds. The reader keeps references to the JSON and the error string, so both
 * must outlive it.
 */
#include "engine/content/FieldReader.h"

#include "engine/scene/Component.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <spdlog/fmt/fmt.h>
#include <type_traits>

namespace qs {
namespace {

// Words the allowed range for an error message. A bound at the type's limit, or an infinite one,
// counts as no bound and is left out: for an int, 0 and the largest int give "must be an integer
// of at least 0".
template <typename T>
std::string RangeText(T min, T max, bool integer) {
    const char* kind = integer ? "an integer" : "a number";
    bool hasMin =
        min != std::numeric_limits<T>::lowest() && !(std::is_floating_point_v<T> && std::isinf(min));
    bool hasMax = max != std::numeric_limits<T>::max() && !(std::is_floating_point_v<T> && std::isinf(max));
    if (hasMin && hasMax) return fmt::format("must be {} from {} to {}", kind, min, max);
    if (hasMin) return fmt::format("must be {} of at least {}", kind, min);
    if (hasMax) return fmt::format("must be {} of at most {}", kind, max);
    return fmt::format("must be {}", kind);
}

bool SameName(const std::string& fieldName, std::string_view name) {
    return fieldName.size() == name.size() && std::memcmp(fieldName.data(), name.data(), name.size()) == 0;
}

} // namespace

FieldReader::FieldReader(const nlohmann::json& fields, std::string& error) : fields(fields), error(error) {
    // Null stands for a component without fields: each Take finds nothing and Finish succeeds.
    if (!fields.is_null() && !fields.is_object()) {
        error = "fields must be an object";
        good = false;
    }
    // With more than MAX_KEYS fields fieldCount stays -1, which sends Take to the object itself;
    // exactly 32 still fit the list.
    if (!fields.is_object() || fields.size() > static_cast<size_t>(MAX_KEYS)) return;
    fieldCount = 0;
    // The list points into the JSON object instead of copying, so the object may not change while
    // the reader is in use.
    for (const auto& [fieldName, fieldValue] : fields.get_ref<const nlohmann::json::object_t&>())
        fieldList[fieldCount++] = {&fieldName, &fieldValue};
}

const nlohmann::json* FieldReader::Take(const char* key) {
    const bool recorded = knownCount < MAX_KEYS;
    // Only the pointer is kept, so the key's characters must live until Finish, as string literals
    // do.
    if (recorded) known[knownCount++] = key;
    if (!good || !fields.is_object()) return nullptr;
    // A component's fields are few: a walk that compares lengths first beats the tree's string
    // comparisons (measured).
    const std::string_view name(key);
    const nlohmann::json* value = nullptr;
    if (fieldCount >= 0) {
        for (int i = 0; i < fieldCount && value == nullptr; ++i)
            if (SameName(*fieldList[i].name, name)) value = fieldList[i].value;
    } else {
        for (const auto& [fieldName, fieldValue] : fields.get_ref<const nlohmann::json::object_t&>())
            if (SameName(fieldName, name)) {
                value = &fieldValue;
                break;
            }
    }
    if (value == nullptr) return nullptr;
    // Finish leaves "type" out of its count, so it is left out here too. A value already in the
    // list is not added again: with fields "a" and "b", taking "a" twice would otherwise count 2
    // and hide that "b" is unknown.
    if (recorded && std::strcmp(key, "type") != 0 &&
        std::find(found, found + foundCount, value) == found + foundCount)
        found[foundCount++] = value;
    return value;
}

FieldReader& FieldReader::Fail(const char* key, const std::string& what) {
    if (good) {
        error = fmt::format("\"{}\" {}", key, what);
        good = false;
    }
    return *this;
}

FieldReader& FieldReader::Bool(const char* key, bool& out) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    if (!v->is_boolean()) return Fail(key, "must be true or false");
    out = v->get<bool>();
    return *this;
}

FieldReader& FieldReader::Int(const char* key, int& out, int min, int max) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    // A number written with a point or an exponent is not an integer here, so 3.0 is refused.
    if (!v->is_number_integer()) return Fail(key, RangeText(min, max, true));
    long long n = v->get<long long>();
    // Compared as long long before narrowing, so 3000000000 is refused instead of wrapping to some
    // other int.
    if (n < min || n > max) return Fail(key, RangeText(min, max, true));
    out = static_cast<int>(n);
    return *this;
}

FieldReader& FieldReader::Float(const char* key, float& out, float min, float max) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    if (!v->is_number()) return Fail(key, RangeText(min, max, false));
    float f = v->get<float>();
    // Written as a negated "inside" test so that a NaN fails as well; f < min || f > max would let
    // it through.
    if (!(f >= min && f <= max)) return Fail(key, RangeText(min, max, false));
    out = f;
    return *this;
}

FieldReader& FieldReader::Vec2(const char* key, qs::Vec2& out) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    // The size is checked before the elements are read, as indexing a const array past its end is
    // undefined. Both elements are checked before `out` is written, so a failure never leaves it
    // half changed; Vec3 follows the same order.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return Fail(key, "must be an array of two numbers");
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    return *this;
}

FieldReader& FieldReader::Vec3(const char* key, qs::Vec3& out) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number())
        return Fail(key, "must be an array of three numbers");
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    return *this;
}

FieldReader& FieldReader::Color(const char* key, qs::Color& out) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    std::optional<qs::Color> c;
    if (v->is_string()) c = ParseColor(v->get_ref<const std::string&>());
    if (!c) return Fail(key, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // get_ref cannot throw here, because `c` is only filled from a string. Nine characters are
    // "#RRGGBBAA"; the shorter form has no alpha of its own, so the one in `out` stays.
    float alpha = v->get_ref<const std::string&>().size() == 9 ? c->a : out.a;
    out = {c->r, c->g, c->b, alpha};
    return *this;
}

FieldReader& FieldReader::String(const char* key, std::string& out) {
    const nlohmann::json* v = Take(key);
    if (v == nullptr) return *this;
    if (!v->is_string()) return Fail(key, "must be a string");
    out = v->get<std::string>();
    return *this;
}

FieldReader& FieldReader::Enabled(Component& component) {
    // Starting from the present state makes an absent field set the same state again. After a
    // failure, here or earlier in the chain, the component is not touched.
    bool enabled = component.enabled();
    Bool("enabled", enabled);
    if (good) component.SetEnabled(enabled);
    return *this;
}

bool FieldReader::Finish() {
    if (!good || !fields.is_object()) return good;
    // Every field but the type was taken, each once: none is left unknown. Only otherwise are the
    // names compared, to name the unknown one.
    const size_t fieldCount = fields.size() - (fields.contains("type") ? 1 : 0);
    // With "type", "pivot" and "size" in the object, the count to reach is 3 - 1 = 2.
    if (static_cast<size_t>(foundCount) == fieldCount) return good;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        bool isKnown = false;
        // Compares text, not pointers, with each key asked for; the first field that matches none
        // is the one reported.
        for (int i = 0; i < knownCount && !isKnown; ++i)
            isKnown = key == known[i];
        if (!isKnown) {
            error = fmt::format("unknown field \"{}\"", key);
            good = false;
            break;
        }
    }
    return good;
}

} // namespace qs
