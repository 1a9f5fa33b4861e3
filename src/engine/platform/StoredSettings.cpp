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
    // means corrupt; once the schema is being read (`schemaStage`), so does any plain error,
    // since a table that is not shaped like ours is not our store.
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
    OpenOutcome outcome = run("PRAGMA quick_check", false, [&](const char* line) {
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
            case SQLITE_TEXT:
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
    if (db_) FlushPending();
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

void StoredSettings::Write(const std::string& key, const Value& value) {
    entries_.insert_or_assign(key, value);
    if (pending_.empty() && !pendingDeleteAll_) {  // the usual case: nothing held back
        if (StoreRow(key)) ClearFailure();
        else pending_.insert(key);
        return;
    }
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

bool StoredSettings::Step(sqlite3_stmt* statement, const std::string& what) {
    const int rc = sqlite3_step(statement);
    const std::string detail = rc == SQLITE_DONE ? std::string() : ErrorOf(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    ReportFailure("Stored settings at '" + path_.string() + "' could not " + what + ": " + detail +
                  "; the value is kept in memory and written again with the next change or Save().");
    return false;
}

// One autocommit statement: its own committed transaction.
bool StoredSettings::StoreRow(const std::string& key) {
    if (!db_) return false;
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(remove_, "delete '" + key + "'");
    }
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
    return Step(upsert_, "write '" + key + "'");
}

bool StoredSettings::FlushPending() {
    if (pendingDeleteAll_) {
        if (!db_ || !Step(removeAll_, "delete all entries")) return false;
        pendingDeleteAll_ = false;
    }
    while (!pending_.empty()) {
        const std::string key = *pending_.begin();
        pending_.erase(pending_.begin());
        if (!StoreRow(key)) {
            pending_.insert(key);
            return false;
        }
    }
    ClearFailure();
    return true;
}

void StoredSettings::ClearFailure() {
    if (!failing_) return;
    spdlog::info("Stored settings at '{}' are written again; nothing was lost.", path_.string());
    failing_ = false;
    lastError_.clear();
}

void StoredSettings::ReportFailure(const std::string& message) {
    lastError_ = message;
    if (!failing_) spdlog::error("{}", message);  // once per failing spell, not once per write
    failing_ = true;
}

void StoredSettings::Save() {
    if (!db_ || !FlushPending()) return;
    auto checkpoint = [&] {
        // FULL around the checkpoint: the log is synced before it is copied, the file after.
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        return code;
    };
    const int rc = checkpointer_ ? checkpointer_->Exclusive(checkpoint) : checkpoint();
    if (rc != SQLITE_OK)
        ReportFailure("Stored settings at '" + path_.string() + "' could not be checkpointed: " + sqlite3_errstr(rc) +
                      " (" + ErrorOf(db_) + "); every write is still in the log.");
}

}  // namespace engine
