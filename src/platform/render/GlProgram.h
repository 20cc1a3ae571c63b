#pragma once
// A linked shader program and its uniform locations. Building logs nothing itself: it reports what
// failed (with the compiler's own message) so the renderer can log one line and carry on.

#include "platform/render/Gl.h"

#include <span>
#include <string>

namespace qs::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Each source is a list of pieces, compiled as their concatenation.
    bool Build(const char* name, std::span<const char* const> vertexSource,
               std::span<const char* const> fragmentSource, std::string& error);
    GLuint id() const { return program; }
    // -1 when the program has no such uniform (or the compiler removed it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }
    void Use() const { glUseProgram(program); }

private:
    GLuint program = 0;
};

} // namespace qs::render
