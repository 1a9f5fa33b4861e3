#pragma once
// The platform's persistent settings map: string, integer and floating-point entries under
// string keys. Backed by SQLite at <data dir>/prefs.db, table prefs(key TEXT PRIMARY KEY, value),
// where the SQLite type of a value is the kind of its entry (TEXT, INTEGER, REAL). New files
// make it WITHOUT ROWID, so the key orders the table itself and a write walks one B-tree
// instead of an index and then the table (flatter as the store grows); a table made by an
// earlier build, with a rowid, is used as it is.
//
// Every write is its own committed transaction, so it is in the file before the call returns
// and survives the process being killed; writes made while a Transaction is held reach the
// file together in one commit when it ends (all of them or none, even after a power cut).
// The log runs in WAL mode with synchronous=NORMAL: a commit costs no fsync, and a power cut
// can lose only what was written since the last checkpoint. Checkpoints run on a worker
// thread (WalCheckpointer) once the log passes 1000 pages, and in Save(); only writes that
// never pause for a few ms make the game's thread run one itself (at most once per 2000 log
// pages). Reads come from an in-memory copy.
//
// Kinds are strict: a read of another kind than the entry holds gives the fallback
// (GetString on an integer entry, GetInt on a float entry, GetFloat on an integer entry).
//
// A write that fails (disk full, read-only file, database locked by another process) never
// throws: the in-memory copy keeps the new value, LastError() says what happened, one error
// line gives SQLite's message and the count of unsaved changes, and every held-back change is
// written again, in one commit, with the next write or Save(). A failed checkpoint is a
// separate matter (the writes are safe in the log) and is logged and cleared on its own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/platform/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoredSettings {
public:
    using Value = std::variant<std::int64_t, double, std::string>;

    // --- Lifecycle ---------------------------------------------------------------------
    // Opens (or creates) the store at `file`. A file that is corrupt, not a database, or has
    // a header SQLite cannot read ("unsupported file format") is moved aside to
    // "<name>.corrupt-<UTC time>" (with its -wal/-shm files), one warning names the new path,
    // and an empty store is started.
    // Returns nullptr, with the reason in `error`, only when nothing can be stored there
    // (the folder cannot be written, the file is locked or cannot be opened).
    static std::unique_ptr<StoredSettings> Open(const std::filesystem::path& file, std::string* error);
    // Writes any held-back change, then closes; closing checkpoints the log into the file.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // The store the running game uses; set by the app at start-up (and by tests).
    // Cleared automatically when that store is destroyed.
    static StoredSettings* Current();
    static void SetCurrent(StoredSettings* settings);

    // --- Operations --------------------------------------------------------------------
    // Reads give `fallback` when the key is absent or holds another kind of entry.
    // GetInt also gives `fallback` for an integer outside the 32-bit range.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    // NaN is refused (SQLite would store it as NULL): logged, the old entry stays.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Holds back the writes made during its life and commits them together when it ends;
    // nests (the outermost one commits). A null store makes it do nothing.
    class Transaction {
    public:
        explicit Transaction(StoredSettings* store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        StoredSettings* store_;
    };

    // Writes are already durable against a crash; Save() checkpoints the write-ahead log
    // into the main file with a full sync (durable against power loss). Called at scene
    // changes and on quit.
    void Save();

    std::size_t Count() const { return entries_.size(); }
    const std::filesystem::path& Path() const { return path_; }
    // Set when a write failed (disk full, file locked); the in-memory copy still holds it.
    // Empty again once every held-back change has reached the file.
    const std::string& LastError() const { return lastError_; }
    // SQLite's own words for the write failure in LastError() ("database is locked"); empty
    // while writes succeed.
    const std::string& WriteFailureReason() const { return writeFailureReason_; }
    // Entries (and a pending delete-all) changed in memory but not yet in the file: what would
    // be lost if the process ended now. 0 while writes succeed.
    std::size_t UnsavedChanges() const { return pending_.size() + (pendingDeleteAll_ ? 1 : 0); }
    // Set while the last checkpoint failed (the writes are still in the log); SQLite's message.
    const std::string& CheckpointError() const { return checkpointError_; }
    // Called as each commit of this store begins, before it reaches the log; tests kill the
    // process there to see what a crash between two commits leaves behind. Empty: none.
    void SetCommitObserver(std::function<void()> observer);
    // Checkpoints the worker thread has finished (0 without one); for tests and diagnostics.
    std::uint64_t BackgroundCheckpoints() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

private:
    StoredSettings() = default;
    enum class OpenOutcome { Ok, Corrupt, Failed };
    OpenOutcome OpenDatabase(std::string* reason);
    void CloseDatabase();
    void Write(const std::string& key, const Value& value);
    // Brings the file in line with the in-memory copy for every held-back change, in one
    // commit; false (and the changes still held back) when that failed. Does nothing inside
    // a Transaction.
    bool FlushPending();
    bool StoreAllPending(std::string* what, std::string* error);
    bool StoreRow(const std::string& key, std::string* what, std::string* error);
    bool Step(sqlite3_stmt* statement, std::string* error);
    bool Exec(const char* sql, std::string* error);
    void ReportWriteFailure(const std::string& what, const std::string& error);
    void Checkpoint();
    void StartCheckpointer();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;     // ?1 key, ?2 value
    sqlite3_stmt* remove_ = nullptr;     // ?1 key
    sqlite3_stmt* removeAll_ = nullptr;
    std::unordered_map<std::string, Value> entries_;  // hashed: a lookup costs the same in a store of 100,000
    std::set<std::string> pending_;      // keys whose file row does not match entries_ yet
    bool pendingDeleteAll_ = false;      // a DeleteAll() has not reached the file yet
    int transactionDepth_ = 0;           // Transactions alive; writes wait while > 0
    bool writeFailing_ = false;          // a write failure was logged and not yet recovered from
    bool walMode_ = false;               // false where SQLite fell back to a rollback journal
    std::string lastError_;              // the logged write failure; empty while writes succeed
    std::string writeFailureReason_;     // SQLite's message of that failure
    std::string checkpointError_;        // SQLite's message of the last checkpoint, while it fails
    std::function<void()> commitObserver_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // null: SQLite checkpoints on this thread
};

}  // namespace engine
