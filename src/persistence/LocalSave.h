#pragma once
// The game's typed view of the preferences store. Every get reads the store and every set writes it;
// nothing is cached here, and values reach the disk only at SaveAll(). On top of the store's three
// kinds: booleans are integers 1 and 0 (only 1 reads true), 64-bit floats are text (see DoubleText.h),
// enumeration values are their names, and lists are the JSON text of Serialization<T>.
//
// A stored text that cannot be decoded, a value of another kind than the read asks for, a boolean
// other than 0 or 1, and a number outside the range its reader gives all read as the default, with
// one error line naming the key.

#include "engine/core/EnumNames.h"
#include "engine/prefs/PrefsStore.h"
#include "persistence/Serialization.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class LocalSave {
public:
    static void DeleteAll();
    static bool SaveAll();
    // Progress the player paid for or earned at once (a purchase, a merge, a sale, a world bought) asks
    // for a flush; the start-up component flushes at the end of the frame.
    static void RequestFlush() { flushRequested = true; }
    // Whether a flush was asked for since the last call.
    static bool TakeFlushRequest() {
        bool was = flushRequested;
        flushRequested = false;
        return was;
    }
    static bool HasKey(const std::string& key);

    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    // A value outside [min, max] reads as the default.
    static int32_t GetInt(const std::string& key, int32_t defaultValue, int32_t min, int32_t max);
    static void SetInt(const std::string& key, int32_t value);
    // Keyed by the enumeration value's name (its number when it has none).
    template <typename E>
    requires std::is_enum_v<E>
    static int32_t GetInt(E obj, int32_t defaultValue) {
        return GetInt(qs::EnumNameOrNumber(obj), defaultValue);
    }
    template <typename E>
    requires std::is_enum_v<E>
    static void SetInt(E obj, int32_t value) { SetInt(qs::EnumNameOrNumber(obj), value); }

    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);

    // A missing key reads as the default after a round trip through the text form, exactly as if the
    // default had been stored.
    static double GetDouble(const std::string& key, double defaultValue);
    // Also a value that is not finite, or lies outside [min, max], reads as the default.
    static double GetDouble(const std::string& key, double defaultValue, double min, double max);
    static void SetDouble(const std::string& key, double value);

    template <typename E>
    requires std::is_enum_v<E>
    static void SetEnum(const std::string& key, E value) { SetString(key, qs::EnumNameOrNumber(value)); }
    // Names are matched exactly. A default that is not a name reads as E{}, with an error line.
    template <typename E>
    requires std::is_enum_v<E>
    static E GetEnum(const std::string& key, const std::string& defaultName) {
        std::string name = GetString(key, defaultName);
        if (auto value = qs::EnumParse<E>(name)) return *value;
        if (name != defaultName) {
            ReportBadText(key, name, "a name of " + std::string(qs::EnumInfo<E>::typeName), defaultName);
            if (auto value = qs::EnumParse<E>(defaultName)) return *value;
        }
        ReportBadDefault(key, defaultName, qs::EnumInfo<E>::typeName, qs::EnumNameOrNumber(E{}));
        return E{};
    }

    template <typename T>
    static void SetList(const std::string& key, const std::vector<T>& list) {
        Serialization<T>::WriteJson(list, textScratch);
        SetString(key, textScratch);
    }
    // A missing key or an empty string gives an empty list and leaves the key as it is.
    template <typename T>
    static std::vector<T> GetList(const std::string& key) {
        std::string text = GetString(key, "");
        if (text.empty()) return {};
        if (auto wrapper = Serialization<T>::FromJson(text)) return std::move(wrapper->target);
        ReportBadText(key, text, std::string("a list of ") + serialization_detail::ElementTypeName<T>(),
                      "an empty list");
        return {};
    }

private:
    static inline bool flushRequested = false;
    // The text of the value being set (a list, a double): a record written again unchanged, as every
    // periodic save writes them, reuses this buffer and allocates nothing.
    static inline std::string textScratch;

    // "save: KEY holds "TEXT", not WHAT; using FALLBACK"
    static void ReportBadText(std::string_view key, std::string_view text, std::string_view what,
                              std::string_view fallback);
    static void ReportBadDefault(std::string_view key, std::string_view defaultName,
                                 std::string_view typeName, std::string_view fallback);
    // True when `key` holds a value of `kind` or nothing; otherwise logs that it holds another kind.
    static bool HoldsKindOrNothing(const std::string& key, qs::PrefKind kind, std::string_view fallback);
};
