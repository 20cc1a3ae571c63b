#pragma once
// Linked programs kept as the driver's own binaries in the user's cache folder (one file a program,
// named after it), so that a start after the first neither compiles nor links them. A file serves only
// the program it was written for: its key hashes every piece of both stages' sources and the driver's
// vendor, renderer and version, so a changed shader or an updated driver is built from source and its
// file written over. The browser build has no program binaries (WebGL 2): there the cache is off.

#include "platform/render/Gl.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

namespace qs::render {

class ProgramCache {
public:
    // What a file starts with; the driver's binary follows, `length` bytes.
    struct FileHeader {
        char magic[8];
        uint32_t layout;
        // The driver's name for the binary's format.
        uint32_t format;
        uint64_t key;
        // FNV-1a of the binary: a damaged file is never handed to the driver.
        uint64_t binaryHash;
        uint32_t length;
        uint32_t reserved;
    };

    // Off: nothing is read or written.
    ProgramCache() = default;
    explicit ProgramCache(std::filesystem::path folder) : folder(std::move(folder)) {}
    // The game's: its cache folder, or off when there is none (said in one info line) or in the browser.
    static const ProgramCache& Default();

    bool Enabled() const { return !folder.empty(); }
    std::filesystem::path FileOf(const char* name) const;
    // Zero when the current context cannot give program binaries back.
    static uint64_t KeyOf(std::span<const char* const> vertexSource, std::span<const char* const> fragmentSource);
    // A new linked program from the name's file, or 0 when there is no file for this key, it is damaged
    // or the driver refuses the binary.
    GLuint Load(const char* name, uint64_t key) const;
    // Writes the program's binary as the name's file, through a temporary file renamed into place.
    // False (and nothing left behind) when the driver gives no binary or the folder takes no file.
    bool Store(const char* name, uint64_t key, GLuint program) const;

private:
    std::filesystem::path folder;
};

} // namespace qs::render
