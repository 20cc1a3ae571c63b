/*
 * Keeps a label's shown text and runs in step with its source: each change of the string or the
 * rich-text switch ends in Reparse.
 */
#include "engine/ui/Text.h"

#include "engine/content/FieldReader.h"

namespace qs {

void Text::SetText(std::string_view value) {
    if (value == source) return;
    source.assign(value);
    Reparse();
}

void Text::SetRichText(bool value) {
    if (value == rich) return;
    rich = value;
    Reparse();
}

void Text::Reparse() {
    if (rich) {
        ParseRichText(source, shown, runList);
        return;
    }
    shown = source;
    runList.clear();
    // Plain text is one run without a colour; an empty text has no runs, just as with rich text.
    if (!shown.empty()) runList.push_back({0, static_cast<uint32_t>(shown.size()), false, {}});
}

bool Text::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    ReadGraphicFields(r);
    // Read into a local, so `source` is replaced only once Finish has accepted the fields.
    std::string value = source;
    r.String("text", value)
        .Int("fontSize", fontSize, 1, 1000)
        .Enum("alignment", alignment)
        .Bool("richText", rich)
        .Bool("bold", bold);
    ReadMoreFields(r);
    if (!r.Finish()) return false;
    source = std::move(value);
    Reparse();
    return true;
}

} // namespace qs
