// OpenGL ES is opened when the window first draws, not when the process starts: a headless run never
// draws, and the library and its dispatcher (libGLESv2, libGLdispatch) cost every start their mapping,
// relocation and set-up. The functions the renderer, the screenshots, the tests and the benchmarks call
// are defined here and reach the library through dlsym; GLES3/gl3.h stays the interface. The window's
// GL context comes from SDL, which opens the same library for an OpenGL ES context, so these are the
// functions that linking the library gave.
//
// When the library cannot be opened there is no context either (SDL reports that); a call then does
// nothing and returns zero.

#ifndef __EMSCRIPTEN__

#include <GLES3/gl31.h>
#include <dlfcn.h>
#include <type_traits>

namespace {

// The loop in Library() takes the first name that opens, so the order counts. The versioned name
// is the one the runtime package installs and the one that fixes the library's binary interface.
// The bare name is usually a link that comes with development files, so it serves only as a second
// try.
constexpr const char* LIBRARY_NAMES[] = {"libGLESv2.so.2", "libGLESv2.so"};

// The handle of the GL library, shared by every forwarder through Find(). The first call opens it
// and later calls return the stored value. A failure is stored as well: once both names have
// failed, the result stays null for the rest of the process and nothing tries again. The handle is
// never closed, because the forwarders keep pointers into the library in their own statics and
// those would dangle after a dlclose.
void* Library() {
    // A local static is initialised on the first pass through this line, and the language makes
    // other threads that arrive meanwhile wait for it, so the library is opened once even when two
    // first calls race. The lambda wraps the loop so that the handle can be const.
    static void* const handle = [] {
        // RTLD_NOW resolves the library's own references while it is opened, so a library with an
        // unresolved function yields null here and the next name gets its turn, instead of failing
        // later in the middle of a frame. RTLD_LOCAL keeps its symbols from serving libraries
        // loaded afterwards; the forwarders don't need them there, since they ask through the
        // handle.
        for (const char* name : LIBRARY_NAMES)
            if (void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return h;
        // The cast gives both return statements of the lambda the type void*. A plain nullptr
        // would be deduced as std::nullptr_t, and the lambda would not compile.
        return static_cast<void*>(nullptr);
    }();
    return handle;
}

// Looks up one function and returns it as a typed pointer, or null when the library did not open
// or has no such symbol. Fn is a function type rather than a pointer type: for glClear it is a
// function taking a GLbitfield and returning void, and the result is a pointer to that. The cast
// checks nothing, so the type given must be the function's real signature.
template <typename Fn>
Fn* Find(const char* name) {
    void* handle = Library();
    // The null test must come before dlsym. With glibc a null handle is RTLD_DEFAULT, which
    // searches the program's global symbols instead of failing, and that search could come back
    // with a forwarder of this very name, which would then call itself without end. A real handle
    // limits the search to the library and what it depends on.
    return handle != nullptr ? reinterpret_cast<Fn*>(dlsym(handle, name)) : nullptr;
}

// What a forwarder returns when it has no function to call: zero for integers and enums, null for
// GLsync and for the string of glGetString. Callers see glCreateShader give 0 and
// glCheckFramebufferStatus give something other than GL_FRAMEBUFFER_COMPLETE, but glGetError gives
// 0, which reads as no error. Output parameters are not written at all, so a caller of
// glGetShaderiv or glGenBuffers keeps whatever its variable held before and should initialise it.
template <typename R>
R Nothing() {
    // For a void function the return is discarded at compile time and control runs off the end,
    // which is allowed only for void. Any other R gets a value-initialised result.
    if constexpr (!std::is_void_v<R>) return R{};
}

} // namespace

// Each forwarder looks its function up once.
#define QS_GL_FORWARD(ret, name, params, args)                                                               \
    extern "C" ret GL_APIENTRY name params {                                                                 \
        static auto* const fn = Find<ret GL_APIENTRY params>(#name);                                         \
        if (fn == nullptr) return Nothing<ret>();                                                            \
        return fn args;                                                                                      \
    }

// One entry per GL function: return type, name, parameter list, and the same parameter names in
// the same order as arguments. The parentheses keep each list a single macro argument despite its
// commas; a function without parameters is written (void) and (). The header declares these
// functions too, so an entry whose parameter types differ from it does not compile, which is what
// keeps the unchecked cast in Find() right. A newly used GL function needs an entry here. A name
// that dlsym does not find keeps its null pointer, and its calls silently do nothing from then on.
QS_GL_FORWARD(void, glActiveTexture, (GLenum texture), (texture))
QS_GL_FORWARD(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))
QS_GL_FORWARD(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
QS_GL_FORWARD(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
QS_GL_FORWARD(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
QS_GL_FORWARD(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
QS_GL_FORWARD(void, glBindVertexArray, (GLuint array), (array))
QS_GL_FORWARD(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
QS_GL_FORWARD(void, glBlendFuncSeparate,
              (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),
              (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))
QS_GL_FORWARD(void, glBlitFramebuffer,
              (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
               GLint dstY1, GLbitfield mask, GLenum filter),
              (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter))
QS_GL_FORWARD(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
              (target, size, data, usage))
QS_GL_FORWARD(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
              (target, offset, size, data))
QS_GL_FORWARD(GLenum, glCheckFramebufferStatus, (GLenum target), (target))
QS_GL_FORWARD(void, glClear, (GLbitfield mask), (mask))
QS_GL_FORWARD(void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),
              (red, green, blue, alpha))
QS_GL_FORWARD(GLenum, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout),
              (sync, flags, timeout))
QS_GL_FORWARD(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),
              (red, green, blue, alpha))
QS_GL_FORWARD(void, glCompileShader, (GLuint shader), (shader))
QS_GL_FORWARD(GLuint, glCreateProgram, (void), ())
QS_GL_FORWARD(GLuint, glCreateShader, (GLenum type), (type))
QS_GL_FORWARD(void, glCullFace, (GLenum mode), (mode))
QS_GL_FORWARD(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
QS_GL_FORWARD(void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
QS_GL_FORWARD(void, glDeleteProgram, (GLuint program), (program))
QS_GL_FORWARD(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
QS_GL_FORWARD(void, glDeleteShader, (GLuint shader), (shader))
QS_GL_FORWARD(void, glDeleteSync, (GLsync sync), (sync))
QS_GL_FORWARD(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
QS_GL_FORWARD(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
QS_GL_FORWARD(void, glDepthFunc, (GLenum func), (func))
QS_GL_FORWARD(void, glDepthMask, (GLboolean flag), (flag))
QS_GL_FORWARD(void, glDisable, (GLenum cap), (cap))
QS_GL_FORWARD(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
QS_GL_FORWARD(void, glDrawBuffers, (GLsizei n, const GLenum* bufs), (n, bufs))
QS_GL_FORWARD(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
              (mode, count, type, indices))
QS_GL_FORWARD(void, glDrawElementsInstanced,
              (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount),
              (mode, count, type, indices, instancecount))
QS_GL_FORWARD(void, glEnable, (GLenum cap), (cap))
QS_GL_FORWARD(void, glEnableVertexAttribArray, (GLuint index), (index))
QS_GL_FORWARD(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags))
QS_GL_FORWARD(void, glFinish, (void), ())
QS_GL_FORWARD(void, glFlush, (void), ())
QS_GL_FORWARD(void, glFramebufferRenderbuffer,
              (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
              (target, attachment, renderbuffertarget, renderbuffer))
QS_GL_FORWARD(void, glFramebufferTexture2D,
              (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
              (target, attachment, textarget, texture, level))
QS_GL_FORWARD(void, glFrontFace, (GLenum mode), (mode))
QS_GL_FORWARD(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
QS_GL_FORWARD(void, glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
QS_GL_FORWARD(void, glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
QS_GL_FORWARD(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
QS_GL_FORWARD(void, glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
QS_GL_FORWARD(void, glGenerateMipmap, (GLenum target), (target))
QS_GL_FORWARD(GLenum, glGetError, (void), ())
QS_GL_FORWARD(void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
QS_GL_FORWARD(void, glGetProgramBinary,
              (GLuint program, GLsizei bufSize, GLsizei* length, GLenum* binaryFormat, void* binary),
              (program, bufSize, length, binaryFormat, binary))
QS_GL_FORWARD(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
              (program, bufSize, length, infoLog))
QS_GL_FORWARD(void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))
QS_GL_FORWARD(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
              (shader, bufSize, length, infoLog))
QS_GL_FORWARD(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
QS_GL_FORWARD(const GLubyte*, glGetString, (GLenum name), (name))
QS_GL_FORWARD(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
QS_GL_FORWARD(void, glLinkProgram, (GLuint program), (program))
QS_GL_FORWARD(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
QS_GL_FORWARD(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
QS_GL_FORWARD(void, glProgramBinary, (GLuint program, GLenum binaryFormat, const void* binary, GLsizei length),
              (program, binaryFormat, binary, length))
QS_GL_FORWARD(void, glProgramParameteri, (GLuint program, GLenum pname, GLint value), (program, pname, value))
QS_GL_FORWARD(void, glReadBuffer, (GLenum src), (src))
QS_GL_FORWARD(void, glReadPixels,
              (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
              (x, y, width, height, format, type, pixels))
QS_GL_FORWARD(void, glReleaseShaderCompiler, (void), ())
QS_GL_FORWARD(void, glRenderbufferStorage,
              (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
              (target, internalformat, width, height))
QS_GL_FORWARD(void, glRenderbufferStorageMultisample,
              (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height),
              (target, samples, internalformat, width, height))
QS_GL_FORWARD(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
QS_GL_FORWARD(void, glShaderSource,
              (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
              (shader, count, string, length))
QS_GL_FORWARD(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
QS_GL_FORWARD(void, glStencilMask, (GLuint mask), (mask))
QS_GL_FORWARD(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))
QS_GL_FORWARD(void, glTexImage2D,
              (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
               GLenum format, GLenum type, const void* pixels),
              (target, level, internalformat, width, height, border, format, type, pixels))
QS_GL_FORWARD(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
QS_GL_FORWARD(void, glTexStorage2DMultisample,
              (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height,
               GLboolean fixedsamplelocations),
              (target, samples, internalformat, width, height, fixedsamplelocations))
QS_GL_FORWARD(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))
QS_GL_FORWARD(void, glUniform1i, (GLint location, GLint v0), (location, v0))
QS_GL_FORWARD(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
QS_GL_FORWARD(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
QS_GL_FORWARD(void, glUniform4fv, (GLint location, GLsizei count, const GLfloat* value),
              (location, count, value))
QS_GL_FORWARD(void, glUniformMatrix4fv,
              (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
              (location, count, transpose, value))
QS_GL_FORWARD(void, glUseProgram, (GLuint program), (program))
QS_GL_FORWARD(void, glVertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor))
QS_GL_FORWARD(void, glVertexAttribPointer,
              (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
               const void* pointer),
              (index, size, type, normalized, stride, pointer))
QS_GL_FORWARD(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

#endif
