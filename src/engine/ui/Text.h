#pragma once
// A text label: its string, font size, colour and alignment in its rectangle. With rich text on, the
// colour tag is parsed once when the text is set, and the renderer reads the shown text and its runs.
// Texts with behaviour of their own derive from it and stay texts to everything that looks for one
// (lookups, the renderer, the scripts); their content fields join the text's own.

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace qs {

class Text : public Graphic {
    QS_COMPONENT(Text)
public:
    int fontSize = 28; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    const std::string& text() const { return source; }
    void SetText(std::string_view value);
    bool richText() const { return rich; }
    void SetRichText(bool value);

    // The text as shown (tags removed when rich text is on) and its runs: the renderer's input.
    const std::string& shownText() const { return shown; }
    const std::vector<TextRun>& runs() const { return runList; }

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    // A derived text reads its own fields here, in the same pass as the text's, so an unknown or
    // malformed field of either is caught alike.
    virtual void ReadMoreFields(FieldReader& /*reader*/) {}

private:
    void Reparse();

    std::string source;
    bool rich = true;
    std::string shown;
    std::vector<TextRun> runList;
};

} // namespace qs
