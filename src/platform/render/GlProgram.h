#pragma once
// A linked shader program and its uniform locations. Building logs nothing itself: it reports what
// failed (with the compiler's own message) so the renderer can log one line and carry on. A program
// found in the cache of linked programs is taken from there, neither compiled nor linked.

#include "platform/render/Gl.h"
#include "platform/render/ProgramCache.h"

#include <span>
#include <string>

namespace qs::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Each source is a list of pieces, compiled as their concatenation. Attribute locations are the
    // shaders' own (layout qualifiers), which a cached binary keeps.
    bool Build(const char* name, std::span<const char* const> vertexSource,
               std::span<const char* const> fragmentSource, std::string& error,
               const ProgramCache& cache = ProgramCache::Default());
    GLuint id() const { return program; }
    // Whether the last Build took the program from the cache.
    bool Cached() const { return cached; }
    // -1 when the program has no such uniform (or the compiler removed it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }
    void Use() const { glUseProgram(program); }

private:
    GLuint program = 0;
    bool cached = false;
};

} // namespace qs::render
