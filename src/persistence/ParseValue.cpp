/*
 * Holds the per-type parsers that ParseValue picks by overload, plus ParseIntOr for callers that
 * want a fallback and no log line. The parsers report failure by returning false, and ParseValue
 * does the logging.
 */
#include "persistence/ParseValue.h"

#include "persistence/D2TableMgr.h"

#include <charconv>

namespace {
template <typename I>
bool ParseInteger(std::string_view text, I& out) {
    text = TrimWhite(text);
    // from_chars does not accept a leading '+'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    I v{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Refuses numbers too large for the type and trailing text such as "12abc"; `out` is then left
    // as it was.
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}
} // namespace

int ParseIntOr(std::string_view text, int fallback) {
    int32_t v = 0;
    return ParseInteger(text, v) ? v : fallback;
}

bool ParseValueText(std::string_view text, std::string& out) {
    // Copied as given: ParseValue has already trimmed the text.
    out = std::string(text);
    return true;
}

bool ParseValueText(std::string_view text, int32_t& out) {
    return ParseInteger(text, out);
}

bool ParseValueText(std::string_view text, int64_t& out) {
    return ParseInteger(text, out);
}

bool ParseValueText(std::string_view text, float& out) {
    text = TrimWhite(text);
    if (text == "0") {
        out = 0;
        return true;
    }
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseValueText(std::string_view text, bool& out) {
    text = TrimWhite(text);
    // Only the two words count, in any case; "1" and "0" are refused.
    if (qs::EqualsIgnoreCase(text, "true"))
        out = true;
    else if (qs::EqualsIgnoreCase(text, "false"))
        out = false;
    else
        return false;
    return true;
}
