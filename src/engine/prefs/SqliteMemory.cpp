#include "engine/prefs/SqliteMemory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace qs {
namespace {

// Classes of 16 bytes to 8 KiB, powers of two: SQLite's cursors, records and statements, and its
// page-sized buffers.
constexpr int CLASS_COUNT = 10;
constexpr int SMALLEST = 16;
constexpr int LARGEST = SMALLEST << (CLASS_COUNT - 1);
// Free blocks kept per class, up to this many bytes of each (at least a few blocks); the rest are given
// back. A flush needs a handful of each; opening a file (its checks, the copy) needs more for a moment.
constexpr int KEPT_BYTES_PER_CLASS = 32 * 1024;
constexpr int MIN_KEPT = 4;

constexpr int KeptOf(int64_t c) {
    const int perBytes = KEPT_BYTES_PER_CLASS / (SMALLEST << c);
    return perBytes > MIN_KEPT ? perBytes : MIN_KEPT;
}
// Each block starts with its class (or LARGE), keeping the caller's part 8-byte aligned as SQLite
// asks.
constexpr int HEADER = 8;
constexpr int64_t LARGE = -1;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, CLASS_COUNT> heads{};
    std::array<int, CLASS_COUNT> counts{};
    sqlite3_mem_methods below{};
    // SQLite may be used from more than one thread (tests do), and takes no lock of its own around its
    // allocator when its memory statistics are off.
    std::mutex lock;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

int ClassOf(int size) {
    int c = 0;
    while (c < CLASS_COUNT - 1 && (SMALLEST << c) < size)
        ++c;
    return c;
}

int64_t& HeaderOf(void* p) {
    return *reinterpret_cast<int64_t*>(static_cast<char*>(p) - HEADER);
}

void* Malloc(int size) {
    Pool& pool = ThePool();
    if (size > LARGEST) {
        void* raw = pool.below.xMalloc(size + HEADER);
        if (raw == nullptr) return nullptr;
        char* p = static_cast<char*>(raw) + HEADER;
        HeaderOf(p) = LARGE;
        return p;
    }
    const int c = ClassOf(size);
    {
        std::lock_guard guard(pool.lock);
        if (FreeBlock* block = pool.heads[static_cast<size_t>(c)]) {
            pool.heads[static_cast<size_t>(c)] = block->next;
            --pool.counts[static_cast<size_t>(c)];
            return block;
        }
    }
    void* raw = pool.below.xMalloc((SMALLEST << c) + HEADER);
    if (raw == nullptr) return nullptr;
    char* p = static_cast<char*>(raw) + HEADER;
    HeaderOf(p) = c;
    return p;
}

void Free(void* p) {
    if (p == nullptr) return;
    Pool& pool = ThePool();
    const int64_t c = HeaderOf(p);
    if (c != LARGE) {
        std::lock_guard guard(pool.lock);
        if (pool.counts[static_cast<size_t>(c)] < KeptOf(c)) {
            auto* block = static_cast<FreeBlock*>(p);
            block->next = pool.heads[static_cast<size_t>(c)];
            pool.heads[static_cast<size_t>(c)] = block;
            ++pool.counts[static_cast<size_t>(c)];
            return;
        }
    }
    pool.below.xFree(static_cast<char*>(p) - HEADER);
}

int Size(void* p) {
    if (p == nullptr) return 0;
    const int64_t c = HeaderOf(p);
    if (c == LARGE) return ThePool().below.xSize(static_cast<char*>(p) - HEADER) - HEADER;
    return SMALLEST << c;
}

void* Realloc(void* p, int size) {
    if (p == nullptr) return Malloc(size);
    const int held = Size(p);
    if (size <= held) return p;
    void* moved = Malloc(size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, p, static_cast<size_t>(held < size ? held : size));
    Free(p);
    return moved;
}

int Roundup(int size) {
    return size > LARGEST ? ThePool().below.xRoundup(size) : SMALLEST << ClassOf(size);
}

int Init(void* data) {
    return ThePool().below.xInit(data);
}

void Shutdown(void* data) {
    ThePool().below.xShutdown(data);
}

} // namespace

bool UseKeptSqliteMemory() {
    static const bool installed = [] {
        Pool& pool = ThePool();
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &pool.below) != SQLITE_OK) return false;
        static const sqlite3_mem_methods kept{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &kept) == SQLITE_OK;
    }();
    return installed;
}

} // namespace qs
