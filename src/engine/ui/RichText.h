#pragma once
// The rich-text colour tag of texts: `<color=#RRGGBB>...</color>` (or `#RRGGBBAA`, the value optionally in
// quotes), nested as deep as wanted. Parsing turns a source text into the text as shown, without its
// tags, and the runs of that text with their colours. A tag that is malformed, or has no partner, is not
// a tag: it is shown as plain text.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct TextRun {
    uint32_t start = 0;  // byte offset into the shown text
    uint32_t length = 0; // bytes
    // Runs outside every tag have no colour of their own: they take the text's colour.
    bool hasColor = false;
    Color color{};
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Fills `shown` and `runs` (both cleared first; their capacity is reused). Runs cover `shown` without gaps,
// in order, none empty, and neighbours differ in colour.
void ParseRichText(std::string_view source, std::string& shown, std::vector<TextRun>& runs);

} // namespace qs
