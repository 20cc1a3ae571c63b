// The preferences store's file: any bytes as prefs.sqlite, opened as the save tool inspects it and as the
// game opens it (which moves a damaged file aside and may fall back to a last good copy), then read.

#include "FuzzInput.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    static const testsupport::TempDir dir("qs-fuzz-prefs");
    fuzz::Input input(data, size);
    const uint8_t how = input.Take<uint8_t>();
    const std::string_view file = input.Rest();
    dir.Clear();
    dir.Write(qs::PrefsStore::FILE_NAME, file);
    // Half the time the same bytes lie beside it as the last good copy.
    if (how & 2) dir.Write(std::string(qs::PrefsStore::FILE_NAME) + qs::PrefsStore::COPY_SUFFIX, file);

    qs::PrefsStore store;
    const qs::PrefsOpenMode mode = how & 1 ? qs::PrefsOpenMode::Play : qs::PrefsOpenMode::Inspect;
    const bool opened = store.Open(dir.Path(), mode);
    for (const qs::PrefsEntry& entry : store.Entries()) {
        if (store.KindOf(entry.key) != entry.Kind()) std::abort();
        store.GetInt(entry.key, 0);
        store.GetFloat(entry.key, 0);
        store.GetString(entry.key, "");
    }
    // A store the game opened takes a change and saves it.
    if (opened && mode == qs::PrefsOpenMode::Play) {
        store.SetInt("fuzz", 1);
        if (!store.SaveAll()) std::abort();
    }
    store.Close();
    return 0;
}
