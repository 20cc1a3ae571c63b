/*
 * Opens the window, then calls WindowApp::Frame until it returns false, with a ScriptRunner
 * driving it when the options name a script. The source is opened first, so an unreadable script
 * is refused before a window appears.
 */
#include "platform/sdl/WindowRunner.h"

#include "platform/StopSignals.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptSource.h"
#include "platform/sdl/WindowApp.h"

#include <iostream>

int RunWindow(const WindowOptions& options) {
    ScriptSource source;
    if (!source.Open(options.script, std::cerr)) return EXIT_USAGE;
    WindowApp app;
    if (int status = app.Open(options); status != EXIT_OK) return status;
    // After SDL's start-up, which installs handlers of its own for SIGINT and SIGTERM.
    InstallStopSignals();
    int exitCode = EXIT_OK;
    if (options.script) {
        ScriptRunner script(source.stream(), std::cout, std::cerr);
        app.AddCommands(script);
        while (app.Frame(&script)) {
        }
        exitCode = script.ExitCode();
    } else {
        while (app.Frame(nullptr)) {
        }
    }
    int quitCode = app.Close();
    // A failed script's exit code outranks the status of the close.
    return exitCode != EXIT_OK ? exitCode : quitCode;
}
