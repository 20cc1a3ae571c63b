/*
 * Runs the game without a window: opens the script source, installs the stop handlers, starts the
 * host, then steps frames until the script ends, the time is up or a stop signal arrives, and
 * quits the host.
 */
#include "platform/headless/HeadlessRunner.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/StopSignals.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptSource.h"

#include <iostream>

int RunHeadless(const HeadlessOptions& options) {
    ScriptSource source;
    if (!source.Open(options.script, std::cerr)) return EXIT_USAGE;

    InstallStopSignals();
    GameHost host;
    int status = host.Start(options.game);
    if (status != EXIT_OK) return status;

    const float dt = static_cast<float>(options.dt);
    int exitCode = EXIT_OK;
    if (options.script) {
        ScriptRunner script(source.stream(), std::cout, std::cerr);
        while (!StopRequested()) {
            qs::Input::BeginFrame();
            if (script.Advance(host) != ScriptRunner::Want::Frame) break;
            host.Frame(dt);
        }
        exitCode = script.ExitCode();
    } else {
        // The margin counts a time that rounding left less than 1e-9 short of the limit as
        // reached.
        while (!StopRequested() && qs::Time::time + 1e-9 < options.seconds) {
            qs::Input::BeginFrame();
            host.Frame(dt);
        }
    }
    int quitCode = host.Quit();
    // A failed script outranks the quit status.
    return exitCode != EXIT_OK ? exitCode : quitCode;
}
