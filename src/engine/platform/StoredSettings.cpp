#include "engine/platform/StoredSettings.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <unordered_set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

StoredSettings* gCurrent = nullptr;

// Another process holding the file (a second copy of the game) gets this long before a write
// gives up; short, because the caller is the game's main thread.
constexpr int kBusyTimeoutMs = 200;

// After a full checkpoint a longer log file is cut back to this, in bytes.
constexpr const char* kLogSizeLimitPragma = "PRAGMA journal_size_limit=8388608";
// Page cache cap, in KiB (negative: KiB, not pages). SQLite's 2 MiB default stops holding the
// B-tree of a store past ~30,000 entries, and every write then reads its page back from the OS.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size=-16384";

constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr std::uintmax_t kSqliteHeaderBytes = 100;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsCorruptionCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A non-empty file that does not start with a SQLite header is something else entirely;
// SQLite itself would only notice at the first read.
bool HeaderLooksLikeSqlite(const fs::path& file, std::string* reason) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0) return true;  // unreadable size: let SQLite report it; empty: a new store
    if (size < kSqliteHeaderBytes) {
        *reason = "file is only " + std::to_string(size) + " bytes, shorter than a database header";
        return false;
    }
    std::array<char, sizeof kSqliteMagic> magic{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(magic.data(), magic.size())) return true;
    if (std::memcmp(magic.data(), kSqliteMagic, sizeof kSqliteMagic) != 0) {
        *reason = "file does not start with a SQLite header";
        return false;
    }
    return true;
}

// The folder must take new files: SQLite creates -wal and -shm beside the database.
bool FolderIsWritable(const fs::path& folder, std::string* reason) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            *reason = "cannot create the folder '" + folder.string() + "': " + ec.message();
            return false;
        }
    } else if (!fs::is_directory(folder, ec)) {
        *reason = "'" + folder.string() + "' is not a folder";
        return false;
    }
    const fs::path probe = folder / (".prefs-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = "the folder '" + folder.string() + "' cannot be written: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    fs::remove(probe, ec);
    return true;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// "<name>.corrupt-<UTC time>", with "-2", "-3"... when a file (or its log) is already there.
fs::path AsideName(const fs::path& file) {
    const std::string base = ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 1;; ++n) {
        const fs::path candidate = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        if (!fs::exists(candidate, ec) && !fs::exists(WithSuffix(candidate, "-wal"), ec) &&
            !fs::exists(WithSuffix(candidate, "-shm"), ec))
            return candidate;
    }
}

// Moves the file and its companions; the -wal must go too, or its frames would be replayed
// onto the fresh database.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string* reason) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        *reason = "cannot move '" + file.string() + "' aside: " + ec.message();
        return false;
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = WithSuffix(file, companion);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(aside, companion), ec);
        if (ec) {
            *reason = "cannot move '" + from.string() + "' aside: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

StoredSettings* StoredSettings::Current() { return gCurrent; }
void StoredSettings::SetCurrent(StoredSettings* settings) { gCurrent = settings; }

std::unique_ptr<StoredSettings> StoredSettings::Open(const fs::path& file, std::string* error) {
    std::string reason;
    auto fail = [&](const std::string& why) -> std::unique_ptr<StoredSettings> {
        const std::string message = "Stored settings cannot be kept at '" + file.string() + "': " + why;
        if (error) *error = message;
        return nullptr;
    };

    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!FolderIsWritable(folder, &reason)) return fail(reason);
    std::error_code ec;
    if (fs::is_directory(file, ec)) return fail("a folder of that name is in the way");

    std::unique_ptr<StoredSettings> store(new StoredSettings());
    store->path_ = file;
    switch (store->OpenDatabase(&reason)) {
        case OpenOutcome::Ok:
            store->StartCheckpointer();
            return store;
        case OpenOutcome::Failed:
            return fail(reason);
        case OpenOutcome::Corrupt:
            break;
    }

    store->CloseDatabase();
    const fs::path aside = AsideName(file);
    std::string moveReason;
    if (!MoveAside(file, aside, &moveReason)) return fail(reason + "; " + moveReason);
    spdlog::warn("Stored settings at '{}' were unreadable ({}); the old file is now '{}' and an empty store was started.",
                 file.string(), reason, aside.string());
    store->entries_.clear();
    if (store->OpenDatabase(&reason) != OpenOutcome::Ok) return fail(reason);
    store->StartCheckpointer();
    return store;
}

void StoredSettings::StartCheckpointer() {
    if (!walMode_) return;  // SQLite keeps checkpointing on this connection
    std::string why;
    checkpointer_ = WalCheckpointer::Start(path_, db_, &why);
    if (!checkpointer_)
        spdlog::warn("Stored settings at '{}': no background checkpoints ({}); they run during writes instead.",
                     path_.string(), why);
}

StoredSettings::OpenOutcome StoredSettings::OpenDatabase(std::string* reason) {
    if (!HeaderLooksLikeSqlite(path_, reason)) return OpenOutcome::Corrupt;

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        *reason = "cannot open the database: " + ErrorOf(db_);
        return OpenOutcome::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Runs one statement, handing each first-column text to `row`. Damage reported by SQLite
    // means corrupt; once the header and schema are being read (`schemaStage`), so does any
    // plain error: SQLite calls a header it cannot read "unsupported file format", and a
    // table that is not shaped like ours is not our store.
    auto run = [&](const char* sql, bool schemaStage, auto&& row) -> OpenOutcome {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        while (code == SQLITE_OK) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                row(text ? reinterpret_cast<const char*>(text) : "");
                code = SQLITE_OK;
            }
        }
        if (code != SQLITE_DONE) *reason = std::string(sql) + ": " + ErrorOf(db_);
        sqlite3_finalize(statement);
        if (code == SQLITE_DONE) return OpenOutcome::Ok;
        return IsCorruptionCode(code) || (schemaStage && (code & 0xff) == SQLITE_ERROR) ? OpenOutcome::Corrupt
                                                                                         : OpenOutcome::Failed;
    };
    auto ignore = [](const char*) {};

    std::string check;
    // Read-only, so a damaged file is still byte for byte what it was when it is set aside.
    // The first statement to read the header and the schema.
    OpenOutcome outcome = run("PRAGMA quick_check", true, [&](const char* line) {
        if (!check.empty()) check += "; ";
        check += line;
    });
    if (outcome != OpenOutcome::Ok) return outcome;
    if (check != "ok") {
        *reason = "quick_check: " + check.substr(0, 200);
        return OpenOutcome::Corrupt;
    }

    std::string journal;
    outcome = run("PRAGMA journal_mode=WAL", false, [&](const char* mode) { journal = mode; });
    if (outcome != OpenOutcome::Ok) return outcome;
    walMode_ = journal == "wal";
    if (!walMode_)
        spdlog::warn("Stored settings at '{}' run in journal mode '{}' (WAL is not available here); writes are slower.",
                     path_.string(), journal);
    // NORMAL: no fsync per commit in WAL mode; FULL (Debian's default) costs one per write.
    if ((outcome = run("PRAGMA synchronous=NORMAL", false, ignore)) != OpenOutcome::Ok) return outcome;
    if ((outcome = run(kLogSizeLimitPragma, false, ignore)) != OpenOutcome::Ok) return outcome;
    if ((outcome = run(kCacheSizePragma, false, ignore)) != OpenOutcome::Ok) return outcome;

    // WITHOUT ROWID: one B-tree keyed by the key, not an index beside a rowid table.
    if ((outcome = run("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID", true, ignore)) !=
        OpenOutcome::Ok)
        return outcome;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    std::unordered_set<std::string> textKeys;  // keys read from rows whose key is text
    while (rc == SQLITE_OK) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        rc = SQLITE_OK;
        const bool textKey = sqlite3_column_type(select, 0) == SQLITE_TEXT;
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!keyText) continue;  // a NULL key is not ours to read
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        // Writes key their rows by text, so a row keyed by the same bytes as a blob (written by
        // something else) must not hide the text row, whichever the table returns last.
        if (textKey) textKeys.insert(key);
        else if (textKeys.contains(key)) continue;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER:
                entries_[std::move(key)] = static_cast<std::int64_t>(sqlite3_column_int64(select, 1));
                break;
            case SQLITE_FLOAT:
                entries_[std::move(key)] = sqlite3_column_double(select, 1);
                break;
            case SQLITE_TEXT: {
                // As text, so that SQLite converts a UTF-16 database's text to UTF-8.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
                entries_[std::move(key)] = text ? std::string(text, size) : std::string();
                break;
            }
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
                entries_[std::move(key)] = bytes ? std::string(bytes, size) : std::string();
                break;
            }
            default:  // NULL: no entry
                break;
        }
    }
    if (rc != SQLITE_DONE) *reason = "reading the entries: " + ErrorOf(db_);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        entries_.clear();
        return IsCorruptionCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }

    const char* statements[] = {
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        "DELETE FROM prefs WHERE key = ?1",
        "DELETE FROM prefs",
    };
    sqlite3_stmt** targets[] = {&upsert_, &remove_, &removeAll_};
    for (std::size_t i = 0; i < std::size(statements); ++i) {
        rc = sqlite3_prepare_v3(db_, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
        if (rc != SQLITE_OK) {
            *reason = std::string("preparing the writes: ") + ErrorOf(db_);
            entries_.clear();
            return IsCorruptionCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenOutcome::Corrupt : OpenOutcome::Failed;
        }
    }
    return OpenOutcome::Ok;
}

void StoredSettings::CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

StoredSettings::~StoredSettings() {
    transactionDepth_ = 0;  // nothing is held back any more: this is the last chance to write
    if (db_ && !FlushPending())
        spdlog::error("Stored settings at '{}' closed with {} change(s) that could not be saved ({}); they are lost.",
                      path_.string(), UnsavedChanges(), writeFailureReason_);
    checkpointer_.reset();  // first: closing the last connection checkpoints and removes the log
    CloseDatabase();
    if (gCurrent == this) gCurrent = nullptr;
}

int StoredSettings::GetInt(const std::string& key, int fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* value = std::get_if<std::int64_t>(&it->second);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*value);
}

float StoredSettings::GetFloat(const std::string& key, float fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* value = std::get_if<double>(&it->second);
    return value ? static_cast<float>(*value) : fallback;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool StoredSettings::HasKey(const std::string& key) const { return entries_.count(key) != 0; }

void StoredSettings::SetInt(const std::string& key, int value) { Write(key, std::int64_t{value}); }

void StoredSettings::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        spdlog::warn("Stored setting '{}' was not changed: NaN is not a storable number.", key);
        return;
    }
    Write(key, static_cast<double>(value));
}

void StoredSettings::SetString(const std::string& key, const std::string& value) { Write(key, value); }

StoredSettings::Transaction::Transaction(StoredSettings* store) : store_(store) {
    if (store_) ++store_->transactionDepth_;
}

StoredSettings::Transaction::~Transaction() {
    if (!store_) return;
    if (--store_->transactionDepth_ == 0) store_->FlushPending();
}

void StoredSettings::Write(const std::string& key, const Value& value) {
    entries_.insert_or_assign(key, value);
    pending_.insert(key);
    FlushPending();
}

void StoredSettings::DeleteKey(const std::string& key) {
    if (entries_.erase(key) == 0 && pending_.count(key) == 0) return;
    pending_.insert(key);
    FlushPending();
}

void StoredSettings::DeleteAll() {
    entries_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
    FlushPending();
}

// The message is read at once: any later statement (even a ROLLBACK) replaces it.
bool StoredSettings::Step(sqlite3_stmt* statement, std::string* error) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) *error = ErrorOf(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool StoredSettings::Exec(const char* sql, std::string* error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *error = ErrorOf(db_);
    return false;
}

bool StoredSettings::StoreRow(const std::string& key, std::string* what, std::string* error) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        *what = "delete '" + key + "'";
        sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(remove_, error);
    }
    *what = "write '" + key + "'";
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const Value& value = it->second;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(upsert_, 2, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(upsert_, 2, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(upsert_, error);
}

// Several changes go in one explicit transaction, so the file has all of them or none.
bool StoredSettings::StoreAllPending(std::string* what, std::string* error) {
    *what = "write " + std::to_string(UnsavedChanges()) + " change(s)";
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    std::string row;  // what each row does; the batch is reported as a whole
    if (pendingDeleteAll_) ok = Step(removeAll_, error);
    for (auto key = pending_.begin(); ok && key != pending_.end(); ++key) ok = StoreRow(*key, &row, error);
    if (ok) ok = Exec("COMMIT", error);
    // Some failures end the transaction by themselves; what is left of it must not stay open.
    if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool StoredSettings::FlushPending() {
    if (transactionDepth_ > 0) return false;
    const std::size_t changes = UnsavedChanges();
    if (changes == 0) return true;
    std::string what = "write";
    std::string error = "the database is closed";
    bool stored = false;
    if (db_) {
        // One change: one autocommit statement, the usual case and the cheapest.
        stored = changes == 1 && !pendingDeleteAll_ ? StoreRow(*pending_.begin(), &what, &error)
                                                    : StoreAllPending(&what, &error);
    }
    if (!stored) {
        ReportWriteFailure(what, error);
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    if (writeFailing_) {
        spdlog::info("Stored settings at '{}' are written again; the {} held-back change(s) are now in the file.",
                     path_.string(), changes);
        writeFailing_ = false;
        lastError_.clear();
        writeFailureReason_.clear();
    }
    return true;
}

void StoredSettings::SetCommitObserver(std::function<void()> observer) {
    commitObserver_ = std::move(observer);
    if (!db_) return;
    if (!commitObserver_) {
        sqlite3_commit_hook(db_, nullptr, nullptr);
        return;
    }
    sqlite3_commit_hook(
        db_,
        [](void* self) {
            static_cast<StoredSettings*>(self)->commitObserver_();
            return 0;  // go on with the commit
        },
        this);
}

void StoredSettings::ReportWriteFailure(const std::string& what, const std::string& error) {
    writeFailureReason_ = error;
    lastError_ = "Stored settings at '" + path_.string() + "' could not " + what + ": " + error + "; " +
                 std::to_string(UnsavedChanges()) +
                 " change(s) not saved yet, kept in memory and tried again with the next change or Save().";
    if (!writeFailing_) spdlog::error("{}", lastError_);  // once per failing spell, not once per write
    writeFailing_ = true;
}

void StoredSettings::Save() {
    if (!db_ || !FlushPending()) return;
    Checkpoint();
}

void StoredSettings::Checkpoint() {
    std::string error;
    auto checkpoint = [&] {
        // FULL around the checkpoint: the log is synced before it is copied, the file after.
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (code != SQLITE_OK) error = ErrorOf(db_);  // before the next statement replaces it
        if (code != SQLITE_OK && error.empty()) error = sqlite3_errstr(code);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        return code;
    };
    const int rc = checkpointer_ ? checkpointer_->Exclusive(checkpoint) : checkpoint();
    if (rc == SQLITE_OK) {
        if (!checkpointError_.empty())
            spdlog::info("Stored settings at '{}' are checkpointed into the main file again.", path_.string());
        checkpointError_.clear();
        return;
    }
    if (checkpointError_.empty())
        spdlog::warn("Stored settings at '{}' could not be checkpointed: {}; the writes stay in the write-ahead log "
                     "(safe if the game stops, not yet against a power cut) and are copied at the next Save().",
                     path_.string(), error);
    checkpointError_ = error;
}

}  // namespace engine
