/*
 * Puts the owner's prefix in front of a value's name and hands the call on to LocalSave. Reads
 * build a new string for the full key, while writes share one scratch buffer inside the object, so
 * even a const set changes the object's state.
 */
#include "persistence/SaveProxy.h"

// With no parts the prefix stays empty, and the full key for "Gold" is then "_Gold".
SaveProxy::SaveProxy(const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        baseSaveKey += part;
        baseSaveKey += '_';
    }
}

std::string SaveProxy::GetSaveKey(std::string_view key) const {
    std::string full;
    // Prefix, separator and name: "Currency_" and "Gold" need 9 + 1 + 4 = 14 characters, so the
    // appends below do not reallocate.
    full.reserve(baseSaveKey.size() + 1 + key.size());
    full += baseSaveKey;
    full += '_';
    full += key;
    return full;
}

// The result refers to keyScratch, so the next call on the same object overwrites it. Use it at
// once, and do not set values through one proxy from two threads.
const std::string& SaveProxy::KeyFor(std::string_view key) const {
    keyScratch.assign(baseSaveKey);
    keyScratch += '_';
    keyScratch += key;
    return keyScratch;
}

bool SaveProxy::GetBool(std::string_view key, bool defaultValue) const {
    return LocalSave::GetBool(GetSaveKey(key), defaultValue);
}

void SaveProxy::SetBool(std::string_view key, bool value) const {
    LocalSave::SetBool(KeyFor(key), value);
}

int32_t SaveProxy::GetInt(std::string_view key, int32_t defaultValue) const {
    return LocalSave::GetInt(GetSaveKey(key), defaultValue);
}

int32_t SaveProxy::GetInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max) const {
    return LocalSave::GetInt(GetSaveKey(key), defaultValue, min, max);
}

void SaveProxy::SetInt(std::string_view key, int32_t value) const {
    LocalSave::SetInt(KeyFor(key), value);
}

float SaveProxy::GetFloat(std::string_view key, float defaultValue) const {
    return LocalSave::GetFloat(GetSaveKey(key), defaultValue);
}

void SaveProxy::SetFloat(std::string_view key, float value) const {
    LocalSave::SetFloat(KeyFor(key), value);
}

std::string SaveProxy::GetString(std::string_view key, const std::string& defaultValue) const {
    return LocalSave::GetString(GetSaveKey(key), defaultValue);
}

void SaveProxy::SetString(std::string_view key, const std::string& value) const {
    LocalSave::SetString(KeyFor(key), value);
}

double SaveProxy::GetDouble(std::string_view key, double defaultValue) const {
    return LocalSave::GetDouble(GetSaveKey(key), defaultValue);
}

double SaveProxy::GetDouble(std::string_view key, double defaultValue, double min, double max) const {
    return LocalSave::GetDouble(GetSaveKey(key), defaultValue, min, max);
}

void SaveProxy::SetDouble(std::string_view key, double value) const {
    LocalSave::SetDouble(KeyFor(key), value);
}
