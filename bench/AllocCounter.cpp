#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_traceArmed{false};
std::atomic<int> g_traceLeft{0};
std::atomic<bool> g_traceSuspended{false};
thread_local bool g_inTrace = false;

void MaybeTrace() {
    if (!g_traceArmed.load(std::memory_order_relaxed) || g_traceSuspended.load(std::memory_order_relaxed) || g_inTrace)
        return;
    if (g_traceLeft.fetch_sub(1) <= 0) return;
    g_inTrace = true;
    void* frames[32];
    int n = backtrace(frames, 32);
    static const char line[] = "---- allocation in steady play:\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
    g_inTrace = false;
}
} // namespace

namespace bench {
uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void ArmAllocationTrace(bool armed, int limit) {
    static const bool wanted = std::getenv("QS_BENCH_TRACE_ALLOCS") != nullptr;
    g_traceLeft.store(limit);
    g_traceArmed.store(armed && wanted);
}

void SuspendAllocationTrace(bool suspended) {
    g_traceSuspended.store(suspended);
}
} // namespace bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& nt) noexcept {
    return operator new(size, nt);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
