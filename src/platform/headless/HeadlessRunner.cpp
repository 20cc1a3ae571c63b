#include "platform/headless/HeadlessRunner.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/StopSignals.h"
#include "platform/script/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int RunHeadless(const HeadlessOptions& options) {
    std::ifstream file;
    if (options.script && *options.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(*options.script, ec)) {
            std::cerr << "quayside: the script " << *options.script << " is a folder, not a file" << std::endl;
            return EXIT_USAGE;
        }
        file.open(*options.script);
        if (!file) {
            std::cerr << "quayside: cannot read the script " << *options.script << std::endl;
            return EXIT_USAGE;
        }
    }

    InstallStopSignals();
    GameHost host;
    int status = host.Start(options.game);
    if (status != EXIT_OK) return status;

    const float dt = static_cast<float>(options.dt);
    int exitCode = EXIT_OK;
    if (options.script) {
        std::istream& in = *options.script == "-" ? std::cin : static_cast<std::istream&>(file);
        ScriptRunner script(in, std::cout, std::cerr);
        while (!StopRequested()) {
            qs::Input::BeginFrame();
            if (script.Advance(host) != ScriptRunner::Want::Frame) break;
            host.Frame(dt);
        }
        exitCode = script.ExitCode();
    } else {
        while (!StopRequested() && qs::Time::time + 1e-9 < options.seconds) {
            qs::Input::BeginFrame();
            host.Frame(dt);
        }
    }
    int quitCode = host.Quit();
    return exitCode != EXIT_OK ? exitCode : quitCode;
}
