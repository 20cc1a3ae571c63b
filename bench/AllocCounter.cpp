/*
 * Replaces the global operator new and delete and puts wrappers around SQLite's malloc and
 * realloc, so that each request adds to a running total before the memory is fetched. SQLite's
 * requests add to a second total as well. Frees are not subtracted: a caller reads the total
 * before and after some work and takes the difference. While tracing is armed, MaybeTrace can also
 * print where a request came from. The memory comes from malloc or aligned_alloc, which is why
 * every form of delete can hand it to free.
 */
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// Constant-initialised, so the counters are ready even for allocations made by other files' static
// initialisers.
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_sqliteAllocations{0};
std::atomic<bool> g_traceArmed{false};
std::atomic<int> g_traceLeft{0};
// Stops a trace from tracing itself if backtrace allocates; kept per thread, so one thread's trace
// does not silence another's.
thread_local bool g_inTrace = false;

void MaybeTrace() {
    if (!g_traceArmed.load(std::memory_order_relaxed) || g_inTrace) return;
    // fetch_sub returns the value before the subtraction: a limit of 20 prints for 20 down to 1,
    // and the 21st request sees 0 and returns.
    if (g_traceLeft.fetch_sub(1) <= 0) return;
    g_inTrace = true;
    void* frames[32];
    int n = backtrace(frames, 32);
    static const char line[] = "---- allocation in steady play:\n";
    (void)!write(2, line, sizeof line - 1);
    // Writes straight to the descriptor without calling malloc, unlike backtrace_symbols, which
    // returns an allocated array.
    backtrace_symbols_fd(frames, n, 2);
    g_inTrace = false;
}

// SQLite allocates through its own allocator (malloc underneath): it is wrapped so that its allocations
// count too. SQLite takes the wrapper only before it starts, which the static initialiser comes before.
sqlite3_mem_methods g_sqliteDefault{};

void* SqliteMalloc(int size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_sqliteAllocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    return g_sqliteDefault.xMalloc(size);
}
// Counts as one allocation even when the block can grow in place.
void* SqliteRealloc(void* p, int size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_sqliteAllocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    return g_sqliteDefault.xRealloc(p, size);
}

// The defaults must be fetched first, since the wrappers call through them. Only two entries of
// the copy change, so SQLite still frees and measures blocks with the functions that match its
// default allocator.
[[maybe_unused]] const bool g_sqliteWrapped = [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteDefault) != SQLITE_OK) return false;
    sqlite3_mem_methods counted = g_sqliteDefault;
    counted.xMalloc = SqliteMalloc;
    counted.xRealloc = SqliteRealloc;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
}();
} // namespace

namespace bench {
uint64_t SqliteAllocationCount() {
    return g_sqliteAllocations.load(std::memory_order_relaxed);
}

uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void ArmAllocationTrace(bool armed, int limit) {
    // Read once, on the first call; only its presence counts, so even a value of 0 turns tracing
    // on.
    static const bool wanted = std::getenv("QS_BENCH_TRACE_ALLOCS") != nullptr;
    g_traceLeft.store(limit);
    g_traceArmed.store(armed && wanted);
}

} // namespace bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    // malloc(0) may return null, which would be taken here for a failure, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards without counting, or each array would count twice.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& nt) noexcept {
    return operator new(size, nt);
}
// The aligned forms, for types aligned beyond what malloc gives.
namespace {
void* AlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a whole multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // With alignment 32, a size of 40 becomes 71 / 32 * 32 = 64. Size 0 rounds to 0 and gets one
    // whole alignment instead.
    return std::aligned_alloc(alignment, rounded ? rounded : alignment);
}
} // namespace

void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AlignedAlloc(size, align);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
