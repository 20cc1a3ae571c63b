#pragma once
// The preferences store: one flat namespace of string keys, each holding a 32-bit integer, a 32-bit
// float or a string. Values live in memory; SaveAll() writes what changed since the last flush to
// `prefs.sqlite` in the data folder in one durable SQLite transaction, together with a checksum of
// every stored row. A file is damaged when SQLite's integrity check fails, its table or a row is
// malformed, or the rows do not match their checksum. A damaged file is never read as data and never
// overwritten: it is renamed to `prefs.sqlite.broken-<UTC time>` and the store loads the last good
// copy, `prefs.sqlite.bak`, which the game keeps after every start whose file checked clean (or starts
// empty when there is none). A file of a newer schema, or one that cannot be written, is not damage:
// the store leaves it exactly as it is and reports it.
//
// Everything runs on the game thread. The crash handler may call SaveAll() from a signal handler; it
// must check IsBusy() first and skip the flush while a change is half done.

#include "engine/core/EnumNames.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qs {

// How Open() treats the file.
enum class PrefsOpenMode {
    // The game: a damaged file is moved aside and the last good copy loaded; a file that checks clean
    // is copied to the last good copy.
    Play,
    // Changes from the save tool: a damaged file is moved aside and the last good copy loaded.
    Edit,
    // Reading only: the file is opened read-only and nothing in the folder is created or changed; a
    // damaged file is reported as such.
    Inspect,
};

// Why Open() returned false.
enum class PrefsOpenFailure { None, Damaged, Newer, ReadOnly, Unusable };

// The alternative index of PrefValue is the kind.
enum class PrefKind { Int = 0, Float = 1, String = 2 };
using PrefValue = std::variant<int32_t, float, std::string>;

template <>
struct EnumInfo<PrefKind> {
    static constexpr std::string_view typeName = "PrefKind";
    static constexpr std::pair<PrefKind, std::string_view> entries[] = {
        {PrefKind::Int, "int"}, {PrefKind::Float, "float"}, {PrefKind::String, "string"}};
};

struct PrefsEntry {
    std::string key;
    PrefValue value;

    PrefKind Kind() const { return static_cast<PrefKind>(value.index()); }
};

class PrefsStore {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";
    // The last good copy, beside the file.
    static constexpr const char* COPY_SUFFIX = ".bak";

    // The store the game uses. Tools and tests may make stores of their own.
    static PrefsStore& Instance();

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Loads every value of `dataDir/prefs.sqlite`, creating the file when it is missing (not when
    // inspecting). A damaged file is moved aside and the last good copy loaded, or the store starts
    // empty (true). When no file can be used the store keeps its values in memory only, SaveAll()
    // fails, this returns false with one error line logged, and Failure() tells why.
    bool Open(const std::filesystem::path& dataDir, PrefsOpenMode openMode = PrefsOpenMode::Play);
    PrefsOpenFailure Failure() const { return failure; }
    // True when changes are waiting for a flush (or the last flush failed).
    bool HasUnsavedChanges() const;
    // An empty store without a file; SaveAll() succeeds without writing anything.
    void OpenInMemory();
    // Drops every value and unsaved change; nothing is written.
    void Close();
    bool IsOpen() const { return mode != Mode::Closed; }
    const std::filesystem::path& FilePath() const { return filePath; }

    // A read of a missing key, or of a key holding another kind, gives `def`.
    int32_t GetInt(const std::string& key, int32_t def) const;
    float GetFloat(const std::string& key, float def) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    bool HasKey(const std::string& key) const;
    std::optional<PrefKind> KindOf(const std::string& key) const;
    // Every key with its value, sorted by key.
    std::vector<PrefsEntry> Entries() const;

    // A set replaces the key's value and kind.
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every change since the last successful flush in one transaction; durable when it returns
    // true. On failure it logs an error line, keeps the changes for the next try and returns false.
    bool SaveAll();
    // True while a set, delete or flush is under way.
    bool IsBusy() const { return busy.load(std::memory_order_relaxed); }
    // Transactions committed to the file so far: a front end whose file system needs a sync of its
    // own (the browser's) syncs when this moves.
    uint64_t FileWrites() const { return fileWrites; }

private:
    enum class Mode { Closed, Memory, File, Unsaved };
    enum class OpenResult { Ok, Damaged, Newer, ReadOnly, Unusable };

    struct Entry {
        PrefValue value;
        // Changed in memory since the last flush.
        bool dirty = false;
    };

    class BusyScope;

    void Set(const std::string& key, PrefValue value);
    OpenResult OpenFile(std::string& why);
    OpenResult LoadCopy(const std::filesystem::path& copy, std::string& why);
    bool MoveAside(const std::string& why);
    void KeepCopy();
    OpenResult PrepareSchema(std::string& why);
    OpenResult LoadRows(std::string& why);
    void UseWriteAheadLog();
    void CloseDatabase();
    bool WriteChanges();
    void RememberFile();
    bool StillAtPath() const;
    bool OpenAgain(std::string& why);
    // The checksum of every entry (see PrefsStore.cpp): after a flush, of every stored row.
    int64_t Checksum() const;

    Mode mode = Mode::Closed;
    PrefsOpenMode openMode = PrefsOpenMode::Play;
    PrefsOpenFailure failure = PrefsOpenFailure::None;
    // The file's schema version predates the checksum; the next flush brings it up to date.
    bool needsUpgrade = false;
    // The change to a write-ahead log was tried since the file was opened (UseWriteAheadLog).
    bool logTried = false;
    std::filesystem::path filePath;
    std::map<std::string, Entry, std::less<>> entries;
    // Keys removed since the last flush (those that are set again are also in `entries`).
    std::set<std::string, std::less<>> deletedKeys;
    // DeleteAll() was called since the last flush.
    bool clearAll = false;
    // Lock-free, so a signal handler may read it.
    std::atomic<bool> busy = false;
    static_assert(std::atomic<bool>::is_always_lock_free);

    uint64_t fileWrites = 0;

    sqlite3* db = nullptr;
    // The file the database has open, to tell when it was removed or replaced under the store.
    uint64_t fileDevice = 0;
    uint64_t fileInode = 0;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* sumStmt = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
};

// The first free name of the form `<file>.broken-20261223T101500Z` for `when` (UTC), with "-2", "-3",
// ... appended when that name is taken.
std::filesystem::path BrokenFilePath(const std::filesystem::path& file, std::time_t when);

} // namespace qs
