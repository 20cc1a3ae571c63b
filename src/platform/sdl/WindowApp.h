#pragma once
// The desktop front end: an SDL2 window with an OpenGL ES 3 context, the game brought up and down
// through GameHost as the headless runner does, real-time frames (capped at 1/3 s), SDL's pointer
// events into qs::Input, the renderer after each frame, and the display settings the game asks for
// (vertical sync, no screen saver). Closing the window is the application quit; losing and regaining
// focus reach the game. Scripts work as headless, plus "screenshot FILE".
//
// Main runs RunWindow (WindowRunner.h); tests and benchmarks drive a WindowApp frame by frame.

#include "engine/core/Time.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/WindowOptions.h"

#include <SDL.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class ScriptRunner;

class WindowApp {
public:
    // Frames never count as longer than this (the engine's own cap, Time::MAX_DELTA), so a stall (a
    // dragged window, a breakpoint) does not throw the game forward.
    static constexpr float MAX_FRAME_SECONDS = qs::Time::MAX_DELTA;

    WindowApp();
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Opens the window and starts the game: 0, or the program's exit code.
    int Open(const WindowOptions& options);
    // One frame: events into the input state, what the script wants, the game's frame, drawing.
    // False when the program should end (the window closed, the script ended or quit, the game quit).
    bool Frame(ScriptRunner* script);
    // The application quit: the game saves, then the window closes. The game's quit status (GameHost).
    int Close();

    // The window's own script commands: "screenshot FILE".
    void AddCommands(ScriptRunner& script);
    // Draws the current state again (what the window shows) and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

    GameHost& host() { return game; }
    qs::render::Renderer& renderer() { return *gl; }
    SdlInput::Surface surface() const { return size; }
    bool multisampled() const { return samples > 0; }

private:
    int OpenWindowAndGame(const WindowOptions& options, std::jthread& fonts);
    bool CreateSdlWindow(const WindowOptions& options, std::string& error);
    void HandleEvent(const SDL_Event& event);
    void RefreshSurface();
    void ApplyDisplaySettings();

    GameHost game;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<qs::render::Renderer> gl;
    qs::render::FramePacer pacer;
    SdlInput input;
    SdlInput::Surface size;
    bool sdlStarted = false;
    bool closeRequested = false;
    bool focused = true;
    int samples = 0;
    // The renderer draws into four samples of its own and resolves them into the window.
    bool rendererSamples = false;
    int appliedSwapInterval = -2;
    int appliedSleepTimeout = -2;
    uint64_t lastTick = 0;
    bool firstFrame = true;
    bool firstFrameShown = false;
};
