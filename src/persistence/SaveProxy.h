#pragma once
// The save keys of one owner (the gold balance, one world, one upgrade of one world, the guide). The
// owner's prefix is its parts, each followed by "_"; a value's full key is the prefix, one more "_"
// and the value's name, so the separator before the name is doubled: {"Currency"} and "Gold" give
// "Currency__Gold", {"Upgrade", "AddCrane", "World0"} and "Level" give
// "Upgrade_AddCrane_World0__Level". Values are encoded as LocalSave encodes them.

#include "persistence/LocalSave.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class SaveProxy {
public:
    explicit SaveProxy(const std::vector<std::string>& parts);

    std::string GetSaveKey(std::string_view key) const;

    bool GetBool(std::string_view key, bool defaultValue) const;
    void SetBool(std::string_view key, bool value) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max) const;
    void SetInt(std::string_view key, int32_t value) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetFloat(std::string_view key, float value) const;
    std::string GetString(std::string_view key, const std::string& defaultValue) const;
    void SetString(std::string_view key, const std::string& value) const;
    double GetDouble(std::string_view key, double defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue, double min, double max) const;
    void SetDouble(std::string_view key, double value) const;

    template <typename E>
    requires std::is_enum_v<E>
    void SetEnum(std::string_view key, E value) const { LocalSave::SetEnum(KeyFor(key), value); }
    template <typename E>
    requires std::is_enum_v<E> E GetEnum(std::string_view key, const std::string& defaultName)
    const { return LocalSave::GetEnum<E>(GetSaveKey(key), defaultName); }

    template <typename T>
    void SetList(std::string_view key, const std::vector<T>& list) const {
        LocalSave::SetList(KeyFor(key), list);
    }
    template <typename T>
    std::vector<T> GetList(std::string_view key) const {
        return LocalSave::GetList<T>(GetSaveKey(key));
    }

private:
    // The full key in a buffer that each set reuses: the periodic save writes every record again, and a
    // record that has not changed then costs no allocation.
    const std::string& KeyFor(std::string_view key) const;

    // The prefix: every part followed by "_".
    std::string baseSaveKey;
    mutable std::string keyScratch;
};
