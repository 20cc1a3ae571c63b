#pragma once
// A quick reader for the JSON that content is written in: ASCII text, strings without \u escapes,
// nesting up to a few hundred levels. It builds the same values nlohmann's parser would (the same
// kinds: unsigned, signed and floating numbers alike, the last of repeated keys) in about half the
// time, since it keeps nothing for error messages and reads no character twice; making the values
// is most of what is left. Anything outside that subset, malformed text included, is left to
// nlohmann's parser, which also says what is wrong and where.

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
    // Any value, nested `depth` levels deep already.
    bool Value(nlohmann::json& out, int depth);

private:
    const char* p;
    const char* end;

    void SkipSpace();
    bool Literal(std::string_view word);
    bool Object(nlohmann::json& out, int depth);
    bool Array(nlohmann::json& out, int depth);
    bool Number(nlohmann::json& out);
};

} // namespace qs
