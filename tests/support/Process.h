#pragma once
// Runs the game binary as a child process for scenario tests, with its output captured.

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
    std::filesystem::path outPath, errPath, dir;
    bool waited = false;
};

// A fresh empty folder under the test temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return dir; }
    std::string str() const { return dir.string(); }

private:
    std::filesystem::path dir;
};

// Lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

} // namespace testsupport
