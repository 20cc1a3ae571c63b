#pragma once
// The language the screens speak, and the lookup of a screen text in the language table. English
// texts are their own keys; Chinese texts come from the table's "CN" column. The language is chosen
// once at start-up (from the system's locale, or the player's choice) and can be changed later, which
// tells every localised label through LangChange.

#include "frame/Singleton.h"

#include <optional>
#include <string>
#include <string_view>

enum class Language { English, Chinese, ChineseSimplified };

class LangMgr : public Singleton<LangMgr> {
public:
    Language Current() const { return current; }
    // Sends LangChange when the language changes.
    void SetCurrent(Language language);
    bool IsChinese() const { return current == Language::Chinese || current == Language::ChineseSimplified; }

    // The language table has loaded: every localised label shows its text again. Until then a text shows
    // its key, and no key counts as missing.
    void OnTableLoaded();
    bool TableLoaded() const { return tableLoaded; }

    // The text shown for `key` in the current language: the "CN" cell in Chinese, else the key; a
    // backslash and "n" become a line break; an empty key or cell gives the key. A key the table lacks
    // gives the key and logs "error RefLanguage key:" with it.
    std::string GetText(std::string_view key) const;

    // "en" or "zh"; nothing for any other text.
    static std::optional<Language> Parse(std::string_view name);
    // The language of a POSIX locale name ("zh_CN.UTF-8" is Chinese; "C", "POSIX" and the rest English).
    static Language FromLocaleName(std::string_view locale);
    // The language of the system: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
    static Language FromEnvironment();

private:
    friend class Singleton<LangMgr>;
    LangMgr() = default;

    Language current = Language::English;
    bool tableLoaded = false;
};
