#pragma once
// The browser front end: a WebGL 2 context on the page's canvas, the game brought up and down through
// GameHost as on the desktop, one frame per animation frame of the browser (emscripten's main loop,
// real time capped at 1/3 s), html5.h's touch, mouse and wheel events into qs::Input through WebInput,
// and the same renderer. The canvas's drawing buffer follows its CSS size times the device pixel ratio,
// measured at the start and after each resize of the window.
//
// Saves: the data folder is on IndexedDB (mounted and loaded by the page's start-up code before main).
// Losing focus, the page being hidden or hidden for good (page-hide) save as the desktop's focus loss
// does, and so does a timer while the page plays; every transaction the preferences store commits is
// then copied to IndexedDB. A script (a file in the page's file system) runs as on the desktop; when
// it ends, or quits, the game saves and plays on, and the page is told the script's exit status.
//
// The page's side (the qs* functions of web/QuaysidePage.js) shows the loading bar and the messages,
// and reports progress to tests.

#include "platform/GameHost.h"
#include "platform/render/Renderer.h"
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

class ScriptRunner;

struct WebOptions {
    GameOptions game;
    std::optional<std::string> script;
};

class WebApp {
public:
    static constexpr float MAX_FRAME_SECONDS = 1.0f / 3.0f;
    static constexpr const char* CANVAS = "#canvas";

    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Creates the context, starts the game and the main loop: 0, or the program's exit code (the
    // page then shows why).
    int Start(const WebOptions& options);

    // The page is going away (page-hide): save now.
    void PageHide();

private:
    static void MainLoop(void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* e, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);

    void Frame();
    bool CreateContext(std::string& error);
    void RegisterEvents();
    void RefreshSurface();
    void SetFocus(bool focus);
    void Save();
    // Copies the save to IndexedDB when the store committed since the last copy.
    void SyncWhenWritten();
    void EndScript();
    void End();

    GameHost game;
    std::unique_ptr<qs::render::Renderer> gl;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    WebInput input;
    WebInput::Surface surface;
    std::ifstream scriptFile;
    std::unique_ptr<ScriptRunner> script;
    bool focused = true;
    bool visible = true;
    bool firstFrameShown = false;
    bool resized = false;
    double lastFrameMs = -1;
    uint64_t syncedWrites = 0;
};
