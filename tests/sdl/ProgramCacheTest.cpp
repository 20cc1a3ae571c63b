// Programs taken from the cache of linked programs draw what the compiled ones draw; a damaged,
// refused or stale file is never used: the program is built from source and the file written again.

#include "platform/render/GlProgram.h"
#include "support/TempDir.h"
#include "sdl/OffscreenGl.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using qs::render::GlProgram;
using qs::render::ProgramCache;

namespace {

// Each test draws one triangle with a program under test and compares the pixels, byte for byte,
// with those of a program built without a cache. Build gets a name, the sources and the cache, and
// Cached tells whether the program came from the file, so a test can change the file or the
// sources between two builds and see which way was taken. All of it needs the context that SetUp
// opens and a driver that offers program binaries.
constexpr int SIZE = 32;

// The colour varies over the triangle, and the attributes sit at locations other than their order, so
// a binary that lost its locations or its uniforms draws something else.
const char* const VS[] = {"#version 300 es\n", R"(
layout(location = 3) in vec2 aPosition;
layout(location = 1) in vec3 aColor;
uniform vec2 uOffset;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition + uOffset, 0.0, 1.0);
}
)"};
const char* const FS[] = {"#version 300 es\n", R"(
precision mediump float;
uniform float uScale;
in vec3 vColor;
out vec4 oColor;
void main() {
#ifdef INVERT
    oColor = vec4(1.0 - vColor * uScale, 1.0);
#else
    oColor = vec4(vColor * uScale, 1.0);
#endif
}
)"};
// The define goes into the first piece because GLSL ES wants the version line before anything
// else; the body is the very same text as in FS.
const char* const FS_INVERTED[] = {"#version 300 es\n#define INVERT\n", FS[1]};

// 64-bit FNV-1a: xor in a byte, then multiply, wrapping at 64 bits. The cast to unsigned char
// matters, since a negative char would be sign-extended and flip the upper bits. It has to agree
// with the hash kept in the file's header, or the case that forges a binary would be stopped
// before it reaches the driver.
uint64_t Fnv1a(const char* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return h;
}

class ProgramCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string glError;
        ASSERT_TRUE(gl.Open(SIZE, SIZE, glError)) << glError;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // Without a binary format nothing could be stored, and every check for a cached program
        // would fail for that reason alone.
        ASSERT_GT(formats, 0) << "this driver gives no program binaries";
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
    }

    void TearDown() override {
        // TearDown runs even when SetUp stopped early, and GL calls need a context. Names still 0
        // are ignored by the delete calls.
        if (gl.IsOpen()) {
            glDeleteBuffers(1, &buffer);
            glDeleteVertexArrays(1, &vao);
        }
        gl.Close();
    }

    std::vector<uint8_t> Draw(const GlProgram& program) {
        // Five floats a vertex: x and y, then red, green and blue. The stride is 20 bytes and the
        // colour begins at byte 8.
        const float vertices[] = {-0.9f, -0.8f, 1.0f, 0.2f, 0.1f,  //
                                  0.8f,  -0.6f, 0.1f, 0.9f, 0.3f,  //
                                  -0.1f, 0.9f,  0.2f, 0.3f, 0.95f};
        glViewport(0, 0, SIZE, SIZE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program.Use();
        // Uniforms are set on the program in use, so Use comes first. Neither value is the zero a
        // fresh link gives: a lost uScale would draw black. The offset keeps the triangle inside
        // the view, the first corner going from (-0.9, -0.8) to (-0.85, -0.9).
        glUniform2f(program.Uniform("uOffset"), 0.05f, -0.1f);
        glUniform1f(program.Uniform("uScale"), 0.8f);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        // 32 x 32 x 4 = 4096 bytes; rows of four-byte pixels need no padding under GL's default
        // pack alignment.
        std::vector<uint8_t> pixels(static_cast<size_t>(SIZE) * SIZE * 4);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Built from source, without any cache.
    std::vector<uint8_t> Reference(std::span<const char* const> fs) {
        GlProgram program;
        std::string error;
        EXPECT_TRUE(program.Build("reference", VS, fs, error, ProgramCache()));
        return Draw(program);
    }

    // Declared before cache, which is built from its path.
    testsupport::TempDir dir{"qs-programs"};
    ProgramCache cache{dir.Path()};
    testsupport::OffscreenGl gl;
    GLuint vao = 0;
    GLuint buffer = 0;
};

TEST_F(ProgramCacheTest, ALoadedProgramDrawsWhatTheCompiledOneDraws) {
    const std::vector<uint8_t> reference = Reference(FS);
    std::string error;
    GlProgram compiled;
    ASSERT_TRUE(compiled.Build("flat", VS, FS, error, cache)) << error;
    EXPECT_FALSE(compiled.Cached());
    ASSERT_TRUE(std::filesystem::exists(cache.FileOf("flat")));
    GlProgram loaded;
    ASSERT_TRUE(loaded.Build("flat", VS, FS, error, cache)) << error;
    EXPECT_TRUE(loaded.Cached());
    // Both programs are alive here, so equal ids would mean one GL object and a comparison with
    // itself.
    EXPECT_NE(loaded.id(), compiled.id());
    for (const char* uniform : {"uOffset", "uScale"})
        EXPECT_EQ(loaded.Uniform(uniform), compiled.Uniform(uniform)) << uniform;
    EXPECT_EQ(Draw(compiled), reference);
    EXPECT_EQ(Draw(loaded), reference);
    // The picture is not blank: the comparison can fail.
    EXPECT_NE(reference, std::vector<uint8_t>(reference.size(), 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One way to spoil the file's bytes in place. A std::function is used because one of the cases
// captures setFormat, which a plain function pointer could not hold.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

TEST_F(ProgramCacheTest, ADamagedOrRefusedFileIsBuiltFromSourceAndWrittenAgain) {
    using Header = ProgramCache::FileHeader;
    // Copied bytewise, since a field inside a string's buffer is not an object of its type.
    const auto setFormat = [](std::string& f, uint32_t format) {
        std::memcpy(f.data() + offsetof(Header, format), &format, sizeof format);
    };
    const Damage damages[] = {
        {"empty", [](std::string& f) { f.clear(); }},
        {"header cut short", [](std::string& f) { f.resize(sizeof(Header) - 3); }},
        {"binary cut short", [](std::string& f) { f.pop_back(); }},
        {"a byte too many", [](std::string& f) { f.push_back('x'); }},
        {"other magic", [](std::string& f) { f[0] = 'X'; }},
        {"other layout", [](std::string& f) { f[offsetof(Header, layout)] ^= 0x40; }},
        {"huge length", [](std::string& f) { std::memset(f.data() + offsetof(Header, length), 0xff, 4); }},
        {"a byte of the binary changed", [](std::string& f) { f[sizeof(Header) + (f.size() - sizeof(Header)) / 2] ^= 1; }},
        // Past our own checks: the driver itself refuses these.
        {"a format the driver does not know",
         [&](std::string& f) {
             uint32_t format = 0;
             std::memcpy(&format, f.data() + offsetof(Header, format), sizeof format);
             // Starting from the stored format guarantees another value, whatever the driver's own
             // is.
             setFormat(f, format + 0x1234);
         }},
        {"a binary the driver cannot read",
         [](std::string& f) {
             // Xor with a nonzero value changes each byte it touches, here bytes 0, 7, 14 and so
             // on of the binary.
             for (size_t i = sizeof(Header); i < f.size(); i += 7)
                 f[i] = static_cast<char>(f[i] ^ 0x5a);
             // With the hash made to fit the altered bytes, the file passes the cache's own check
             // and the driver has to judge it.
             const uint64_t hash = Fnv1a(f.data() + sizeof(Header), f.size() - sizeof(Header));
             std::memcpy(f.data() + offsetof(Header, binaryHash), &hash, sizeof hash);
         }},
    };
    const std::vector<uint8_t> reference = Reference(FS);
    const std::filesystem::path file = cache.FileOf("flat");
    std::string error;
    {
        // The scope ends this program before the damage begins; only its file is carried on.
        GlProgram first;
        ASSERT_TRUE(first.Build("flat", VS, FS, error, cache)) << error;
    }
    const std::string good = testsupport::ReadBytes(file);
    // There must be bytes after the header, as some cases index into the binary.
    ASSERT_GT(good.size(), sizeof(Header));
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Every case starts from the good bytes, so damages never add up.
        std::string bytes = good;
        d.apply(bytes);
        ASSERT_TRUE(testsupport::WriteBytes(file, bytes));
        GlProgram rebuilt;
        ASSERT_TRUE(rebuilt.Build("flat", VS, FS, error, cache)) << error;
        EXPECT_FALSE(rebuilt.Cached());
        EXPECT_EQ(Draw(rebuilt), reference);
        // A second build that loads from the file proves that the first one replaced the damaged
        // bytes.
        GlProgram again;
        ASSERT_TRUE(again.Build("flat", VS, FS, error, cache)) << error;
        EXPECT_TRUE(again.Cached());
        EXPECT_EQ(Draw(again), reference);
    }
    // The driver raises a GL error for a format it does not know; one left pending by Build would
    // show up here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramCacheTest, AChangedSourceIsNotServedTheOldBinary) {
    const std::vector<uint8_t> plain = Reference(FS);
    const std::vector<uint8_t> inverted = Reference(FS_INVERTED);
    // If both sources drew alike, the pictures below could not tell an old binary from a new one.
    ASSERT_NE(plain, inverted);
    std::string error;
    // Each change of source under one name: the file holds the one before.
    const std::span<const char* const> sources[] = {FS, FS_INVERTED, FS};
    // Returning to FS in the last round finds the inverted program's file, so the first binary is
    // not expected to have survived.
    const std::vector<uint8_t>* expected[] = {&plain, &inverted, &plain};
    for (size_t i = 0; i < std::size(sources); ++i) {
        SCOPED_TRACE(i);
        GlProgram program;
        ASSERT_TRUE(program.Build("flat", VS, sources[i], error, cache)) << error;
        EXPECT_FALSE(program.Cached());
        EXPECT_EQ(Draw(program), *expected[i]);
    }
    // The same text cut into other pieces is another source too.
    const std::string whole = std::string(FS[0]) + FS[1];
    // Holds only a pointer into whole, which must outlive it.
    const char* const joined[] = {whole.c_str()};
    EXPECT_NE(ProgramCache::KeyOf(VS, FS), ProgramCache::KeyOf(VS, joined));
    // The same two sources in swapped stages must give another key, so the order of the stages
    // counts.
    EXPECT_NE(ProgramCache::KeyOf(VS, FS), ProgramCache::KeyOf(FS, VS));
    EXPECT_EQ(ProgramCache::KeyOf(VS, FS), ProgramCache::KeyOf(VS, FS));
}

TEST_F(ProgramCacheTest, AFolderThatTakesNoFileLeavesProgramsBuiltFromSource) {
    const std::vector<uint8_t> reference = Reference(FS);
    const ProgramCache nowhere(dir.Path() / "missing" / "folder");
    std::string error;
    // The second round would load from a file if the first had managed to store one.
    for (int i = 0; i < 2; ++i) {
        GlProgram program;
        ASSERT_TRUE(program.Build("flat", VS, FS, error, nowhere)) << error;
        EXPECT_FALSE(program.Cached());
        EXPECT_EQ(Draw(program), reference);
    }
    // Building must not create the missing folders, not even the outer one.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
    // Nothing is left beside the files either: no temporary file outlives a write.
    GlProgram stored;
    ASSERT_TRUE(stored.Build("flat", VS, FS, error, cache)) << error;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // The one file is the program just stored; a leftover temporary would make it two.
    EXPECT_EQ(files, 1u);
}

} // namespace
