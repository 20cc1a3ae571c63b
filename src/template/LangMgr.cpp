/*
 * Chooses the language and turns a text key into the text to show. GetText goes from key to table
 * row to the current language's cell, and falls back to the key where a step finds nothing.
 * SetCurrent and OnTableLoaded store the new state before they send LangChange, so a label that
 * asks again gets the new text.
 */
#include "template/LangMgr.h"

#include "engine/core/Log.h"
#include "frame/Send.h"
#include "persistence/RefLanguage.h"

#include <cstdlib>

namespace {

std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end or before another letter is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

void LangMgr::SetCurrent(Language language) {
    if (language == current) return;
    current = language;
    Send::SendMsg(SendType::LangChange);
}

void LangMgr::OnTableLoaded() {
    tableLoaded = true;
    Send::SendMsg(SendType::LangChange);
}

std::string LangMgr::GetText(std::string_view key) const {
    if (key.empty()) return {};
    if (!tableLoaded) return WithLineBreaks(key);
    const auto& table = RefLanguage::cacheMap();
    auto row = table.find(std::string(key));
    if (row == table.end()) {
        qs::log::Error("error RefLanguage key:" + std::string(key));
        return WithLineBreaks(key);
    }
    const std::string& value = IsChinese() ? row->second.CN : row->second.Key;
    return WithLineBreaks(value.empty() ? key : std::string_view(value));
}

std::optional<Language> LangMgr::Parse(std::string_view name) {
    if (name == "en") return Language::English;
    if (name == "zh") return Language::ChineseSimplified;
    return std::nullopt;
}

Language LangMgr::FromLocaleName(std::string_view locale) {
    // "zh" must be the whole language part: "zh_CN.UTF-8" passes by its '_', "zha" doesn't. The
    // length test comes first so that locale[2] exists when it is read.
    if (locale.size() >= 2 && locale.substr(0, 2) == "zh" && (locale.size() == 2 || locale[2] == '_' ||
                                                               locale[2] == '.' || locale[2] == '-' || locale[2] == '@'))
        return Language::ChineseSimplified;
    return Language::English;
}

Language LangMgr::FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides alone: LC_ALL "C" with LANG "zh_CN" gives English.
        if (value != nullptr && *value != '\0') return FromLocaleName(value);
    }
    return Language::English;
}
