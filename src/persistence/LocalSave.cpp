#include "persistence/LocalSave.h"

#include "engine/core/Log.h"
#include "persistence/DoubleText.h"

namespace {

qs::PrefsStore& Store() {
    return qs::PrefsStore::Instance();
}

// Stored texts can be long lists; a log line shows their start.
constexpr size_t MAX_QUOTED = 80;

std::string Quoted(std::string_view text) {
    if (text.size() <= MAX_QUOTED) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, MAX_QUOTED)) + "...\"";
}

} // namespace

void LocalSave::DeleteAll() {
    Store().DeleteAll();
}

bool LocalSave::SaveAll() {
    return Store().SaveAll();
}

bool LocalSave::HasKey(const std::string& key) {
    return Store().HasKey(key);
}

int32_t LocalSave::GetInt(const std::string& key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}

void LocalSave::SetInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
}

float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

void LocalSave::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

void LocalSave::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

double LocalSave::GetDouble(const std::string& key, double defaultValue) {
    std::string defaultText = FormatDouble(defaultValue);
    std::string text = GetString(key, defaultText);
    if (auto value = ParseDouble(text)) return *value;
    ReportBadText(key, text, "a number", defaultText);
    return ParseDouble(defaultText).value_or(defaultValue);
}

void LocalSave::SetDouble(const std::string& key, double value) {
    SetString(key, FormatDouble(value));
}

void LocalSave::ReportBadText(std::string_view key, std::string_view text, std::string_view what,
                              std::string_view fallback) {
    qs::log::Error("save: {} holds {}, not {}; using {}", key, Quoted(text), what, fallback);
}

void LocalSave::ReportBadDefault(std::string_view key, std::string_view defaultName,
                                 std::string_view typeName, std::string_view fallback) {
    qs::log::Error("save: the default {} for {} is not a name of {}; using {}", Quoted(defaultName), key,
                   typeName, fallback);
}
