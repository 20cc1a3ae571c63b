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

} // namespace qs
