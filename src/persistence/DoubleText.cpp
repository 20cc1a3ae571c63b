/*
 * Converts doubles to save text and back. FormatDouble lets to_chars do the rounding in scientific
 * form, takes the digits and exponent out of that text and lays them out anew as plain or exponent
 * form. ParseDouble handles the special words itself, leaves the number to from_chars, and calls
 * DecimalExponent only to tell too large from too small.
 */
#include "persistence/DoubleText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace {

// Fewer than the 17 digits an exact round trip can need, so a value may come back with its last
// bits changed; text of up to 15 digits keeps its value.
constexpr int SIGNIFICANT_DIGITS = 15;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten of the first significant digit of a well-formed unsigned decimal ("12.5e3" gives 4,
// "0.03" gives -2), or 0 when there is none.
long DecimalExponent(std::string_view text) {
    size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        // An exponent too long for a long is far beyond either end of the range anyway.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
            exponent = digits.starts_with('-') ? LONG_MIN / 2 : LONG_MAX / 2;
    }
    size_t point = mantissa.find('.');
    size_t wholeDigits = point == std::string_view::npos ? mantissa.size() : point;
    for (size_t i = 0; i < mantissa.size(); ++i) {
        // Leading zeros and the point are passed over but still count in `i`. In "12.5e3" the '1'
        // is at 0 of 2 whole digits, so 2 - 0 - 1 = 1, plus 3 gives 4; in "0.03" the '3' is at 3,
        // so 1 - 3 = -2.
        if (mantissa[i] == '.' || mantissa[i] == '0') continue;
        long position = i < wholeDigits ? static_cast<long>(wholeDigits - i) - 1
                                        : static_cast<long>(wholeDigits) - static_cast<long>(i);
        // The halved limits above leave room for this sum, which would otherwise overflow.
        return exponent + position;
    }
    return 0;
}

} // namespace

std::string FormatDouble(double value) {
    std::string out;
    FormatDouble(value, out);
    return out;
}

void FormatDouble(double value, std::string& out) {
    out.clear();
    if (std::isnan(value)) {
        out = "NaN";
        return;
    }
    if (std::isinf(value)) {
        out = value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // Also true for negative zero, which therefore loses its sign.
    if (value == 0) {
        out = "0";
        return;
    }

    // "-d.ddddddddddddddde+XXX": the value rounded to 15 significant digits, correctly from its exact
    // binary value; the exponent is read after rounding, so 999999999999999.9 becomes 1E+15.
    char sci[40];
    // Precision in scientific form counts the digits after the point, hence one less than the
    // significant digits.
    auto [end, ec] =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
    if (ec != std::errc()) {
        out = "NaN";
        return;
    }
    std::string_view text(sci, static_cast<size_t>(end - sci));

    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t e = text.find('e');
    // At most SIGNIFICANT_DIGITS, within the small-string buffer.
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    // 150 arrives as "1.50000000000000e+02" and leaves "15" with exponent 2.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars refuses a leading '+', and the exponent would stay 0.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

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
        // Pads to two digits, so 1e-5 ends in "E-05"; three-digit exponents are written in full.
        if (magnitude < 10) out += '0';
        char number[8];
        out.append(number, std::to_chars(number, number + sizeof number, magnitude).ptr);
    } else if (exponent < 0) {
        out += "0.";
        // For 0.05 the exponent is -2 and the digits are "5": one zero goes between "0." and the
        // 5.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // Digits before the point. For 150 that is 3, so "15" gets one zero; for 12.5 it is 2, so
        // "125" splits into "12" and "5".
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
}

std::optional<double> ParseDouble(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text == "NaN") return std::nan("");
    if (text == "Infinity" || text == "+Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;

    // from_chars takes neither a leading '+' nor "inf" and "nan" written in other ways than ours.
    std::string_view number = text;
    bool plus = !number.empty() && number.front() == '+';
    if (plus) number.remove_prefix(1);
    std::string_view unsignedPart = number;
    // The minus is skipped only when no plus was taken, so "+-5" fails the digit check below.
    if (!plus && !unsignedPart.empty() && unsignedPart.front() == '-') unsignedPart.remove_prefix(1);
    if (unsignedPart.empty() || !(IsDigit(unsignedPart.front()) || unsignedPart.front() == '.'))
        return std::nullopt;

    double value = 0;
    auto [ptr, ec] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // The whole text must be used up, so "12abc" gives nothing instead of 12. An out-of-range
    // number passes, as from_chars still moves past it.
    if (ptr != number.data() + number.size()) return std::nullopt;
    // from_chars leaves `value` untouched here and does not say which end was passed. The sign of
    // the decimal exponent decides: "1e400" gives 400 and the largest double, "1e-400" gives -400
    // and zero.
    if (ec == std::errc::result_out_of_range) {
        bool negative = number.front() == '-';
        if (DecimalExponent(unsignedPart) < 0) return negative ? -0.0 : 0.0;
        return negative ? -DBL_MAX : DBL_MAX;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}
