#include "platform/sdl/WindowRunner.h"

#include "platform/StopSignals.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/WindowApp.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int RunWindow(const WindowOptions& options) {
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
    WindowApp app;
    if (int status = app.Open(options); status != EXIT_OK) return status;
    // After SDL's start-up, which installs handlers of its own for SIGINT and SIGTERM.
    InstallStopSignals();
    int exitCode = EXIT_OK;
    if (options.script) {
        std::istream& in = *options.script == "-" ? std::cin : static_cast<std::istream&>(file);
        ScriptRunner script(in, std::cout, std::cerr);
        app.AddCommands(script);
        while (app.Frame(&script)) {
        }
        exitCode = script.ExitCode();
    } else {
        while (app.Frame(nullptr)) {
        }
    }
    int quitCode = app.Close();
    return exitCode != EXIT_OK ? exitCode : quitCode;
}
