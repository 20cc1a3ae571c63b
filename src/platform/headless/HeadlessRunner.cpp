#include "platform/headless/HeadlessRunner.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/script/ScriptRunner.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>

namespace {

std::atomic<bool> g_stopRequested{false};

void OnStopSignal(int) {
    g_stopRequested.store(true);
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int RunHeadless(const HeadlessOptions& options) {
    std::ifstream file;
    if (options.script && *options.script != "-") {
        file.open(*options.script);
        if (!file) {
            std::cerr << "quayside: cannot read the script " << *options.script << std::endl;
            return EXIT_USAGE;
        }
    }

    GameHost host;
    int status = host.Start(options.game);
    if (status != EXIT_OK) return status;
    InstallStopSignals();

    const float dt = static_cast<float>(options.dt);
    int exitCode = EXIT_OK;
    if (options.script) {
        std::istream& in = *options.script == "-" ? std::cin : static_cast<std::istream&>(file);
        ScriptRunner script(in, std::cout, std::cerr);
        while (!g_stopRequested.load()) {
            qs::Input::BeginFrame();
            if (script.Advance(host) != ScriptRunner::Want::Frame) break;
            host.Frame(dt);
        }
        exitCode = script.ExitCode();
    } else {
        while (!g_stopRequested.load() && qs::Time::time + 1e-9 < options.seconds) {
            qs::Input::BeginFrame();
            host.Frame(dt);
        }
    }
    host.Quit();
    return exitCode;
}
