#include "persistence/DoubleText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr int SIGNIFICANT_DIGITS = 15;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string FormatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";

    // "-d.ddddddddddddddde+XXX": the value rounded to 15 significant digits, correctly from its exact
    // binary value; the exponent is read after rounding, so 999999999999999.9 becomes 1E+15.
    char sci[40];
    auto [end, ec] = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
    if (ec != std::errc()) return "NaN";
    std::string_view text(sci, static_cast<size_t>(end - sci));

    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string out;
    if (negative) out += '-';
    if (exponent >= SIGNIFICANT_DIGITS || exponent <= -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    }
    return out;
}

std::optional<double> ParseDouble(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text == "NaN") return std::nan("");
    if (text == "Infinity" || text == "+Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;

    std::string_view number = text;
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    std::string_view unsignedPart = number;
    if (!unsignedPart.empty() && unsignedPart.front() == '-') unsignedPart.remove_prefix(1);
    // from_chars also takes "inf", "nan" and a second sign after '+'; only plain decimals come here.
    if (unsignedPart.empty() || !(IsDigit(unsignedPart.front()) || unsignedPart.front() == '.')) return std::nullopt;

    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
    return value;
}
