#pragma once
// A quick reader for the JSON that content is written in: ASCII text, strings without \u escapes,
// nesting up to a few hundred levels. It builds the same values nlohmann's parser would (the same
// kinds: unsigned, signed and floating numbers alike, the last of repeated keys) in about half the
// time, since it keeps nothing for error messages and reads no character twice; making the values
// is most of what is left. Anything outside that subset, malformed text included, is left to
// nlohmann's parser, which also says what is wrong and where.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace qs {

// Reads `text` into `out` and returns true; false (with `out` unspecified) where the text is outside
// the subset above or not JSON.
bool ReadPlainJson(std::string_view text, nlohmann::json& out);

// The reader itself, for a format's own reader that walks the text and keeps only what it needs
// (templates). Each call skips the space before what it reads and returns false where the text is
// not what it asked for or leaves the subset; the caller then gives up on the text.
class JsonCursor {
public:
    // Deeper text is rare enough to leave to nlohmann's parser, which needs no stack of its own.
    static constexpr int MAX_DEPTH = 256;

    explicit JsonCursor(std::string_view text);

    // Passes the character `c`, or returns false and stays.
    bool Take(char c);
    // Nothing but space is left.
    bool AtEnd();
    bool String(std::string& out);
    // A string without escapes, as a view of the text (which must outlive it); false for one with
    // escapes, having passed only the space before it.
    bool PlainString(std::string_view& out);
    // Any value, nested `depth` levels deep already.
    bool Value(nlohmann::json& out, int depth);
    // An array of exactly `count` numbers, each converted to float as nlohmann's get<float> converts
    // the value Value reads, without making the array.
    bool Floats(float* out, int count);

    // Where the next value starts (after any space), to come back to or to cut the text from.
    size_t Mark();
    void Rewind(size_t mark);
    // The text from `mark` to where the cursor stands.
    std::string_view TextSince(size_t mark) const;

private:
    const char* begin;
    const char* p;
    const char* end;

    void SkipSpace() {
        // Every character that starts a value or ends one is above a space.
        if (p == end || static_cast<unsigned char>(*p) <= ' ') SkipSpaceRun();
    }
    void SkipSpaceRun();
    bool Literal(std::string_view word);
    bool Object(nlohmann::json& out, int depth);
    bool Array(nlohmann::json& out, int depth);
    // A number as nlohmann's parser keeps it, before it is made a value.
    struct NumberValue {
        enum Kind { UNSIGNED, SIGNED, FLOATING } kind = UNSIGNED;
        std::uint64_t u = 0;
        std::int64_t i = 0;
        double d = 0;
    };
    bool Number(nlohmann::json& out);
    bool Number(NumberValue& out);
};

} // namespace qs
