/*
 * Turns a text with colour tags into plain text and coloured runs, in two passes. The first
 * collects the tags in source order and pairs a closing tag with the latest opening tag still
 * waiting. The second copies the text between paired tags, with a stack of the colours in force.
 * An opening tag counts only if its partner turns up later, so nothing can be copied before the
 * pairing is done.
 */
#include "engine/ui/RichText.h"

namespace qs {
namespace {

constexpr std::string_view OPEN_PREFIX = "<color=";
constexpr std::string_view CLOSE_TAG = "</color>";

struct Tag {
    size_t at = 0;
    size_t length = 0;
    bool open = false;
    bool matched = false;
    Color color{};
};

// Scratch space, reused from call to call so that changing a text in steady play does not allocate.
struct Scratch {
    std::vector<Tag> tags;
    std::vector<size_t> openTags;
    std::vector<Color> colors;
};

Scratch& Buffers() {
    static Scratch scratch;
    return scratch;
}

// An opening tag at `at`, if one is there and well formed.
bool ReadOpenTag(std::string_view s, size_t at, Tag& tag) {
    if (s.compare(at, OPEN_PREFIX.size(), OPEN_PREFIX) != 0) return false;
    size_t end = s.find('>', at + OPEN_PREFIX.size());
    if (end == std::string_view::npos) return false;
    std::string_view value = s.substr(at + OPEN_PREFIX.size(), end - at - OPEN_PREFIX.size());
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    auto color = ParseColor(value);
    if (!color) return false;
    tag = {at, end + 1 - at, true, false, *color};
    return true;
}

void AddRun(std::vector<TextRun>& runs, size_t start, size_t length, const std::vector<Color>& colors) {
    if (length == 0) return;
    bool hasColor = !colors.empty();
    Color color = hasColor ? colors.back() : Color{};
    // Extends the last run when the colour is unchanged, so an empty tag pair between two plain
    // letters still gives one run of length 2.
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.hasColor == hasColor && (!hasColor || last.color == color)) {
            last.length += static_cast<uint32_t>(length);
            return;
        }
    }
    runs.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(length), hasColor, color});
}

} // namespace

void ParseRichText(std::string_view source, std::string& shown, std::vector<TextRun>& runs) {
    // The source must not be a view of `shown`, which is emptied before the source is read.
    shown.clear();
    runs.clear();
    Scratch& b = Buffers();
    b.tags.clear();
    b.openTags.clear();
    b.colors.clear();

    // First find the well-formed tags and pair them; the unpaired ones stay text.
    for (size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1)) {
        Tag tag;
        if (ReadOpenTag(source, at, tag)) {
            b.openTags.push_back(b.tags.size());
            b.tags.push_back(tag);
        } else if (source.compare(at, CLOSE_TAG.size(), CLOSE_TAG) == 0 && !b.openTags.empty()) {
            // With two opening tags and one closing tag, the inner one is paired and the outer one
            // stays text.
            b.tags[b.openTags.back()].matched = true;
            b.openTags.pop_back();
            b.tags.push_back({at, CLOSE_TAG.size(), false, true, {}});
        }
    }

    size_t from = 0;
    for (const Tag& tag : b.tags) {
        if (!tag.matched) continue;
        shown.append(source.substr(from, tag.at - from));
        // The piece is already appended, so it starts at the new size less its length: one plain
        // letter, then one coloured letter, gives 2 - 1 = 1.
        AddRun(runs, shown.size() - (tag.at - from), tag.at - from, b.colors);
        if (tag.open)
            b.colors.push_back(tag.color);
        else
            b.colors.pop_back();
        from = tag.at + tag.length;
    }
    shown.append(source.substr(from));
    AddRun(runs, shown.size() - (source.size() - from), source.size() - from, b.colors);
}

} // namespace qs
