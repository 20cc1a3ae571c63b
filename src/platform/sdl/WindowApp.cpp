#include "platform/sdl/WindowApp.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "platform/StopSignals.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/Screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

constexpr const char* TITLE = "Quayside";
constexpr float FIRST_FRAME_SECONDS = 1.0f / 60.0f;
// From a full-HD phone's pixel count up, a pixel is a fraction of a point and a stair on an edge too
// small to see, while four samples per pixel would double the fill (on a software rasterizer, the
// whole cost of a frame).
constexpr long long MULTISAMPLE_BELOW_PIXELS = 1080LL * 1920;

// Where a frame's four samples a pixel live: in the renderer's own target, resolved into a window
// that has none (software GL compiles its resolve of a multisampled window afresh at every start, some
// 40 ms before the window can show anything); in the window's framebuffer; or nowhere.
enum class Samples { RendererTarget, Window, None };

void SetContextAttributes(Samples samples) {
    const bool window = samples == Samples::Window;
    // The renderer's target has its own depth and stencil.
    const bool depth = samples != Samples::RendererTarget;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, window ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, window ? qs::render::MultisampleTarget::SAMPLES : 0);
}

} // namespace

WindowApp::WindowApp() = default;

WindowApp::~WindowApp() {
    Close();
}

bool WindowApp::CreateSdlWindow(const WindowOptions& options, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool wanted = options.multisample &&
                        static_cast<long long>(options.width) * options.height < MULTISAMPLE_BELOW_PIXELS;
    // Each way in turn, down to none when the driver has no multisampled framebuffer (or no GL ES 3.1
    // for the renderer's target).
    for (Samples way : {Samples::RendererTarget, Samples::Window, Samples::None}) {
        if (!wanted && way != Samples::None) continue;
        SetContextAttributes(way);
        window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
        if (window != nullptr) context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
            SDL_GL_MakeCurrent(window, context);
            if (way != Samples::RendererTarget || qs::render::MultisampleTarget::Supported()) {
                rendererSamples = way == Samples::RendererTarget;
                break;
            }
            SDL_GL_DeleteContext(context);
            context = nullptr;
        } else {
            error = SDL_GetError();
        }
        if (window != nullptr) SDL_DestroyWindow(window);
        window = nullptr;
        if (way == Samples::None) return false;
    }
    int value = 0;
    samples = rendererSamples ? qs::render::MultisampleTarget::SAMPLES
                              : (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &value) == 0 ? value : 0);
    return true;
}

int WindowApp::Open(const WindowOptions& options) {
    // The glyph atlas needs no GL: it is read (or, the first time, baked) while SDL and the GL driver
    // start, which takes longer. Nothing else reads the content root until the thread is joined.
    if (options.game.contentDir) qs::Content::SetRoot(*options.game.contentDir);
    gl = std::make_unique<qs::render::Renderer>();
    // The renderer's Init reports what failed.
    std::jthread fonts([renderer = gl.get()] {
        std::string error;
        renderer->PrepareFonts(error);
    });
    const int status = OpenWindowAndGame(options, fonts);
    if (fonts.joinable()) fonts.join();
    if (status != EXIT_OK) Close();
    return status;
}

int WindowApp::OpenWindowAndGame(const WindowOptions& options, std::jthread& fonts) {
    // The offscreen driver needs no display: EGL draws into memory.
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The game decides whether the screen may dim (qs::Screen::sleepTimeout), not SDL's default.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        qs::log::Error("cannot start SDL: {}", SDL_GetError());
        return EXIT_START_FAILED;
    }
    sdlStarted = true;
    std::string error;
    if (!CreateSdlWindow(options, error)) {
        qs::log::Error("cannot open the window with OpenGL ES 3.0: {}", error);
        return EXIT_START_FAILED;
    }
    RefreshSurface();
    fonts.join();
    GameOptions game = options.game;
    game.screenWidth = size.pixelWidth;
    game.screenHeight = size.pixelHeight;
    if (int status = this->game.Start(game); status != EXIT_OK) return status;
    if (!gl->Init(error, rendererSamples)) {
        qs::log::Error("renderer: {}", error);
        return EXIT_START_FAILED;
    }
    qs::log::Info("window: {}x{} points, {}x{} pixels, {} on {}{}", size.windowWidth, size.windowHeight,
                  size.pixelWidth, size.pixelHeight, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                  samples > 0 ? ", 4x multisampled" : "");
    ApplyDisplaySettings();
    firstFrame = true;
    return EXIT_OK;
}

void WindowApp::RefreshSurface() {
    SDL_GetWindowSize(window, &size.windowWidth, &size.windowHeight);
    SDL_GL_GetDrawableSize(window, &size.pixelWidth, &size.pixelHeight);
    size.windowWidth = std::max(size.windowWidth, 1);
    size.windowHeight = std::max(size.windowHeight, 1);
    size.pixelWidth = std::max(size.pixelWidth, 1);
    size.pixelHeight = std::max(size.pixelHeight, 1);
}

void WindowApp::ApplyDisplaySettings() {
    if (qs::Screen::vSyncCount != appliedSwapInterval) {
        appliedSwapInterval = qs::Screen::vSyncCount;
        if (SDL_GL_SetSwapInterval(appliedSwapInterval) != 0 && appliedSwapInterval > 1)
            SDL_GL_SetSwapInterval(1);
    }
    if (qs::Screen::sleepTimeout != appliedSleepTimeout) {
        appliedSleepTimeout = qs::Screen::sleepTimeout;
        if (appliedSleepTimeout == qs::Screen::SLEEP_NEVER)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void WindowApp::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        closeRequested = true;
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (gained == focused) break;
            focused = gained;
            // A button held when the focus went never sees its release here.
            if (!gained) {
                qs::Input::Reset();
                input.Reset();
            }
            game.SetFocus(gained);
            break;
        }
        default:
            break;
        }
        return;
    }
    input.Handle(e, size);
}

bool WindowApp::Frame(ScriptRunner* script) {
    if (window == nullptr || !game.IsRunning()) return false;
    qs::Input::BeginFrame();
    RefreshSurface();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    if (closeRequested || StopRequested()) return false;
    qs::Screen::width = size.pixelWidth;
    qs::Screen::height = size.pixelHeight;
    if (script != nullptr && script->Advance(game) != ScriptRunner::Want::Frame) return false;

    const uint64_t now = SDL_GetPerformanceCounter();
    float dt = FIRST_FRAME_SECONDS;
    if (!firstFrame)
        dt = static_cast<float>(static_cast<double>(now - lastTick) /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
    firstFrame = false;
    lastTick = now;
    game.Frame(std::clamp(dt, 0.0f, MAX_FRAME_SECONDS));
    if (!game.IsRunning() || qs::Screen::quitRequested) return false;

    ApplyDisplaySettings();
    gl->Draw(size.pixelWidth, size.pixelHeight);
    gl->Present();
    SDL_GL_SwapWindow(window);
    pacer.EndFrame();
    // Start-up measurements wait for this line.
    if (!firstFrameShown) qs::log::Info("window: first frame shown");
    firstFrameShown = true;
    return true;
}

bool WindowApp::Screenshot(const std::filesystem::path& file, std::string& error) {
    if (gl == nullptr) {
        error = "the window is not open";
        return false;
    }
    // What the last frame showed: the scene has not changed since it was drawn.
    gl->Draw(size.pixelWidth, size.pixelHeight);
    gl->Present();
    return SaveScreenshot(file, size.pixelWidth, size.pixelHeight, error);
}

void WindowApp::AddCommands(ScriptRunner& script) {
    script.AddCommand("screenshot", 1, [this](std::span<const std::string_view> args) {
        std::string error;
        if (!Screenshot(std::filesystem::path(std::string(args[0])), error)) return error;
        return std::string();
    });
}

int WindowApp::Close() {
    int status = game.Quit();
    pacer.Release();
    gl.reset();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
    return status;
}
