/*
 * Runs the game on a page's WebGL 2 canvas. Start creates the context, opens the script, measures
 * the canvas, starts the game and then the renderer, and only then hooks up the events and the
 * main loop. Between frames the browser's callbacks feed pointer events to WebInput or note a
 * resize; Frame applies the resize, advances the script, steps the game, copies a written save and
 * draws. Losing focus and page-hide save at once, without waiting for a frame. End takes
 * everything down and is reached from Frame as well as from the destructor.
 */
#include "platform/web/WebApp.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>
#include <iostream>

namespace {

// The first frame has no earlier one to measure its step from, so it counts as 1/60 s.
constexpr float FIRST_FRAME_SECONDS = 1.0f / 60.0f;

// The page's hooks (WebRuntime.js): each is optional, so the module also runs on a bare page.
void Report(const char* event, int value) {
    EM_ASM({ if (Module.qsReport) Module.qsReport(UTF8ToString($0), $1); }, event, value);
}

void ReportFailure(const std::string& message) {
    EM_ASM({ if (Module.qsFail) Module.qsFail(UTF8ToString($0)); }, message.c_str());
}

// Set at the end of Start and cleared by End. QsPageHide gets no user data, so it finds the app
// here and does nothing while this is null.
WebApp* g_app = nullptr;

} // namespace

// Called by the page's page-hide listener.
extern "C" EMSCRIPTEN_KEEPALIVE void QsPageHide() {
    if (g_app != nullptr) g_app->PageHide();
}

// Defined here, where ScriptRunner is a complete type: the header only declares it, and the
// unique_ptr member needs its destructor.
WebApp::WebApp() = default;

WebApp::~WebApp() {
    End();
}

bool WebApp::CreateContext(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    // With this off, a WebGL extension has to be enabled by name before it is used.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context = emscripten_webgl_create_context(CANVAS, &attributes);
    // Failure comes back as zero or a negative code. The handle is set to 0 so that End, which
    // destroys a non-zero one, leaves it alone.
    if (context <= 0) {
        error = "this browser has no WebGL 2 (error " + std::to_string(context) + ")";
        context = 0;
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL 2 context cannot be made current";
        return false;
    }
    return true;
}

// Sizes the drawing buffer: 360x640 CSS pixels at a ratio of 3 give 1080x1920. The lower bounds
// keep the sizes at 1 or more, so a collapsed canvas still has a buffer and CssToPixel has
// something to divide by.
void WebApp::RefreshSurface() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    surface.cssWidth = std::max(cssWidth, 1.0);
    surface.cssHeight = std::max(cssHeight, 1.0);
    const int width = std::max(1, static_cast<int>(std::lround(surface.cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(surface.cssHeight * ratio)));
    // Setting a canvas's size clears it, even when the value is the same, so an unchanged size is
    // left alone.
    if (width != surface.pixelWidth || height != surface.pixelHeight) {
        emscripten_set_canvas_element_size(CANVAS, width, height);
        surface.pixelWidth = width;
        surface.pixelHeight = height;
    }
}

int WebApp::Start(const WebOptions& options) {
    std::string error;
    if (!CreateContext(error)) {
        qs::log::Init(options.game.logLevel);
        qs::log::Error("cannot draw: {}", error);
        ReportFailure("This browser cannot show Quayside: it has no WebGL 2.");
        return EXIT_START_FAILED;
    }
    if (options.script) {
        // Opened before the game starts, so a bad path returns EXIT_USAGE with no game to quit.
        // The stream is a member because the runner works on it over many frames, long after Start
        // has returned.
        scriptFile.open(*options.script);
        if (!scriptFile) {
            std::cerr << "quayside: cannot read the script " << *options.script << std::endl;
            ReportFailure("The script " + *options.script + " cannot be read.");
            return EXIT_USAGE;
        }
        script = std::make_unique<ScriptRunner>(scriptFile, std::cout, std::cerr);
    }
    RefreshSurface();
    // The options are const, so a copy carries the measured canvas size into the game in place of
    // the size they came with.
    GameOptions gameOptions = options.game;
    gameOptions.screenWidth = surface.pixelWidth;
    gameOptions.screenHeight = surface.pixelHeight;
    if (int status = game.Start(gameOptions); status != EXIT_OK) {
        ReportFailure("Quayside could not start (see the browser's console).");
        return status;
    }
    gl = std::make_unique<qs::render::Renderer>();
    if (!gl->Init(error)) {
        qs::log::Error("renderer: {}", error);
        ReportFailure("Quayside could not start its renderer: " + error);
        // The game is already up at this point, so it is quit before the failure is returned.
        game.Quit();
        return EXIT_START_FAILED;
    }
    qs::log::Info("page: {}x{} CSS pixels, {}x{} pixels, {} on {}", surface.cssWidth, surface.cssHeight,
                  surface.pixelWidth, surface.pixelHeight, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    RegisterEvents();
    g_app = this;
    // The sync below covers the writes made so far; this count is the base from which
    // SyncWhenWritten spots later ones.
    syncedWrites = qs::PrefsStore::Instance().FileWrites();
    // The store may have made or replaced its file while opening.
    EM_ASM({ if (Module.qsSync) Module.qsSync(); });
    // The browser calls the frame at its display rate; main returns and the page lives on.
    emscripten_set_main_loop_arg(&WebApp::MainLoop, this, 0, EM_FALSE);
    return EXIT_OK;
}

void WebApp::RegisterEvents() {
    // True from a handler cancels the browser's own action: no scrolling, zooming or mouse copies.
    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, &WebApp::OnTouch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, &WebApp::OnTouch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, &WebApp::OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, &WebApp::OnTouch);
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, &WebApp::OnMouse);
    emscripten_set_mouseup_callback(CANVAS, this, EM_TRUE, &WebApp::OnMouse);
    emscripten_set_mousemove_callback(CANVAS, this, EM_TRUE, &WebApp::OnMouse);
    emscripten_set_wheel_callback(CANVAS, this, EM_TRUE, &WebApp::OnWheel);
    // A turned phone, a browser bar that slides away, a zoom: the canvas is measured again.
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebApp::OnResize);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebApp::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebApp::OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebApp::OnFocus);
    // html5.h has no page-hide event: the page's own listener calls QsPageHide.
    EM_ASM({
        window.addEventListener('pagehide', function() { Module._QsPageHide(); });
    });
}

EM_BOOL WebApp::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    WebApp& app = *static_cast<WebApp*>(self);
    WebInput::Phase phase = WebInput::Phase::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = WebInput::Phase::Down;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = WebInput::Phase::Up;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = WebInput::Phase::Cancel;
    const int count = std::clamp(e->numTouches, 0, static_cast<int>(std::size(e->touches)));
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // An event also lists fingers that did not cause it. Without this test, a second finger's
        // touchstart would press the first one again.
        if (!t.isChanged) continue;
        app.input.Touch(t.identifier, phase, static_cast<double>(t.targetX), static_cast<double>(t.targetY),
                        app.surface);
    }
    return EM_TRUE;
}

EM_BOOL WebApp::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    WebApp& app = *static_cast<WebApp*>(self);
    const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        app.input.MouseMove(x, y, app.surface);
    else
        app.input.MouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y, app.surface);
    return EM_TRUE;
}

EM_BOOL WebApp::OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    WebApp& app = *static_cast<WebApp*>(self);
    // The cap at 2 keeps the cast within WheelUnit's three values.
    const auto unit = static_cast<WebInput::WheelUnit>(std::min<unsigned long>(e->deltaMode, 2));
    app.input.Wheel(e->deltaX, e->deltaY, unit);
    return EM_TRUE;
}

EM_BOOL WebApp::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebApp*>(self)->resized = true;
    return EM_FALSE;
}

EM_BOOL WebApp::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    WebApp& app = *static_cast<WebApp*>(self);
    app.visible = !e->hidden;
    app.SetFocus(app.visible);
    return EM_FALSE;
}

EM_BOOL WebApp::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    WebApp& app = *static_cast<WebApp*>(self);
    // A focus event that comes while the page is hidden does not count as focus.
    app.SetFocus(type == EMSCRIPTEN_EVENT_FOCUS && app.visible);
    return EM_FALSE;
}

void WebApp::SetFocus(bool focus) {
    // Switching away can bring both a blur and a visibility change; the second finds the focus
    // already gone, so the game is told once.
    if (focus == focused || !game.IsRunning()) return;
    focused = focus;
    if (!focus) {
        // A finger or button held when the focus went never sees its release here.
        qs::Input::Reset();
        input.Reset();
    }
    // The game saves when it loses focus.
    game.SetFocus(focus);
    SyncWhenWritten();
    Report("focus", focus ? 1 : 0);
}

void WebApp::PageHide() {
    if (!game.IsRunning()) return;
    // SetFocus returns early when the focus is already lost, so that case has to save directly.
    if (focused)
        SetFocus(false);
    else
        Save();
    SyncWhenWritten();
}

void WebApp::Save() {
    game.Save();
    SyncWhenWritten();
}

void WebApp::SyncWhenWritten() {
    const uint64_t writes = qs::PrefsStore::Instance().FileWrites();
    // Several commits between two calls make one copy: a count that went from 7 to 10 calls qsSync
    // once.
    if (writes == syncedWrites) return;
    syncedWrites = writes;
    EM_ASM({ if (Module.qsSync) Module.qsSync(); });
}

void WebApp::MainLoop(void* self) {
    static_cast<WebApp*>(self)->Frame();
}

void WebApp::Frame() {
    if (!game.IsRunning()) return;
    // OnResize only sets the flag. Applying it here turns a burst of events into one measurement,
    // and the canvas that resizing cleared is redrawn later in the same frame.
    if (resized) {
        resized = false;
        RefreshSurface();
    }
    qs::Screen::width = surface.pixelWidth;
    qs::Screen::height = surface.pixelHeight;
    // The script acts before the game's step. An answer other than Want::Frame ends the script but
    // not the game, which goes on with this same frame.
    if (script != nullptr && script->Advance(game) != ScriptRunner::Want::Frame) EndScript();

    const double now = emscripten_get_now();
    float dt = FIRST_FRAME_SECONDS;
    if (lastFrameMs >= 0) dt = static_cast<float>((now - lastFrameMs) / 1000.0);
    lastFrameMs = now;
    // After 10 s in a background tab the game steps 1/3 s, not 10.
    game.Frame(std::clamp(dt, 0.0f, MAX_FRAME_SECONDS));
    // The events that arrived before the next frame belong to it.
    qs::Input::BeginFrame();
    if (!game.IsRunning() || qs::Screen::quitRequested) {
        End();
        return;
    }
    // The game saves on its own after purchases, merges and sales and every few seconds of play; each
    // committed write is copied to the browser's storage.
    SyncWhenWritten();

    gl->Draw(surface.pixelWidth, surface.pixelHeight);
    if (!firstFrameShown) {
        firstFrameShown = true;
        Report("firstFrame", 0);
    }
}

void WebApp::EndScript() {
    const int exitCode = script->ExitCode();
    // The runner was built on scriptFile, so it is destroyed before the file is closed, and its
    // exit code is read before either.
    script.reset();
    scriptFile.close();
    Save();
    std::cout.flush();
    Report("scriptEnded", exitCode);
}

void WebApp::End() {
    if (g_app == this) g_app = nullptr;
    if (game.IsRunning()) {
        emscripten_cancel_main_loop();
        game.Quit();
        SyncWhenWritten();
        Report("ended", 0);
    }
    // The renderer is released while its context still exists. With the handle back at 0, a second
    // End, from the destructor, has no context to destroy.
    gl.reset();
    if (context != 0) emscripten_webgl_destroy_context(context);
    context = 0;
}
