#pragma once
// Names of enumeration values, for saves, tables and log lines. An enumeration opts in by
// specialising EnumInfo with its type name and the list of its values and names:
//
//   template <> struct qs::EnumInfo<GameState> {
//       static constexpr std::string_view typeName = "GameState";
//       static constexpr std::pair<GameState, std::string_view> entries[] = {{GameState::None, "None"}, ...};
//   };

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qs {

template <typename E>
struct EnumInfo;

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The value's name, or empty when the value has none.
template <typename E>
std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumInfo<E>::entries)
        if (v == value) return name;
    return {};
}

// The value's name, or its number when it has no name.
template <typename E>
std::string EnumNameOrNumber(E value) {
    auto name = EnumName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

enum class IgnoreCase { No, Yes };

template <typename E>
std::optional<E> EnumParse(std::string_view name, IgnoreCase ignoreCase = IgnoreCase::No) {
    for (const auto& [v, n] : EnumInfo<E>::entries) {
        if (ignoreCase == IgnoreCase::Yes ? EqualsIgnoreCase(n, name) : n == name) return v;
    }
    return std::nullopt;
}

} // namespace qs
