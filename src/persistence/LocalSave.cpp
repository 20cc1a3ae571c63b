/*
 * Implements the typed reads and writes on top of the preferences store. The plain getters first
 * ask HoldsKindOrNothing whether the stored kind fits, then read the store. Booleans go through
 * the integer calls and doubles through the string calls, so they inherit that check and add their
 * own on the value. A refused value is logged and replaced in the result only; the stored one
 * stays until a set overwrites it.
 */
#include "persistence/LocalSave.h"

#include "engine/core/Log.h"
#include "persistence/DoubleText.h"

#include <cmath>

namespace {

qs::PrefsStore& Store() {
    return qs::PrefsStore::Instance();
}

// Stored texts can be long lists; a log line shows their start.
constexpr size_t MAX_QUOTED = 80;

std::string Quoted(std::string_view text) {
    // The limit applies to the raw text, before Printable, so the quoted form can come out longer
    // than 80.
    if (text.size() <= MAX_QUOTED) return "\"" + qs::log::Printable(text) + "\"";
    return "\"" + qs::log::Printable(text.substr(0, MAX_QUOTED)) + "...\"";
}

// A range as an error line shows it: "1 to 300", or "at least 0" when it has no top.
std::string RangeText(double min, double max) {
    // Only the top may be open; an infinite `min` would be written out as "-Infinity".
    if (std::isinf(max)) return "at least " + FormatDouble(min);
    return FormatDouble(min) + " to " + FormatDouble(max);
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

bool LocalSave::HoldsKindOrNothing(const std::string& key, qs::PrefKind kind, std::string_view fallback) {
    std::optional<qs::PrefKind> held = Store().KindOf(key);
    // A missing key passes without a log line, and the store's getter then supplies the default.
    // `fallback` serves the message only.
    if (!held || *held == kind) return true;
    qs::log::Error("save: {} holds a value of kind {}, not {}; using {}", qs::log::Printable(key),
                   qs::EnumName(*held), qs::EnumName(kind), fallback);
    return false;
}

int32_t LocalSave::GetInt(const std::string& key, int32_t defaultValue) {
    if (!HoldsKindOrNothing(key, qs::PrefKind::Int, std::to_string(defaultValue))) return defaultValue;
    return Store().GetInt(key, defaultValue);
}

int32_t LocalSave::GetInt(const std::string& key, int32_t defaultValue, int32_t min, int32_t max) {
    int32_t value = GetInt(key, defaultValue);
    // Both bounds are included. The default takes the same path when the key is missing, so a
    // default outside the range is still returned, but with an error line each time.
    if (value >= min && value <= max) return value;
    qs::log::Error("save: {} holds {}, outside {} to {}; using {}", qs::log::Printable(key), value, min, max,
                   defaultValue);
    return defaultValue;
}

void LocalSave::SetInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
}

float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    // The float is widened for the message, so a default of 0.1f shows as 0.100000001490116.
    if (!HoldsKindOrNothing(key, qs::PrefKind::Float, FormatDouble(defaultValue))) return defaultValue;
    return Store().GetFloat(key, defaultValue);
}

void LocalSave::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    if (!HoldsKindOrNothing(key, qs::PrefKind::String, Quoted(defaultValue))) return defaultValue;
    return Store().GetString(key, defaultValue);
}

void LocalSave::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    // A missing key comes back as the default's own 0 or 1 and passes the check below; a stored 2
    // is an error, not true.
    int32_t value = GetInt(key, defaultValue ? 1 : 0);
    if (value == 0 || value == 1) return value == 1;
    qs::log::Error("save: {} holds {}, not 0 or 1; using {}", qs::log::Printable(key), value,
                   defaultValue ? 1 : 0);
    return defaultValue;
}

void LocalSave::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

double LocalSave::GetDouble(const std::string& key, double defaultValue) {
    // The default is passed as text, so a missing key goes through the same parse as a stored
    // value.
    std::string defaultText = FormatDouble(defaultValue);
    std::string text = GetString(key, defaultText);
    if (auto value = ParseDouble(text)) return *value;
    ReportBadText(key, text, "a number", defaultText);
    // Parses the default's text again so that bad text and a missing key give the identical
    // double, rounded to 15 digits.
    return ParseDouble(defaultText).value_or(defaultValue);
}

double LocalSave::GetDouble(const std::string& key, double defaultValue, double min, double max) {
    double value = GetDouble(key, defaultValue);
    // The finite check matters for a range without a top, where Infinity <= max would hold.
    if (std::isfinite(value) && value >= min && value <= max) return value;
    qs::log::Error("save: {} holds {}, not a finite number {}; using {}", qs::log::Printable(key),
                   FormatDouble(value), RangeText(min, max), FormatDouble(defaultValue));
    return defaultValue;
}

void LocalSave::SetDouble(const std::string& key, double value) {
    // The buffer is shared with SetList and is overwritten by the next list or double, so two
    // threads must not set such values at once.
    FormatDouble(value, textScratch);
    SetString(key, textScratch);
}

void LocalSave::ReportBadText(std::string_view key, std::string_view text, std::string_view what,
                              std::string_view fallback) {
    qs::log::Error("save: {} holds {}, not {}; using {}", qs::log::Printable(key), Quoted(text), what, fallback);
}

// The last step of GetEnum: neither the stored name nor the default one is known, and `fallback`
// names the E{} it returns.
void LocalSave::ReportBadDefault(std::string_view key, std::string_view defaultName,
                                 std::string_view typeName, std::string_view fallback) {
    qs::log::Error("save: the default {} for {} is not a name of {}; using {}", Quoted(defaultName), key,
                   typeName, fallback);
}
