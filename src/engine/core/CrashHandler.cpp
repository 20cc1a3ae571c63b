#include "engine/core/CrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

namespace qs {
namespace {

CrashCallbacks g_callbacks;
std::atomic<bool> g_installed{false};
// Set by the first crash; a crash inside the callback itself must not call it again.
std::atomic<bool> g_crashing{false};
std::terminate_handler g_previousTerminate = nullptr;

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnFatalSignal(int sig) {
    if (!g_crashing.exchange(true) && g_callbacks.onSignal) g_callbacks.onSignal(sig);
    // Die of the same signal, with the default action.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void OnTerminate() {
    if (!g_crashing.exchange(true) && g_callbacks.onTerminate) g_callbacks.onTerminate();
    // abort() raises SIGABRT, whose handler sees g_crashing set and only dies.
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

} // namespace

void CrashHandler::Init(const CrashCallbacks& callbacks) {
    g_callbacks = callbacks;
    if (!g_installed.exchange(true)) {
        for (int sig : FATAL_SIGNALS) {
            struct sigaction action {};
            action.sa_handler = &OnFatalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            sigaction(sig, &action, nullptr);
        }
        g_previousTerminate = std::set_terminate(&OnTerminate);
    }
    if (g_callbacks.onInstalled) g_callbacks.onInstalled();
}

bool CrashHandler::IsInstalled() {
    return g_installed.load();
}

} // namespace qs
