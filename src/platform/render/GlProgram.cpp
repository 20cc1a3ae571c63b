/*
 * Turns pieces of GLSL into a linked program: Build asks the cache first, and otherwise compiles
 * both stages, links them and offers the result to the cache. The held program is replaced only
 * after success, so a failed Build leaves the earlier one in use. The object owns its program, so
 * Build and the destructor need the GL context current.
 */
#include "platform/render/GlProgram.h"

#include <vector>

namespace qs::render {
namespace {

GLuint Compile(GLenum kind, std::span<const char* const> source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, static_cast<GLsizei>(source.size()), source.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text is a terminated, empty string even when the driver
    // reports no log.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (program != 0) glDeleteProgram(program);
}

bool GlProgram::Build(const char* name, std::span<const char* const> vertexSource,
                      std::span<const char* const> fragmentSource, std::string& error,
                      const ProgramCache& cache) {
    // Zero also marks a disabled cache below, where it skips the retrievable hint.
    const uint64_t key = cache.Enabled() ? ProgramCache::KeyOf(vertexSource, fragmentSource) : 0;
    if (GLuint loaded = cache.Load(name, key); loaded != 0) {
        if (program != 0) glDeleteProgram(program);
        program = loaded;
        cached = true;
        return true;
    }
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vs == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
#ifndef __EMSCRIPTEN__
    // Takes effect at the next link, so it has to come before glLinkProgram.
    if (key != 0) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(p, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string(name) + " program: " + text.data();
        glDeleteProgram(p);
        return false;
    }
    if (program != 0) glDeleteProgram(program);
    program = p;
    cached = false;
    cache.Store(name, key, p);
    return true;
}

} // namespace qs::render
