#include "engine/content/JsonReader.h"

#include <bit>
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

bool IsPlain(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c != '"' && c != '\\' && c >= 0x20 && c < 0x80;
}

// The first character of [s, end) that ends a plain run of a string: a quote, a backslash, a control
// character or a byte beyond ASCII. Eight at a time: each term below marks the bytes of its kind, and
// since a term can only mark wrongly above a byte it marked rightly, the lowest mark is the first.
const char* PlainRunEnd(const char* s, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ONES = 0x0101010101010101u;
        constexpr std::uint64_t HIGHS = 0x8080808080808080u;
        while (end - s >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s, 8);
            const std::uint64_t quote = w ^ (ONES * '"');
            const std::uint64_t backslash = w ^ (ONES * '\\');
            const std::uint64_t marks = ((quote - ONES) & ~quote) | ((backslash - ONES) & ~backslash) |
                                        ((w - ONES * 0x20) & ~w) | w;
            if ((marks & HIGHS) != 0) return s + (std::countr_zero(marks & HIGHS) >> 3);
            s += 8;
        }
    }
    while (s != end && IsPlain(*s)) ++s;
    return s;
}

// The end of a run of spaces (indentation), eight at a time.
const char* SpaceRunEnd(const char* s, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - s >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s, 8);
            const std::uint64_t others = w ^ 0x2020202020202020u;
            if (others != 0) return s + (std::countr_zero(others) >> 3);
            s += 8;
        }
    }
    while (s != end && *s == ' ') ++s;
    return s;
}

} // namespace

JsonCursor::JsonCursor(std::string_view text)
    : begin(text.data()), p(text.data()), end(text.data() + text.size()) {}

size_t JsonCursor::Mark() {
    SkipSpace();
    return static_cast<size_t>(p - begin);
}

void JsonCursor::Rewind(size_t mark) {
    p = begin + mark;
}

std::string_view JsonCursor::TextSince(size_t mark) const {
    return {begin + mark, static_cast<size_t>(p - begin) - mark};
}

bool JsonCursor::Floats(float* out, int count) {
    if (!Take('[')) return false;
    NumberValue n;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !Take(',')) return false;
        SkipSpace();
        if (p == end || !Number(n)) return false;
        // As get<float> converts each kind of number.
        switch (n.kind) {
        case NumberValue::UNSIGNED: out[i] = static_cast<float>(n.u); break;
        case NumberValue::SIGNED: out[i] = static_cast<float>(n.i); break;
        default: out[i] = static_cast<float>(n.d);
        }
    }
    return Take(']');
}

void JsonCursor::SkipSpaceRun() {
    // The space after a comma or a colon, most of all.
    if (end - p >= 2 && p[0] == ' ' && static_cast<unsigned char>(p[1]) > ' ') {
        ++p;
        return;
    }
    while (p != end) {
        if (*p == ' ')
            p = SpaceRunEnd(p, end);
        else if (*p == '\n' || *p == '\r' || *p == '\t')
            ++p;
        else
            return;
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
    p = PlainRunEnd(p, end);
    if (p == end || (*p != '"' && *p != '\\')) return false;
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
        p = PlainRunEnd(p, end);
        if (p == end || (*p != '"' && *p != '\\')) return false;
        out.append(start, p);
    }
    ++p;
    return true;
}

bool JsonCursor::PlainString(std::string_view& out) {
    SkipSpace();
    if (p == end || *p != '"') return false;
    const char* start = p + 1;
    const char* stop = PlainRunEnd(start, end);
    if (stop == end || *stop != '"') return false;
    out = std::string_view(start, static_cast<size_t>(stop - start));
    p = stop + 1;
    return true;
}

// JSON's number grammar. Integers are unsigned when not negative and signed when negative, as in
// nlohmann's parser; one that might not fit 64 bits is left to it (it turns them into doubles).
bool JsonCursor::Number(nlohmann::json& out) {
    NumberValue n;
    if (!Number(n)) return false;
    switch (n.kind) {
    case NumberValue::UNSIGNED: out = n.u; break;
    case NumberValue::SIGNED: out = n.i; break;
    default: out = n.d;
    }
    return true;
}

bool JsonCursor::Number(NumberValue& out) {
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
        if (negative) {
            out.kind = NumberValue::SIGNED;
            out.i = -static_cast<std::int64_t>(v);
        } else {
            out.kind = NumberValue::UNSIGNED;
            out.u = v;
        }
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
        out.kind = NumberValue::FLOATING;
        out.d = negative ? -v : v;
        return true;
    }
    out.kind = NumberValue::FLOATING;
    auto [ptr, ec] = std::from_chars(start, p, out.d);
    return ec == std::errc() && ptr == p;
}

bool ReadPlainJson(std::string_view text, nlohmann::json& out) {
    JsonCursor in(text);
    return in.Value(out, 0) && in.AtEnd();
}

} // namespace qs
