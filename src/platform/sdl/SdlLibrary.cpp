// SDL2 is opened when the window front end first calls it, not when the process starts. Its shared
// library brings some forty more (X11, Wayland, PulseAudio and the codecs behind it, systemd, ...):
// loading and relocating them cost every headless start about 4 ms and 3 MB that the headless runner
// never uses. The functions the window calls are defined here and reach the library through dlsym;
// the SDL headers stay the interface.
//
// When the library cannot be opened, SDL_Init fails and SDL_GetError says why, so the window reports
// it as any failed SDL start; no other function is reached before SDL_Init succeeds.

#include <SDL.h>
#include <dlfcn.h>

namespace {

constexpr const char* LIBRARY_NAMES[] = {"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"};

struct Library {
    void* handle = nullptr;
    const char* error = nullptr;

    Library() {
        for (const char* name : LIBRARY_NAMES) {
            handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (handle != nullptr) return;
        }
        error = dlerror();
    }
};

Library& Sdl() {
    static Library library;
    return library;
}

// The library's own function of this name (null when the library or the name is missing).
template <typename Fn>
Fn* Find(const char* name) {
    void* handle = Sdl().handle;
    return handle != nullptr ? reinterpret_cast<Fn*>(dlsym(handle, name)) : nullptr;
}

} // namespace

// Each forwarder looks its function up once. A missing function gives the failure value SDL itself
// gives for that call.
#define QS_SDL_FORWARD(ret, name, params, args, fail)                                                       \
    extern "C" ret SDLCALL name params {                                                                   \
        static auto* fn = Find<ret SDLCALL params>(#name);                                                 \
        if (fn == nullptr) return fail;                                                                    \
        return fn args;                                                                                    \
    }
#define QS_SDL_FORWARD_VOID(name, params, args)                                                             \
    extern "C" void SDLCALL name params {                                                                  \
        static auto* fn = Find<void SDLCALL params>(#name);                                                \
        if (fn != nullptr) fn args;                                                                        \
    }

QS_SDL_FORWARD(int, SDL_Init, (Uint32 flags), (flags), -1)
QS_SDL_FORWARD_VOID(SDL_Quit, (void), ())
QS_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
QS_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags), nullptr)
QS_SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
QS_SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QS_SDL_FORWARD_VOID(SDL_DisableScreenSaver, (void), ())
QS_SDL_FORWARD_VOID(SDL_EnableScreenSaver, (void), ())
QS_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
QS_SDL_FORWARD_VOID(SDL_GL_DeleteContext, (SDL_GLContext context), (context))
QS_SDL_FORWARD(int, SDL_GL_GetAttribute, (SDL_GLattr attr, int* value), (attr, value), -1)
QS_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
QS_SDL_FORWARD_VOID(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QS_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
QS_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
QS_SDL_FORWARD_VOID(SDL_GL_SwapWindow, (SDL_Window * window), (window))
QS_SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (void), (), 0)
QS_SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
QS_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
QS_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)

extern "C" const char* SDLCALL SDL_GetError(void) {
    static auto* fn = Find<const char* SDLCALL(void)>("SDL_GetError");
    if (fn != nullptr) return fn();
    const char* error = Sdl().error;
    return error != nullptr ? error : "SDL2 could not be loaded";
}
