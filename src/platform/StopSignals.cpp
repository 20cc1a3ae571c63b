/*
 * Turns SIGINT, SIGTERM and SIGHUP into one process-wide flag that a front end's loop polls, and
 * has SIGPIPE ignored.
 */
#include "platform/StopSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace {

std::atomic<bool> g_stopRequested{false};
// A signal handler may touch only lock-free atomics, so a platform without them must fail to
// compile.
static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopSignal(int) {
    g_stopRequested.store(true);
}

} // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopRequested() {
    return g_stopRequested.load();
}
