#pragma once
// JSON wrappers for values saved as text. A list is written as an object with one member, "target",
// holding the array, compact: {"target":[3,1,0]}, and {"target":[]} when empty. A dictionary is
// written as its keys and its values in two parallel arrays, {"keys":[...],"values":[...]}; reading
// pairs the first n of each, n being the shorter length.
//
// Elements are booleans, numbers or strings. Reading is strict: text that is not JSON, lacks the
// member, or holds an element of another type or a number beyond the element's range gives nothing.
// Nothing here throws.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace serialization_detail {

template <typename T>
constexpr bool IS_ELEMENT = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

// The element type as log lines name it.
template <typename T>
constexpr const char* ElementTypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_floating_point_v<T>)
        return "double";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "long";
    else
        return "integer";
}

template <typename T>
nlohmann::json ToElement(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        // Through the float's shortest text, so that 0.1f is written 0.1 rather than its double expansion.
        char text[32];
        auto end = std::to_chars(text, text + sizeof text, value).ptr;
        double wide = 0;
        std::from_chars(text, end, wide);
        return wide;
    } else {
        return value;
    }
}

template <typename T>
bool FromElement(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (!std::in_range<T>(v)) return false;
            out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (!std::in_range<T>(v)) return false;
            out = static_cast<T>(v);
        } else {
            return false;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        // JSON has no infinity: a number beyond T's range would be written back as null.
        const double v = j.get<double>();
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max()))) return false;
        out = static_cast<T>(v);
    } else {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
    }
    return true;
}

template <typename T>
nlohmann::json ToArray(const std::vector<T>& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const T& v : list)
        array.push_back(ToElement(v));
    return array;
}

template <typename T>
bool FromArray(const nlohmann::json& object, const char* member, std::vector<T>& out) {
    auto it = object.find(member);
    if (it == object.end() || !it->is_array()) return false;
    out.clear();
    out.reserve(it->size());
    for (const auto& element : *it) {
        T v{};
        if (!FromElement(element, v)) return false;
        out.push_back(std::move(v));
    }
    return true;
}

inline std::optional<nlohmann::json> ParseObject(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Booleans and integers are written by hand into the caller's buffer, exactly as nlohmann writes them,
// so that a list written again (every periodic save) reuses the buffer instead of building a tree.
template <typename T>
constexpr bool IS_WRITTEN_DIRECTLY = std::is_integral_v<T>;

template <typename T>
void AppendElement(std::string& out, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else {
        char text[24];
        out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
}

inline std::string Dump(const nlohmann::json& j) {
    // Invalid UTF-8 in a string is replaced rather than thrown about.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace serialization_detail

template <typename... Ts>
class Serialization;

template <typename T>
class Serialization<T> {
    static_assert(serialization_detail::IS_ELEMENT<T>, "list elements are booleans, numbers or strings");

public:
    std::vector<T> target;

    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T> ToList() const { return target; }

    std::string ToJson() const {
        std::string out;
        WriteJson(target, out);
        return out;
    }

    // The JSON text of `list` into `out`, replacing what it held.
    static void WriteJson(const std::vector<T>& list, std::string& out) {
        if constexpr (serialization_detail::IS_WRITTEN_DIRECTLY<T>) {
            out.assign(R"({"target":[)");
            for (size_t i = 0; i < list.size(); ++i) {
                if (i > 0) out += ',';
                serialization_detail::AppendElement<T>(out, list[i]);
            }
            out += "]}";
        } else {
            nlohmann::json j = nlohmann::json::object();
            j["target"] = serialization_detail::ToArray(list);
            out = serialization_detail::Dump(j);
        }
    }

    static std::optional<Serialization> FromJson(std::string_view text) {
        auto j = serialization_detail::ParseObject(text);
        Serialization s;
        if (!j || !serialization_detail::FromArray(*j, "target", s.target)) return std::nullopt;
        return s;
    }
};

template <typename TKey, typename TValue>
class Serialization<TKey, TValue> {
    static_assert(serialization_detail::IS_ELEMENT<TKey> && serialization_detail::IS_ELEMENT<TValue>,
                  "dictionary keys and values are booleans, numbers or strings");

public:
    // As last read; ToJson() writes the pairs of `target` instead.
    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;

    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    std::map<TKey, TValue> ToDictionary() const { return target; }

    std::string ToJson() const {
        std::vector<TKey> k;
        std::vector<TValue> v;
        k.reserve(target.size());
        v.reserve(target.size());
        for (const auto& [key, value] : target) {
            k.push_back(key);
            v.push_back(value);
        }
        nlohmann::json j = nlohmann::json::object();
        j["keys"] = serialization_detail::ToArray(k);
        j["values"] = serialization_detail::ToArray(v);
        return serialization_detail::Dump(j);
    }

    // A key that comes twice keeps its first value.
    static std::optional<Serialization> FromJson(std::string_view text) {
        auto j = serialization_detail::ParseObject(text);
        Serialization s;
        if (!j || !serialization_detail::FromArray(*j, "keys", s.keys) ||
            !serialization_detail::FromArray(*j, "values", s.values))
            return std::nullopt;
        size_t n = std::min(s.keys.size(), s.values.size());
        for (size_t i = 0; i < n; ++i)
            s.target.emplace(s.keys[i], s.values[i]);
        return s;
    }
};
