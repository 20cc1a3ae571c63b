/*
 * Turns linked GL programs into files and back. KeyOf yields the number that ties the two halves
 * together: Store writes it into the file's header, and Load hands out a program only when the
 * header holds the same number. A zero key or an empty folder makes both do nothing, so a caller
 * can take one path whether or not the cache is on. Load answers every mismatch, short read or
 * refusal with 0, which leaves the caller to build from source.
 */
#include "platform/render/ProgramCache.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace qs::render {

std::filesystem::path ProgramCache::FileOf(const char* name) const {
    std::string file = std::string("program-") + name + ".glbin";
    // Keeps the name to one file directly in the folder: "ui text" becomes program-ui-text.glbin.
    // Names must differ in more than spaces, slashes and dashes, or they would share a file.
    for (char& c : file)
        if (c == ' ' || c == '/') c = '-';
    return folder / file;
}

#ifdef __EMSCRIPTEN__

// WebGL 2 has no program binaries: every program is built from source.
const ProgramCache& ProgramCache::Default() {
    // A default-made cache has an empty folder, so Enabled is false.
    static const ProgramCache off;
    return off;
}

uint64_t ProgramCache::KeyOf(std::span<const char* const>, std::span<const char* const>) {
    return 0;
}

GLuint ProgramCache::Load(const char*, uint64_t) const {
    return 0;
}

bool ProgramCache::Store(const char*, uint64_t, GLuint) const {
    return false;
}

#else

namespace {

constexpr char MAGIC[8] = {'Q', 'S', 'G', 'L', 'P', 'R', 'O', 'G'};
// Goes into both the header and the key. Raise it when FileHeader or the hashing changes, so that
// files of the old shape are turned away.
constexpr uint32_t LAYOUT = 1;
// Far above any program here (Mesa's are tens of KB): a damaged length cannot ask for gigabytes.
constexpr uint32_t MAX_BINARY = 64u << 20;

using Header = ProgramCache::FileHeader;

// Takes the hash so far and returns it carried on, so calls chain: hashing "ab" then "c" equals
// hashing "abc". The multiplication wraps on purpose, and a size of zero returns `h` as it came.
uint64_t Fnv1a(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

constexpr uint64_t FNV_BASIS = 14695981039346656037ull;

// Each piece with its length, so that moving text from one piece to the next changes the key too.
uint64_t HashPieces(uint64_t h, std::span<const char* const> pieces) {
    // Widened to 64 bits so the hashed bytes do not depend on the width of size_t. The pieces
    // {"ab", "c"} feed in 2, 2, ab, 1, c, while {"a", "bc"} feed in 2, 1, a, 2, bc.
    const uint64_t count = pieces.size();
    h = Fnv1a(h, &count, sizeof count);
    for (const char* piece : pieces) {
        const uint64_t length = std::strlen(piece);
        h = Fnv1a(h, &length, sizeof length);
        h = Fnv1a(h, piece, length);
    }
    return h;
}

uint64_t HashString(uint64_t h, GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on an error; that counts as one empty piece, as strlen could not take
    // it.
    const char* const pieces[] = {text != nullptr ? text : ""};
    return HashPieces(h, pieces);
}

} // namespace

const ProgramCache& ProgramCache::Default() {
    // Runs once, at the first call: a folder that cannot be made then leaves the cache off for the
    // rest of the run.
    static const ProgramCache cache = [] {
        const std::filesystem::path dir = DefaultCacheDir();
        std::string error;
        if (!EnsureCacheDir(dir, error)) {
            log::Info("programs: {}; they are built from source at every start", error);
            return ProgramCache();
        }
        return ProgramCache(dir);
    }();
    return cache;
}

uint64_t ProgramCache::KeyOf(std::span<const char* const> vertexSource, std::span<const char* const> fragmentSource) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // GL ES 3.0 lets a driver offer no binary formats at all. The variable also stays 0 if the
    // query fails.
    if (formats <= 0) return 0;
    uint64_t h = Fnv1a(FNV_BASIS, &LAYOUT, sizeof LAYOUT);
    h = HashPieces(h, vertexSource);
    h = HashPieces(h, fragmentSource);
    h = HashString(h, GL_VENDOR);
    h = HashString(h, GL_RENDERER);
    h = HashString(h, GL_VERSION);
    // Zero stands for "no cache".
    return h != 0 ? h : 1;
}

GLuint ProgramCache::Load(const char* name, uint64_t key) const {
    if (!Enabled() || key == 0) return 0;
    const std::filesystem::path path = FileOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 ||
        h.layout != LAYOUT) {
        log::Info("programs: {} is not a program cache file; {} is built from source", path.string(), name);
        return 0;
    }
    // Another source or driver: built again and written over, nothing to say.
    if (h.key != key) return 0;
    // Checked before the vector is sized from it, as the header itself has no checksum.
    if (h.length == 0 || h.length > MAX_BINARY) {
        log::Info("programs: {} has a bad length; {} is built from source", path.string(), name);
        return 0;
    }
    std::vector<char> binary(h.length);
    // Three separate checks: the read fails on a file cut short, peek finds bytes past the stated
    // length, and the hash finds changed ones.
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size())) || in.peek() != EOF ||
        Fnv1a(FNV_BASIS, binary.data(), binary.size()) != h.binaryHash) {
        log::Info("programs: {} is damaged; {} is built from source", path.string(), name);
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A driver may refuse a binary even when the key matches. The loop below stops after eight
    // errors, so a context that keeps reporting them cannot hold the start up.
    if (!ok) {
        // A format the driver does not know is also reported as GL_INVALID_ENUM, which is no fault of
        // the frame that checks for errors next.
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
        }
        log::Info("programs: the driver refused {}'s cached binary; it is built from source", name);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool ProgramCache::Store(const char* name, uint64_t key, GLuint program) const {
    if (!Enabled() || key == 0) return false;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > MAX_BINARY) return false;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return false;
    // The driver may write fewer bytes than it announced; the hash and the length must cover just
    // those.
    binary.resize(static_cast<size_t>(written));
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.layout = LAYOUT;
    h.format = format;
    h.key = key;
    h.binaryHash = Fnv1a(FNV_BASIS, binary.data(), binary.size());
    h.length = static_cast<uint32_t>(binary.size());
    const std::filesystem::path path = FileOf(name);
    // Unique to this process, so two games starting at once never write into one temporary file.
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(getpid());
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        out.close();
        // Read after close, because the last buffered bytes are written there and a full disk may
        // show only then.
        ok = static_cast<bool>(out);
    }
    std::error_code ec;
    // Both paths lie in one folder, so the rename replaces the old file in one step and a reader
    // meets either the old file or the whole new one.
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        log::Info("programs: cannot write {}; {} is built from source at the next start too", path.string(), name);
        return false;
    }
    return true;
}

#endif

} // namespace qs::render
