/*
 * Runs programs as child processes and hands their exit status and output back to the tests. Both
 * ways of starting one fork and share the same child-side step, which sends stdout and stderr to
 * files in a temporary folder, so a child with much output never blocks on a full pipe. The
 * one-shot path takes its input from a file and waits; the interactive one holds a pipe open for
 * more input.
 */
#include "support/Process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

// In the forked child: `in` as standard input, the two files as its output, then the program.
[[noreturn]] void ExecChild(int in, const std::filesystem::path& outPath, const std::filesystem::path& errPath,
                            const std::vector<std::string>& args) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which would otherwise run or be flushed twice.
    _exit(127);
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input) {
    TempDir io;
    auto inPath = io.Path() / "in", outPath = io.Path() / "out", errPath = io.Path() / "err";
    WriteBytes(inPath, input);
    ProcessResult result;
    pid_t pid = fork();
    if (pid == 0) ExecChild(open(inPath.c_str(), O_RDONLY), outPath, errPath, args);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGKILL (9) reports 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

ProcessResult RunGame(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> all{QS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all, input);
}

RunningProcess::RunningProcess(const std::vector<std::string>& args) {
    outPath = dir.Path() / "out";
    errPath = dir.Path() / "err";
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
        // The child must drop its copy of the write end, or its own stdin would never reach end of
        // file.
        close(fds[1]);
        ExecChild(fds[0], outPath, errPath, args);
    }
    close(fds[0]);
    inFd = fds[1];
}

RunningProcess::~RunningProcess() {
    if (!waited && pid > 0) {
        kill(pid, SIGKILL);
        Wait();
    }
}

void RunningProcess::Write(const std::string& text) {
    if (inFd >= 0) {
        ssize_t n = write(inFd, text.data(), text.size());
        (void)n;
    }
}

void RunningProcess::CloseInput() {
    if (inFd >= 0) close(inFd);
    inFd = -1;
}

void RunningProcess::Signal(int sig) {
    if (pid > 0) kill(pid, sig);
}

std::string RunningProcess::OutputSoFar() const {
    return ReadBytes(outPath);
}

ProcessResult RunningProcess::Wait() {
    ProcessResult result;
    // A child that reads to the end of its input would never exit while the pipe is open, so it is
    // closed before waiting.
    CloseInput();
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    // Keeps the destructor from signalling a pid that is already reaped and may be reused.
    waited = true;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream ss(text);
    std::string line;
    while (std::getline(ss, line))
        lines.push_back(line);
    return lines;
}

} // namespace testsupport
