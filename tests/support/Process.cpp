#include "support/Process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input) {
    TempDir io;
    auto inPath = io.path() / "in", outPath = io.path() / "out", errPath = io.path() / "err";
    { std::ofstream(inPath, std::ios::binary) << input; }
    ProcessResult result;
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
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
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}

ProcessResult RunGame(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> all{QS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all, input);
}

RunningProcess::RunningProcess(const std::vector<std::string>& args) {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "qs-proc-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    outPath = dir / "out";
    errPath = dir / "err";
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
        close(fds[1]);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fds[0], 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[0]);
    inFd = fds[1];
}

RunningProcess::~RunningProcess() {
    if (!waited && pid > 0) {
        kill(pid, SIGKILL);
        Wait();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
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
    return ReadAll(outPath);
}

ProcessResult RunningProcess::Wait() {
    ProcessResult result;
    CloseInput();
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    waited = true;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "qs-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    dir = made ? std::filesystem::path(made) : std::filesystem::path(pattern);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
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
