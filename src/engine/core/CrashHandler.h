#pragma once
// The native crash handler: on a fatal signal (segmentation fault, bus error, arithmetic fault,
// illegal instruction, abort) or an uncaught exception it calls back the game once, so the game can
// save what it safely can, then lets the process die as it would have.

namespace qs {

struct CrashCallbacks {
    // Called once when the handler is installed.
    void (*onInstalled)() = nullptr;
    // Called from the signal handler of a fatal signal: only work that is safe there belongs in it.
    void (*onSignal)(int signal) = nullptr;
    // Called when the program terminates through an uncaught exception or std::terminate.
    void (*onTerminate)() = nullptr;
};

class CrashHandler {
public:
    static void Init(const CrashCallbacks& callbacks);
    static bool IsInstalled();
};

} // namespace qs
