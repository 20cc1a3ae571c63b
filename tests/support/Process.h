#pragma once
// Runs the game binary as a child process for scenario tests, with its output captured.

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1; // the exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// Runs `args` (args[0] is the program) with `input` on standard input, and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input = {});

// Runs the game binary with `args`.
ProcessResult RunGame(const std::vector<std::string>& args, const std::string& input = {});

// A child process that keeps reading its standard input until CloseInput or Kill.
class RunningProcess {
public:
    explicit RunningProcess(const std::vector<std::string>& args);
    ~RunningProcess();
    void Write(const std::string& text);
    void CloseInput();
    void Signal(int sig);
    // What it has written to stdout so far.
    std::string OutputSoFar() const;
    ProcessResult Wait();

private:
    int pid = -1;
    int inFd = -1;
    TempDir dir{"qs-proc"};
    std::filesystem::path outPath, errPath;
    bool waited = false;
};

// Lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

} // namespace testsupport
