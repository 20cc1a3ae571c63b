#include "engine/content/JsonReader.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace qs {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

JsonCursor::JsonCursor(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

void JsonCursor::SkipSpace() {
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) {
        ++p;
        // Indentation comes in runs of spaces, passed eight at a time.
        while (end - p >= 8 && std::memcmp(p, "        ", 8) == 0) p += 8;
    }
}

bool JsonCursor::Take(char c) {
    SkipSpace();
    if (p == end || *p != c) return false;
    ++p;
    return true;
}

bool JsonCursor::AtEnd() {
    SkipSpace();
    return p == end;
}

bool JsonCursor::Literal(std::string_view word) {
    if (static_cast<size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word)
        return false;
    p += word.size();
    return true;
}

bool JsonCursor::Value(nlohmann::json& out, int depth) {
    SkipSpace();
    if (p == end) return false;
    switch (*p) {
    case '{':
        return Object(out, depth + 1);
    case '[':
        return Array(out, depth + 1);
    case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
    }
    case 't':
        out = true;
        return Literal("true");
    case 'f':
        out = false;
        return Literal("false");
    case 'n':
        out = nullptr;
        return Literal("null");
    default:
        return Number(out);
    }
}

bool JsonCursor::Object(nlohmann::json& out, int depth) {
    if (depth > MAX_DEPTH) return false;
    ++p;
    out = nlohmann::json::object();
    auto& object = out.get_ref<nlohmann::json::object_t&>();
    SkipSpace();
    if (p != end && *p == '}') {
        ++p;
        return true;
    }
    std::string key;
    while (true) {
        SkipSpace();
        if (p == end || *p != '"' || !String(key)) return false;
        SkipSpace();
        if (p == end || *p != ':') return false;
        ++p;
        // A repeated key keeps its last value, as nlohmann's parser does.
        auto slot = object.try_emplace(key).first;
        if (!Value(slot->second, depth)) return false;
        SkipSpace();
        if (p == end) return false;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p != '}') return false;
        ++p;
        return true;
    }
}

bool JsonCursor::Array(nlohmann::json& out, int depth) {
    if (depth > MAX_DEPTH) return false;
    ++p;
    out = nlohmann::json::array();
    auto& array = out.get_ref<nlohmann::json::array_t&>();
    // Most arrays in content are points and sizes of three numbers: one allocation, not three.
    array.reserve(4);
    SkipSpace();
    if (p != end && *p == ']') {
        ++p;
        return true;
    }
    while (true) {
        array.emplace_back();
        if (!Value(array.back(), depth)) return false;
        SkipSpace();
        if (p == end) return false;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p != ']') return false;
        ++p;
        return true;
    }
}

// ASCII strings with the short escapes only; \u escapes and other bytes go to nlohmann's parser,
// which checks their UTF-8 and surrogate pairs.
bool JsonCursor::String(std::string& out) {
    SkipSpace();
    if (p == end || *p != '"') return false;
    ++p;
    const char* start = p;
    while (p != end && *p != '"' && *p != '\\') {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x80) return false;
        ++p;
    }
    if (p == end) return false;
    out.assign(start, p);
    while (*p == '\\') {
        if (++p == end) return false;
        switch (*p) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;
        }
        ++p;
        start = p;
        while (p != end && *p != '"' && *p != '\\') {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x20 || c >= 0x80) return false;
            ++p;
        }
        if (p == end) return false;
        out.append(start, p);
    }
    ++p;
    return true;
}


// JSON's number grammar. Integers are unsigned when not negative and signed when negative, as in
// nlohmann's parser; one that might not fit 64 bits is left to it (it turns them into doubles).
bool JsonCursor::Number(nlohmann::json& out) {
    const char* start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end || !IsDigit(*p)) return false;
    if (*p == '0') {
        ++p;
    } else {
        while (p != end && IsDigit(*p)) ++p;
    }
    const char* digitsEnd = p;
    const char* fractionEnd = nullptr;
    bool integer = true;
    if (p != end && *p == '.') {
        integer = false;
        ++p;
        if (p == end || !IsDigit(*p)) return false;
        while (p != end && IsDigit(*p)) ++p;
        fractionEnd = p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        fractionEnd = nullptr;
        integer = false;
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !IsDigit(*p)) return false;
        while (p != end && IsDigit(*p)) ++p;
    }
    const char* digits = start + (negative ? 1 : 0);
    if (integer) {
        if (digitsEnd - digits > 18) return false;
        std::uint64_t v = 0;
        for (const char* d = digits; d != digitsEnd; ++d) v = v * 10 + static_cast<std::uint64_t>(*d - '0');
        if (negative)
            out = -static_cast<std::int64_t>(v);
        else
            out = v;
        return true;
    }
    // Up to 15 digits with a point and no exponent: the digits as an integer and the power of ten
    // are both exact doubles, so their quotient is the correctly rounded value from_chars gives
    // (where doubles are worked out in double precision).
    if (FLT_EVAL_METHOD == 0 && fractionEnd != nullptr && fractionEnd - digits - 1 <= 15) {
        static constexpr double POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t m = 0;
        for (const char* d = digits; d != fractionEnd; ++d)
            if (d != digitsEnd) m = m * 10 + static_cast<std::uint64_t>(*d - '0');
        const double v = static_cast<double>(m) / POWERS[fractionEnd - digitsEnd - 1];
        out = negative ? -v : v;
        return true;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(start, p, v);
    if (ec != std::errc() || ptr != p) return false;
    out = v;
    return true;
}

bool ReadPlainJson(std::string_view text, nlohmann::json& out) {
    JsonCursor in(text);
    return in.Value(out, 0) && in.AtEnd();
}

} // namespace qs
