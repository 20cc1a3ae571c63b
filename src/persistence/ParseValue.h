#pragma once
// Conversion of table cells to typed values, independent of the process locale. A failed parse logs
// "ParseValue type:{type}, value:{text}, failed: {why}" and gives nothing.

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "persistence/D2TableMgr.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// A 32-bit integer ("+5", "-3"; surrounding white space ignored), or `fallback` when it is not one.
int ParseIntOr(std::string_view text, int fallback);

bool ParseValueText(std::string_view text, std::string& out);
bool ParseValueText(std::string_view text, int32_t& out);
bool ParseValueText(std::string_view text, int64_t& out);
bool ParseValueText(std::string_view text, float& out);
bool ParseValueText(std::string_view text, bool& out);

template <typename T>
const char* ParseTypeName() {
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "long";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else
        return qs::EnumInfo<T>::typeName.data();
}

// The cell converter: an empty text gives "" for strings and the type's default otherwise; any other
// text is trimmed and parsed (enumerations by value name, ignoring case).
template <typename T>
bool ParseValue(std::string_view value, T& out) {
    out = T{};
    if (value.empty()) return true;
    std::string_view text = TrimWhite(value);
    bool ok;
    const char* why = "not a valid value";
    if constexpr (std::is_enum_v<T>) {
        auto parsed = qs::EnumParse<T>(text, qs::IgnoreCase::Yes);
        ok = parsed.has_value();
        if (ok) out = *parsed;
        why = "no such name";
    } else {
        ok = ParseValueText(text, out);
    }
    if (!ok) {
        out = T{};
        qs::log::Error("ParseValue type:{}, value:{}, failed: {}", ParseTypeName<T>(), value, why);
    }
    return ok;
}
