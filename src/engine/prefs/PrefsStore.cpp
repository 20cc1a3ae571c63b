#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqliteMemory.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qs {
namespace {

// Version 2 (kept in the file's user_version): one table `prefs` (key, kind, value); kind is "int",
// "float" or "string". SQLite keeps no NaN (it binds NaN as NULL), so a float row with a NULL value is
// NaN. A second table, `prefs_sum`, holds one row: the checksum of every row of `prefs` (Checksum()).
// Version 1 had no checksum; such a file is read as it is and brought up to version 2 by its next
// flush.
constexpr int SCHEMA_VERSION = 2;
constexpr int FIRST_CHECKED_VERSION = 2;
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value)";
constexpr const char* CREATE_SUM_SQL =
    "CREATE TABLE IF NOT EXISTS prefs_sum (id INTEGER PRIMARY KEY CHECK (id = 1), sum INTEGER NOT NULL)";
constexpr char SQLITE_HEADER[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// Files that SQLite keeps next to a database while it is in use.
constexpr const char* COMPANION_SUFFIXES[] = {"-journal", "-wal", "-shm"};

// Errors that mean the file's content is bad, rather than that it cannot be reached right now.
bool MeansDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool Exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    why = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// A statement that is finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc == SQLITE_OK; }
    int Code() const { return rc; }
    sqlite3_stmt* Get() const { return stmt; }
    // SQLITE_ROW, SQLITE_DONE or an error code (also kept in Code()).
    int Step() {
        int r = sqlite3_step(stmt);
        if (r != SQLITE_ROW && r != SQLITE_DONE) rc = r;
        return r;
    }

private:
    sqlite3_stmt* stmt = nullptr;
    int rc;
};

// The file's first bytes name it a SQLite database (or it is empty). SQLite is only asked to open a
// file that passes, so that no write of SQLite's can ever land on a foreign file.
bool LooksLikeDatabase(const fs::path& file, std::string& why) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    char header[sizeof SQLITE_HEADER];
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n == 0) return true;
    if (n < sizeof header || std::memcmp(header, SQLITE_HEADER, sizeof header) != 0) {
        why = "not a SQLite database";
        return false;
    }
    return true;
}

// SQLite's integrity report has a line per fault; a log line holds the first few.
std::string OneLine(std::string_view text) {
    constexpr size_t MAX_LENGTH = 200;
    std::string out;
    for (char c : text) {
        if (out.size() >= MAX_LENGTH) return out + "...";
        if (c == '\n')
            out += "; ";
        else
            out += c;
    }
    return out;
}

// 64-bit FNV-1a over every entry in key order: the key's length and bytes, the kind, and the value
// (integers and float bits little-endian, every NaN as one NaN, strings with their length). Flipped
// bits in a value that SQLite's own check cannot see (inside a row) change it.
class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            hash ^= p[i];
            hash *= 0x100000001b3ull;
        }
    }
    void Word(uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        Bytes(b, sizeof b);
    }
    void Text(std::string_view s) {
        Word(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    int64_t Value() const { return static_cast<int64_t>(hash); }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// A file cut short passes SQLite's checks while the part cut off held no rows; the next write would
// then build on a file that is not whole. Its size is whole pages, at least as many as it says it has.
// A file in write-ahead mode (left so by a game that was killed) may hold fewer pages than its log
// adds up to: there the count is the one its own header gives, written when the log was last copied
// into it.
bool WholePages(sqlite3* db, const fs::path& file, std::string& why) {
    Statement size(db, "PRAGMA page_size");
    Statement count(db, "PRAGMA page_count");
    if (size.Step() != SQLITE_ROW || count.Step() != SQLITE_ROW) return true;
    const int64_t pageSize = sqlite3_column_int64(size.Get(), 0);
    int64_t pages = sqlite3_column_int64(count.Get(), 0);
    unsigned char header[100];
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        const size_t n = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        auto word = [&](size_t at) {
            return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 |
                   uint32_t{header[at + 3]};
        };
        // Byte 18 is 2 in write-ahead mode; the size at 28 holds while the counters at 24 and 92 agree.
        if (n == sizeof header && header[18] == 2) pages = word(24) == word(92) ? word(28) : 0;
    }
    std::error_code ec;
    const auto bytes = static_cast<int64_t>(fs::file_size(file, ec));
    if (ec || pageSize <= 0) return true;
    if (bytes % pageSize == 0 && bytes >= pages * pageSize) return true;
    why = "cut short: " + std::to_string(bytes) + " bytes, not " + std::to_string(pages) + " whole pages of " +
          std::to_string(pageSize);
    return false;
}

} // namespace

class PrefsStore::BusyScope {
public:
    explicit BusyScope(std::atomic<bool>& flag) : flag(flag), was(flag.exchange(true)) {}
    ~BusyScope() { flag.store(was); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<bool>& flag;
    bool was;
};

PrefsStore& PrefsStore::Instance() {
    static PrefsStore store;
    return store;
}

PrefsStore::~PrefsStore() {
    Close();
}

bool PrefsStore::Open(const fs::path& dataDir, PrefsOpenMode how) {
    // Before SQLite's first use, so that its flushes reuse the memory it frees.
    UseKeptSqliteMemory();
    Close();
    BusyScope scope(busy);
    openMode = how;
    failure = PrefsOpenFailure::None;
    filePath = dataDir / FILE_NAME;
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(filePath, ec));
    std::string why;
    OpenResult result = OpenFile(why);
    const bool clean = result == OpenResult::Ok;
    if (result == OpenResult::Damaged && openMode != PrefsOpenMode::Inspect) {
        CloseDatabase();
        entries.clear();
        if (!MoveAside(why)) return false;
        result = db != nullptr ? OpenResult::Ok : OpenFile(why);
    }
    switch (result) {
    case OpenResult::Ok:
        break;
    case OpenResult::Damaged:
        log::Error("prefs: {} is damaged ({}); it is left as it is", filePath.string(), why);
        failure = PrefsOpenFailure::Damaged;
        break;
    case OpenResult::Newer:
        log::Error("prefs: {} was saved by a newer version of Quayside ({}); it is left as it is",
                   filePath.string(), why);
        failure = PrefsOpenFailure::Newer;
        break;
    case OpenResult::ReadOnly:
        log::Error("prefs: {} cannot be written ({}); it is left as it is", filePath.string(), why);
        failure = PrefsOpenFailure::ReadOnly;
        break;
    case OpenResult::Unusable:
        log::Error("prefs: cannot use {} ({}); preferences are kept in memory only and will not be saved",
                   filePath.string(), why);
        failure = PrefsOpenFailure::Unusable;
        break;
    }
    if (result != OpenResult::Ok) {
        CloseDatabase();
        entries.clear();
        mode = Mode::Unsaved;
        return false;
    }
    mode = Mode::File;
    RememberFile();
    if (openMode == PrefsOpenMode::Play && existed && clean) KeepCopy();
    return true;
}

// From its first flush on, the store appends to a write-ahead log: with synchronous = FULL a commit is
// one sync of the log instead of the four syncs, the journal's creation and its removal that a rollback
// journal costs, and it is as durable. The change itself is one rollback transaction, which also syncs
// everything the file held before. Close() brings the file back to a rollback journal, so that a file
// at rest is one file that a read-only inspection can open without making any beside it. The browser's
// file system has no shared memory for the log's index; there the rollback journal stays.
void PrefsStore::UseWriteAheadLog() {
    if (logTried) return;
    logTried = true;
#ifndef __EMSCRIPTEN__
    Statement wal(db, "PRAGMA journal_mode = WAL");
    if (wal.Step() == SQLITE_ROW && ColumnText(wal.Get(), 0) == "wal") {
        // A log copied into the file every 64 pages is soon written over from its start: a sync of
        // blocks that exist costs about a third of one that makes the file longer.
        std::string ignored;
        Exec(db, "PRAGMA wal_autocheckpoint = 64", ignored);
        return;
    }
    log::Warn("prefs: {} keeps a rollback journal: {}", filePath.string(), sqlite3_errmsg(db));
#endif
}

// Moves the damaged file (and SQLite's files beside it) aside and puts the last good copy in its place
// when there is one that checks clean (the database is then open). False, with the store unusable,
// when the file cannot be moved.
bool PrefsStore::MoveAside(const std::string& why) {
    fs::path moved = BrokenFilePath(filePath, std::time(nullptr));
    std::error_code ec;
    fs::rename(filePath, moved, ec);
    if (ec) {
        log::Error("prefs: {} is damaged ({}) and cannot be moved aside ({}); preferences are kept in "
                   "memory only and will not be saved",
                   filePath.string(), why, ec.message());
        failure = PrefsOpenFailure::Damaged;
        mode = Mode::Unsaved;
        return false;
    }
    for (const char* suffix : COMPANION_SUFFIXES) {
        fs::path companion = filePath.string() + suffix;
        if (fs::exists(fs::symlink_status(companion, ec))) fs::rename(companion, moved.string() + suffix, ec);
    }
    fs::path copy = filePath.string() + COPY_SUFFIX;
    if (!fs::exists(fs::symlink_status(copy, ec))) {
        log::Error("prefs: {} is damaged ({}); moved it to {} and starting with empty preferences",
                   filePath.string(), why, moved.string());
        return true;
    }
    std::string copyWhy;
    if (LoadCopy(copy, copyWhy) == OpenResult::Ok) {
        log::Error("prefs: {} is damaged ({}); moved it to {} and loaded the last good copy {}",
                   filePath.string(), why, moved.string(), copy.string());
        return true;
    }
    for (const char* suffix : {"", "-journal"})
        fs::remove(filePath.string() + suffix, ec);
    log::Error("prefs: {} is damaged ({}); moved it to {}; the last good copy {} is unusable too ({}); "
               "starting with empty preferences",
               filePath.string(), why, moved.string(), copy.string(), copyWhy);
    return true;
}

// Writes `copy` into a new file at the store's path through SQLite's backup and checks the result as
// any file is checked. The database is left closed.
PrefsStore::OpenResult PrefsStore::LoadCopy(const fs::path& copy, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(copy, ec)) {
        why = "not a regular file";
        return OpenResult::Damaged;
    }
    if (!LooksLikeDatabase(copy, why)) return OpenResult::Damaged;
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(copy.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_open_v2(filePath.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(to);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
    }
    if (rc != SQLITE_OK) why = sqlite3_errstr(rc);
    sqlite3_close(from);
    sqlite3_close(to);
    if (rc != SQLITE_OK) return MeansDamaged(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    OpenResult result = OpenFile(why);
    if (result != OpenResult::Ok) {
        CloseDatabase();
        entries.clear();
    }
    return result;
}

// Keeps the file that just checked clean as the last good copy. A failure costs only the copy.
void PrefsStore::KeepCopy() {
    fs::path copy = filePath.string() + COPY_SUFFIX;
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", db, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(to);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        // A file left in write-ahead mode passes that mode on; the copy is kept as one file.
        if (rc == SQLITE_OK) rc = sqlite3_exec(to, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        log::Warn("prefs: could not keep a copy of {} as {}: {}", filePath.string(), copy.string(),
                  sqlite3_errstr(rc));
    sqlite3_close(to);
}

void PrefsStore::OpenInMemory() {
    Close();
    mode = Mode::Memory;
}

void PrefsStore::Close() {
    BusyScope scope(busy);
    CloseDatabase();
    entries.clear();
    deletedKeys.clear();
    clearAll = false;
    needsUpgrade = false;
    filePath.clear();
    mode = Mode::Closed;
}

void PrefsStore::CloseDatabase() {
    sqlite3_finalize(upsertStmt);
    sqlite3_finalize(deleteStmt);
    sqlite3_finalize(sumStmt);
    sqlite3_finalize(beginStmt);
    sqlite3_finalize(commitStmt);
    upsertStmt = deleteStmt = sumStmt = beginStmt = commitStmt = nullptr;
    if (db != nullptr && mode == Mode::File && sqlite3_db_readonly(db, "main") == 0) {
        // Moves what the log holds into the file and ends the log (see UseWriteAheadLog); a failure
        // leaves the log beside the file, where the next open finds it.
        std::string ignored;
        Exec(db, "PRAGMA journal_mode = DELETE", ignored);
    }
    logTried = false;
    sqlite3_close(db);
    db = nullptr;
}

namespace {
// Whether the process may write `path`; false only for a refusal (not for a missing path).
bool Refused(const fs::path& path, std::string& why, const char* what) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    int err = errno;
    if (err != EACCES && err != EPERM && err != EROFS) return false;
    why = std::string(what) + " is read-only: " + std::strerror(err);
    return true;
}
} // namespace

PrefsStore::OpenResult PrefsStore::OpenFile(std::string& why) {
    const bool inspect = openMode == PrefsOpenMode::Inspect;
    std::error_code ec;
    fs::file_status status = fs::status(filePath, ec);
    bool exists = fs::exists(status);
    if (exists) {
        if (!fs::is_regular_file(status)) {
            why = "not a regular file";
            return OpenResult::Damaged;
        }
        if (!LooksLikeDatabase(filePath, why)) return OpenResult::Damaged;
    } else if (inspect) {
        // Nothing to read, and nothing is made.
        entries.clear();
        return OpenResult::Ok;
    }
    if (!inspect && ((exists && Refused(filePath, why, "the file")) || Refused(filePath.parent_path(), why, "its folder")))
        return OpenResult::ReadOnly;
    int flags = inspect ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(filePath.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return exists ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (!inspect && sqlite3_db_readonly(db, "main") == 1) {
        why = "SQLite opened it read-only";
        return OpenResult::ReadOnly;
    }
    if (!Exec(db, "PRAGMA synchronous = FULL", why)) {
        return MeansDamaged(sqlite3_errcode(db)) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    {
        // The full check: the quick one does not compare the indexes with the rows.
        Statement check(db, "PRAGMA integrity_check");
        int step = check.Ok() ? check.Step() : check.Code();
        if (step != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            return MeansDamaged(check.Code()) ? OpenResult::Damaged : OpenResult::Unusable;
        }
        std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") {
            why = "integrity check: " + OneLine(verdict);
            return OpenResult::Damaged;
        }
    }
    if (exists && !WholePages(db, filePath, why)) return OpenResult::Damaged;
    OpenResult result = PrepareSchema(why);
    if (result != OpenResult::Ok) return result;
    result = LoadRows(why);
    if (result != OpenResult::Ok || inspect) return result;
    // The table's check of the kind (an IN list) makes SQLite build and drop a temporary index, with its
    // own page cache, at every row it writes. The store binds only its own kind names, and a read checks
    // every row's kind, so the writes of this connection leave the check out.
    std::string ignored;
    Exec(db, "PRAGMA ignore_check_constraints = ON", ignored);
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                           &upsertStmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &deleteStmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &beginStmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "COMMIT", -1, &commitStmt, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::PrepareSchema(std::string& why) {
    auto fail = [&](int rc) {
        why = sqlite3_errmsg(db);
        return MeansDamaged(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    };
    needsUpgrade = false;
    Statement count(db, "SELECT count(*) FROM sqlite_master");
    if (!count.Ok() || count.Step() != SQLITE_ROW) return fail(count.Code());
    if (sqlite3_column_int64(count.Get(), 0) == 0) {
        // An empty file reads as an empty store; inspecting never writes.
        if (openMode == PrefsOpenMode::Inspect) return OpenResult::Ok;
        // An empty store has nothing to lose: its tables are written without waiting for the disk. A
        // file that power loss leaves half made reads as damaged and is replaced by an empty one; the
        // first flush syncs the whole file before anything of value is in it (UseWriteAheadLog).
        std::string create = std::string("PRAGMA synchronous = OFF; BEGIN IMMEDIATE; ") + CREATE_TABLE_SQL + "; " +
                             CREATE_SUM_SQL + "; INSERT INTO prefs_sum (id, sum) VALUES (1, " +
                             std::to_string(Checksum()) + "); PRAGMA user_version = " +
                             std::to_string(SCHEMA_VERSION) + "; COMMIT; PRAGMA synchronous = FULL;";
        if (Exec(db, create.c_str(), why)) return OpenResult::Ok;
        std::string ignored;
        Exec(db, "ROLLBACK; PRAGMA synchronous = FULL", ignored);
        return OpenResult::Unusable;
    }
    Statement version(db, "PRAGMA user_version");
    if (!version.Ok() || version.Step() != SQLITE_ROW) return fail(version.Code());
    int64_t v = sqlite3_column_int64(version.Get(), 0);
    // A newer game may have changed anything else, so its version is looked at first.
    if (v > SCHEMA_VERSION) {
        why = "schema version " + std::to_string(v) + "; this game reads up to " + std::to_string(SCHEMA_VERSION);
        return OpenResult::Newer;
    }
    Statement columns(db, "PRAGMA table_info(prefs)");
    if (!columns.Ok()) return fail(columns.Code());
    std::vector<std::string> names;
    int step;
    while ((step = columns.Step()) == SQLITE_ROW)
        names.push_back(ColumnText(columns.Get(), 1));
    if (step != SQLITE_DONE) return fail(columns.Code());
    if (names != std::vector<std::string>{"key", "kind", "value"}) {
        why = "no table prefs (key, kind, value)";
        return OpenResult::Damaged;
    }
    if (v < 1) {
        why = "unknown schema version " + std::to_string(v);
        return OpenResult::Damaged;
    }
    needsUpgrade = v < FIRST_CHECKED_VERSION;
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::LoadRows(std::string& why) {
    entries.clear();
    // A file that an inspection found empty has no table to read.
    if (openMode == PrefsOpenMode::Inspect) {
        Statement tables(db, "SELECT count(*) FROM sqlite_master");
        if (tables.Ok() && tables.Step() == SQLITE_ROW && sqlite3_column_int64(tables.Get(), 0) == 0)
            return OpenResult::Ok;
    }
    Statement rows(db, "SELECT key, kind, value FROM prefs");
    if (!rows.Ok()) {
        why = sqlite3_errmsg(db);
        return MeansDamaged(rows.Code()) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    sqlite3_stmt* s = rows.Get();
    int step;
    while ((step = rows.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(s, 0);
        std::optional<PrefKind> kind = EnumParse<PrefKind>(ColumnText(s, 1));
        int type = sqlite3_column_type(s, 2);
        std::optional<PrefValue> value;
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT && kind == PrefKind::Int && type == SQLITE_INTEGER) {
            int64_t i = sqlite3_column_int64(s, 2);
            if (i >= INT32_MIN && i <= INT32_MAX)
                value.emplace(std::in_place_index<0>, static_cast<int32_t>(i));
        } else if (sqlite3_column_type(s, 0) == SQLITE_TEXT && kind == PrefKind::Float &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
            float f = type == SQLITE_NULL ? std::nanf("") : static_cast<float>(sqlite3_column_double(s, 2));
            value.emplace(std::in_place_index<1>, f);
        } else if (sqlite3_column_type(s, 0) == SQLITE_TEXT && kind == PrefKind::String &&
                   type == SQLITE_TEXT) {
            value.emplace(std::in_place_index<2>, ColumnText(s, 2));
        }
        if (!value) {
            entries.clear();
            why = "bad row for key \"" + key + "\"";
            return OpenResult::Damaged;
        }
        entries.emplace(std::move(key), Entry{std::move(*value), false});
    }
    if (step != SQLITE_DONE) {
        entries.clear();
        why = sqlite3_errmsg(db);
        return MeansDamaged(rows.Code()) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (needsUpgrade) return OpenResult::Ok;
    Statement sum(db, "SELECT sum FROM prefs_sum WHERE id = 1");
    if (!sum.Ok() || sum.Step() != SQLITE_ROW || sqlite3_column_type(sum.Get(), 0) != SQLITE_INTEGER) {
        entries.clear();
        why = "no checksum of the stored values";
        return OpenResult::Damaged;
    }
    if (sqlite3_column_int64(sum.Get(), 0) != Checksum()) {
        entries.clear();
        why = "the stored values do not match their checksum";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

int64_t PrefsStore::Checksum() const {
    Fnv fnv;
    for (const auto& [key, entry] : entries) {
        fnv.Text(key);
        uint32_t kind = static_cast<uint32_t>(entry.value.index());
        fnv.Word(kind);
        if (const int32_t* i = std::get_if<int32_t>(&entry.value)) {
            fnv.Word(static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            fnv.Word(std::isnan(*f) ? 0x7fc00000u : std::bit_cast<uint32_t>(*f));
        } else {
            fnv.Text(std::get<std::string>(entry.value));
        }
    }
    return fnv.Value();
}

bool PrefsStore::HasUnsavedChanges() const {
    if (clearAll || !deletedKeys.empty()) return true;
    for (const auto& [key, entry] : entries)
        if (entry.dirty) return true;
    return false;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) const {
    auto it = entries.find(key);
    if (it == entries.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second.value);
    return v != nullptr ? *v : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    auto it = entries.find(key);
    if (it == entries.end()) return def;
    const float* v = std::get_if<float>(&it->second.value);
    return v != nullptr ? *v : def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = entries.find(key);
    if (it == entries.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second.value);
    return v != nullptr ? *v : def;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return entries.find(key) != entries.end();
}

std::optional<PrefKind> PrefsStore::KindOf(const std::string& key) const {
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return static_cast<PrefKind>(it->second.value.index());
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
    std::vector<PrefsEntry> list;
    list.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        list.push_back(PrefsEntry{key, entry.value});
    return list;
}

void PrefsStore::SetInt(const std::string& key, int32_t value) {
    Set(key, PrefValue(std::in_place_index<0>, value));
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Set(key, PrefValue(std::in_place_index<1>, value));
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    // A value written again unchanged (every periodic save) is not copied, and a changed one is copied
    // into the buffer of the text it replaces.
    if (auto it = entries.find(key); it != entries.end()) {
        if (std::string* held = std::get_if<std::string>(&it->second.value)) {
            if (*held == value) return;
            BusyScope scope(busy);
            held->assign(value);
            it->second.dirty = true;
            return;
        }
    }
    Set(key, PrefValue(std::in_place_index<2>, value));
}

void PrefsStore::Set(const std::string& key, PrefValue value) {
    BusyScope scope(busy);
    auto it = entries.find(key);
    if (it == entries.end()) {
        entries.emplace(key, Entry{std::move(value), true});
        return;
    }
    if (SameValue(it->second.value, value)) return;
    it->second.value = std::move(value);
    it->second.dirty = true;
}

void PrefsStore::DeleteKey(const std::string& key) {
    BusyScope scope(busy);
    auto it = entries.find(key);
    if (it == entries.end()) return;
    entries.erase(it);
    if (!clearAll) deletedKeys.insert(key);
}

void PrefsStore::DeleteAll() {
    BusyScope scope(busy);
    entries.clear();
    deletedKeys.clear();
    clearAll = true;
}

bool PrefsStore::SaveAll() {
    if (IsBusy()) {
        log::Error("prefs: not saved: a change to the store is under way");
        return false;
    }
    BusyScope scope(busy);
    switch (mode) {
    case Mode::Closed:
        log::Error("prefs: not saved: the store is not open");
        return false;
    case Mode::Unsaved:
        log::Error("prefs: not saved: {} cannot be used; preferences are kept in memory only",
                   filePath.string());
        return false;
    case Mode::Memory:
    case Mode::File:
        break;
    }
    if (mode == Mode::File && !WriteChanges()) return false;
    for (auto& [key, entry] : entries)
        entry.dirty = false;
    deletedKeys.clear();
    clearAll = false;
    return true;
}

bool PrefsStore::WriteChanges() {
    bool anyDirty = false;
    for (const auto& [key, entry] : entries)
        anyDirty = anyDirty || entry.dirty;
    if (!clearAll && deletedKeys.empty() && !anyDirty) return true;

    std::string why;
    if (!StillAtPath() && !OpenAgain(why)) {
        log::Error("prefs: saving to {} failed: {}", filePath.string(), why);
        return false;
    }
    auto stepOnce = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    // The log stays open after its file is gone, and a commit to it would reach nothing the game can
    // read again.
    std::error_code ec;
    if (!fs::exists(filePath, ec)) {
        log::Error("prefs: saving to {} failed: the file is gone", filePath.string());
        return false;
    }
    UseWriteAheadLog();
    // The transaction's statements are prepared once, at open, as the rows' are.
    bool ok = stepOnce(beginStmt);
    if (ok && needsUpgrade)
        ok = Exec(db, (std::string(CREATE_SUM_SQL) + "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION)).c_str(),
                  why);
    if (ok && clearAll) ok = Exec(db, "DELETE FROM prefs", why);
    for (auto it = deletedKeys.begin(); ok && it != deletedKeys.end(); ++it) {
        sqlite3_bind_text(deleteStmt, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        ok = stepOnce(deleteStmt);
    }
    for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
        const auto& [key, entry] = *it;
        if (!entry.dirty) continue;
        PrefKind kind = static_cast<PrefKind>(entry.value.index());
        std::string_view kindName = EnumName(kind);
        sqlite3_bind_text(upsertStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsertStmt, 2, kindName.data(), static_cast<int>(kindName.size()), SQLITE_STATIC);
        if (const int32_t* i = std::get_if<int32_t>(&entry.value)) {
            sqlite3_bind_int64(upsertStmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            sqlite3_bind_double(upsertStmt, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(entry.value);
            sqlite3_bind_text(upsertStmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        ok = stepOnce(upsertStmt);
    }
    // Prepared at the first flush: a file from before the checksum has its table only from then on.
    if (ok && sumStmt == nullptr &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs_sum (id, sum) VALUES (1, ?1)", -1, &sumStmt,
                           nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        ok = false;
    }
    if (ok) {
        // What memory holds now is what the file holds once this commits.
        sqlite3_bind_int64(sumStmt, 1, Checksum());
        ok = stepOnce(sumStmt);
    }
    if (ok) ok = stepOnce(commitStmt);
    if (ok) {
        needsUpgrade = false;
        ++fileWrites;
    }
    if (!ok) {
        if (sqlite3_get_autocommit(db) == 0) {
            std::string ignored;
            Exec(db, "ROLLBACK", ignored);
        }
        // SQLite tells a folder it cannot write to as "unable to open database file" (of its journal).
        std::string refusal;
        if (Refused(filePath.parent_path(), refusal, "its folder") || Refused(filePath, refusal, "the file"))
            why += " (" + refusal + ")";
        log::Error("prefs: saving to {} failed: {}", filePath.string(), why);
    }
    return ok;
}

void PrefsStore::RememberFile() {
    struct stat st {};
    if (stat(filePath.c_str(), &st) != 0) return;
    fileDevice = static_cast<uint64_t>(st.st_dev);
    fileInode = static_cast<uint64_t>(st.st_ino);
}

bool PrefsStore::StillAtPath() const {
    struct stat st {};
    return db != nullptr && stat(filePath.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == fileDevice &&
           static_cast<uint64_t>(st.st_ino) == fileInode;
}

// The file was removed or replaced while the store held it open: SQLite would refuse to write, or
// write to a file nobody can reach. Memory holds every value, so a file at the path gets all of them.
bool PrefsStore::OpenAgain(std::string& why) {
    CloseDatabase();
    std::error_code ec;
    if (!fs::is_directory(filePath.parent_path(), ec)) {
        why = "the file was removed with its folder " + filePath.parent_path().string();
        return false;
    }
    auto kept = std::move(entries);
    entries.clear();
    OpenResult result = OpenFile(why);
    entries = std::move(kept);
    if (result != OpenResult::Ok) {
        CloseDatabase();
        why = "the file was removed or replaced, and cannot be made again: " + why;
        return false;
    }
    for (auto& [key, entry] : entries)
        entry.dirty = true;
    deletedKeys.clear();
    clearAll = true;
    RememberFile();
    return true;
}

fs::path BrokenFilePath(const fs::path& file, std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path base = file;
    base += ".broken-";
    base += stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace qs
