#pragma once
// An offscreen SDL window with a current GL ES 3.0 context and no samples of its own, for tests that
// drive the renderer's GL parts directly. Close (or the destructor) deletes the context, the window
// and SDL's start, in that order; a fixture deletes its own GL objects before.

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace testsupport {

class OffscreenGl {
public:
    OffscreenGl() = default;
    ~OffscreenGl() { Close(); }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // False with SDL's reason when the window or its context cannot be made.
    bool Open(int width, int height, std::string& error) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return Failed(error);
        started = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL);
        if (window == nullptr) return Failed(error);
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) return Failed(error);
        SDL_GL_MakeCurrent(window, context);
        return true;
    }

    bool IsOpen() const { return context != nullptr; }

    void Close() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (started) SDL_Quit();
        context = nullptr;
        window = nullptr;
        started = false;
    }

private:
    bool Failed(std::string& error) {
        error = SDL_GetError();
        return false;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool started = false;
};

} // namespace testsupport
