#pragma once
// The text form of 64-bit floats in saves: the general format with 15 significant digits. At most 15
// significant digits, '.' as decimal point, no group separators, no trailing zeros; exponent form
// ("E", a sign, at least two digits) when the decimal exponent is 15 or more, or -5 or less. So 150 is
// "150", 0.1 + 0.2 is "0.3", 1e20 is "1E+20" and 1e-5 is "1E-05". Neither side depends on the process
// locale.

#include <optional>
#include <string>
#include <string_view>

// NaN is "NaN", the infinities "Infinity" and "-Infinity"; negative zero is written "0".
std::string FormatDouble(double value);
// The same into `out`, whose buffer is reused.
void FormatDouble(double value, std::string& out);

// Everything FormatDouble writes and ordinary decimal text ("1e20", "+2.5", "-0.5", ".5"), with spaces
// around it ignored; nothing for anything else. A number beyond the range of a double reads as the
// largest finite double of its sign (so the 15-digit text of the largest double, which rounds above
// it, reads back as that double), and one too small as zero.
std::optional<double> ParseDouble(std::string_view text);
