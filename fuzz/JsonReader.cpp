// Content's quick JSON reader against nlohmann's parser: whatever text the quick reader takes, nlohmann
// must take too and make the same values, of the same kinds (dumped, an unsigned 1, a signed 1 and a
// 1.0 read differently). Text the quick reader leaves goes to nlohmann in the game, so only what it
// accepts is compared.

#include "engine/content/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json quick;
    if (!qs::ReadPlainJson(text, quick)) return 0;
    nlohmann::json full = nlohmann::json::parse(text, nullptr, false);
    if (full.is_discarded()) std::abort();
    if (quick.dump() != full.dump()) std::abort();
    return 0;
}
