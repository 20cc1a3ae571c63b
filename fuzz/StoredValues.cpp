// Values as the save holds them: table cells through ParseValue, doubles through their text form,
// lists and dictionaries through their JSON, and the typed readers of LocalSave over a store holding a
// key of any kind and value.

#include "FuzzInput.h"
#include "engine/prefs/PrefsStore.h"
#include "persistence/DoubleText.h"
#include "persistence/LocalSave.h"
#include "persistence/ParseValue.h"
#include "persistence/Serialization.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

template <typename T>
void Cell(std::string_view text) {
    T value;
    ParseValue(text, value);
}

// A list that reads is written back and reads again as the same list.
template <typename... Ts>
void RoundTrip(std::string_view text) {
    auto read = Serialization<Ts...>::FromJson(text);
    if (!read) return;
    std::string written = read->ToJson();
    auto again = Serialization<Ts...>::FromJson(written);
    Check(again.has_value());
    Check(again->ToJson() == written);
}

void Doubles(std::string_view text) {
    std::optional<double> value = ParseDouble(text);
    if (!value) return;
    // The text form is stable: what is written reads back to a value written the same way.
    std::string written = FormatDouble(*value);
    std::optional<double> back = ParseDouble(written);
    Check(back.has_value());
    Check(FormatDouble(*back) == written);
}

void Readers(std::string_view key, uint8_t kind, std::string_view text, int32_t number) {
    qs::PrefsStore& store = qs::PrefsStore::Instance();
    store.OpenInMemory();
    const std::string k(key);
    switch (kind % 3) {
    case 0:
        store.SetInt(k, number);
        break;
    case 1:
        store.SetFloat(k, std::bit_cast<float>(number));
        break;
    default:
        store.SetString(k, std::string(text));
        break;
    }
    const int32_t level = LocalSave::GetInt(k, 1, 1, 300);
    Check(level >= 1 && level <= 300);
    LocalSave::GetBool(k, false);
    LocalSave::GetFloat(k, 0.5f);
    LocalSave::GetString(k, "default");
    const double gold = LocalSave::GetDouble(k, 10, 0, std::numeric_limits<double>::infinity());
    Check(std::isfinite(gold) && gold >= 0);
    LocalSave::GetDouble(k, 0);
    LocalSave::GetEnum<qs::PrefKind>(k, "int");
    LocalSave::GetList<int32_t>(k);
    LocalSave::GetList<std::string>(k);
    LocalSave::GetList<double>(k);
    LocalSave::GetList<bool>(k);
    store.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    fuzz::Input input(data, size);
    const uint8_t kind = input.Take<uint8_t>();
    const int32_t number = input.Take<int32_t>();
    const std::string_view key = input.TakeText();
    const std::string_view text = input.Rest();

    Cell<std::string>(text);
    Cell<int32_t>(text);
    Cell<int64_t>(text);
    Cell<float>(text);
    Cell<bool>(text);
    Cell<qs::PrefKind>(text);
    ParseIntOr(text, -1);
    Doubles(text);
    RoundTrip<int32_t>(text);
    RoundTrip<int64_t>(text);
    RoundTrip<float>(text);
    RoundTrip<double>(text);
    RoundTrip<bool>(text);
    RoundTrip<std::string>(text);
    RoundTrip<std::string, int32_t>(text);
    RoundTrip<int32_t, double>(text);
    Readers(key, kind, text, number);
    return 0;
}
