/*
 * Checks a key-value store that keeps its entries in an SQLite file with a write-ahead log,
 * judging it by three views: the store's own getters and error accessors, a separate SQLite
 * connection that reads the file directly, and the log lines captured in memory. A typical test
 * opens the store in a fresh directory, changes it, lets it go out of scope and opens it again, so
 * that the second round of reads comes from the file. Later tests damage the file, block or starve
 * writes, and kill a writing process, then compare what the store reports with what the file
 * holds.
 */
#include "engine/platform/StoredSettings.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <limits>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

// A second, independent connection: sees what is really in the file.
class RawDb {
public:
    // The create flag lets a test lay down a database of its own before the store first opens the
    // path. A failed open is recorded as a test failure without throwing, and the constructor
    // still finishes.
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    // The destructor closes the handle, so a copy would close the same connection twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // First column of the first row as text; "<none>" when there is no row.
    std::string Text(const std::string& sql, const std::optional<std::string>& bind = std::nullopt) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return "<error>";
        }
        // The length is passed explicitly, so a bound key may be empty or hold quotes and still
        // match exactly. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        if (bind) sqlite3_bind_text(statement, 1, bind->data(), static_cast<int>(bind->size()), SQLITE_TRANSIENT);
        std::string out = "<none>";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            out = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        // The column text belongs to the statement, so it has to be copied into out before this
        // call. Finalizing also ends the implicit read transaction, unless the caller has opened
        // one with BEGIN.
        sqlite3_finalize(statement);
        return out;
    }
    void Exec(const std::string& sql) {
        char* message = nullptr;
        // sqlite3_exec runs several statements separated by semicolons, which the callers use to
        // create and fill a table in one go. The message is allocated by SQLite and freed below;
        // freeing a null pointer does nothing.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) ADD_FAILURE() << sql << ": " << message;
        sqlite3_free(message);
    }

private:
    sqlite3* db_ = nullptr;
};

// Routes spdlog into memory for the test's lifetime.
class LogCapture {
public:
    // The former default logger is remembered before it is replaced, so that the destructor can
    // put it back. The ring holds 256 lines; beyond that the oldest are dropped.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        // Lines() depends on this pattern: each line starts with the level name and one space, as
        // in "warning some text".
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    // Returns the captured lines of one level, oldest first, by matching the level name plus a
    // space at the start of the line. The level must be spelled as spdlog prints it, such as
    // "warning" or "error".
    std::vector<std::string> Lines(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto& line : sink_->last_formatted())
            if (line.rfind(level + " ", 0) == 0) out.push_back(line);
        return out;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

class StoredSettingsTest : public ::testing::Test {
protected:
    std::unique_ptr<StoredSettings> OpenStore() {
        std::string error;
        auto store = StoredSettings::Open(file_, &error);
        // A non-fatal check, because ASSERT_* can only be used in functions returning void. On
        // failure the caller receives null, which is why some tests assert on the result again.
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // Lists the damaged files the store has moved out of the way. Sorting puts a main file
    // directly before its "-wal" companion, since the shorter name is a prefix of the longer one;
    // the corruption test relies on this for aside[0] and aside[1].
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Must stay declared before file_, whose initializer uses it.
    TestDir dir_;
    fs::path file_ = dir_ / "prefs.db";
};

// --- Kinds on disk -----------------------------------------------------------------------

struct KindCase {
    std::string key;
    // Ints are held widened to 64 bits and floats widened to double, so casting them back for the
    // setters and comparisons loses nothing.
    StoredSettings::Value value;
    const char* sqliteType;
};

TEST_F(StoredSettingsTest, EveryKindSurvivesReopenAsItsOwnSqliteType) {
    // The edge cases each guard one property: 3.0f must stay "real" and not turn into an integer,
    // "a\0b" needs its explicit length of 3 to get past the NUL, and the key with quotes and SQL
    // in it must be treated as plain data. An empty key is a key like the rest.
    const std::vector<KindCase> cases = {
        {"int", std::int64_t{42}, "integer"},
        {"int.negative", std::int64_t{-1}, "integer"},
        {"int.min", std::int64_t{std::numeric_limits<int>::min()}, "integer"},
        {"int.max", std::int64_t{std::numeric_limits<int>::max()}, "integer"},
        {"float", double{0.1f}, "real"},
        {"float.large", double{-2.5e30f}, "real"},
        {"float.infinite", double{std::numeric_limits<float>::infinity()}, "real"},
        {"float.whole", double{3.0f}, "real"},
        {"string", std::string("5$5"), "text"},
        {"string.empty", std::string(), "text"},
        {"string.utf8", std::string("h\xc3\xa9llo \xe2\x9c\x93"), "text"},
        {"string.nul", std::string("a\0b", 3), "text"},
        {"'; DROP TABLE prefs; --", std::string("x'y\"z"), "text"},
        {"", std::string("empty key"), "text"},
    };
    {
        auto store = OpenStore();
        for (const auto& c : cases) {
            if (const auto* i = std::get_if<std::int64_t>(&c.value)) store->SetInt(c.key, static_cast<int>(*i));
            else if (const auto* d = std::get_if<double>(&c.value)) store->SetFloat(c.key, static_cast<float>(*d));
            else store->SetString(c.key, std::get<std::string>(c.value));
        }
        EXPECT_EQ(store->LastError(), "");
    }
    // The first store was destroyed at the end of the block above, so these values come from the
    // file. The raw connection can read alongside the open store.
    auto store = OpenStore();
    EXPECT_EQ(store->Count(), cases.size());
    RawDb raw(file_);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = ?1", c.key), c.sqliteType);
        if (const auto* i = std::get_if<std::int64_t>(&c.value)) {
            // The fallbacks 7, 7.0f and "fallback" differ from all values in the table, so a lost
            // entry cannot pass for a stored one.
            EXPECT_EQ(store->GetInt(c.key, 7), *i);
        } else if (const auto* d = std::get_if<double>(&c.value)) {
            EXPECT_EQ(store->GetFloat(c.key, 7.0f), static_cast<float>(*d));
        } else {
            EXPECT_EQ(store->GetString(c.key, "fallback"), std::get<std::string>(c.value));
        }
    }
}

TEST_F(StoredSettingsTest, ReadsOfAnotherKindGiveTheFallback) {
    {
        auto store = OpenStore();
        store->SetInt("i", 5);
        store->SetFloat("f", 2.5f);
        store->SetString("s", "12");
        store->SetInt("changed", 1);
        store->SetString("changed", "now text");
    }
    // These rows are written past the store, as its setters have no way to produce them:
    // 1099511627776 is 2 to the power 40 and exceeds a 32-bit int, and the other value is NULL.
    // The temporary connection closes at the end of the statement.
    RawDb(file_).Exec("INSERT INTO prefs VALUES('wide', 1099511627776), ('null', NULL)");

    auto store = OpenStore();
    // Each row gives what the three getters return for one key. At most one getter matches the
    // stored kind; the others must return their fallback, without converting: "12" does not read
    // as the int 12, nor 5 as the float 5.0.
    struct Read {
        std::string key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Fallbacks: -7, -7.5, "fb".
    const std::vector<Read> reads = {
        {"i", 5, -7.5f, "fb"},
        {"f", -7, 2.5f, "fb"},
        {"s", -7, -7.5f, "12"},
        {"changed", -7, -7.5f, "now text"},
        {"wide", -7, -7.5f, "fb"},  // does not fit an int
        {"null", -7, -7.5f, "fb"},
        {"absent", -7, -7.5f, "fb"},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(store->GetInt(r.key, -7), r.asInt);
        EXPECT_EQ(store->GetFloat(r.key, -7.5f), r.asFloat);
        EXPECT_EQ(store->GetString(r.key, "fb"), r.asString);
    }
    // A value too wide for GetInt still counts as present, while a row holding NULL counts as
    // absent.
    EXPECT_TRUE(store->HasKey("wide"));
    EXPECT_FALSE(store->HasKey("null"));
    EXPECT_EQ(RawDb(file_).Text("SELECT typeof(value) FROM prefs WHERE key = 'changed'"), "text");
}

// SQLite stores a bound NaN as NULL, which would read back as a missing key. The write is
// therefore expected to be dropped with one warning, leaving 0.5 both in memory and, as the final
// reopen shows, in the file.
TEST_F(StoredSettingsTest, NanIsRefusedAndTheOldValueStays) {
    LogCapture log;
    {
        auto store = OpenStore();
        store->SetFloat("volume", 0.5f);
        store->SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    }
    EXPECT_EQ(log.Lines("warning").size(), 1u);
    EXPECT_EQ(OpenStore()->GetFloat("volume"), 0.5f);
}

TEST_F(StoredSettingsTest, DeletesReachTheFile) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetString("c", "3");
        store->DeleteKey("b");
        // Deleting a key that does not exist must leave the rest alone; the count of 2 below is
        // "a" and "c".
        store->DeleteKey("never-there");
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Count(), 2u);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_EQ(RawDb(file_).Text("SELECT count(*) FROM prefs WHERE key = 'b'"), "0");
        store->DeleteAll();
        EXPECT_EQ(store->Count(), 0u);
        // Written right after DeleteAll, so the file must apply the two in that order. Were the
        // clearing to land last, "after" would be missing on reopening.
        store->SetInt("after", 9);
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Count(), 1u);
    EXPECT_EQ(store->GetInt("after"), 9);
    EXPECT_EQ(RawDb(file_).Text("SELECT count(*) FROM prefs"), "1");
}

TEST_F(StoredSettingsTest, SaveCheckpointsTheLogIntoTheMainFile) {
    auto store = OpenStore();
    for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
    // Shows that the entries are still in the log before Save, so the zero length checked
    // afterwards is the work of Save.
    ASSERT_GT(fs::file_size(dir_ / "prefs.db-wal"), 0u);
    store->Save();
    EXPECT_EQ(store->LastError(), "");
    EXPECT_EQ(fs::file_size(dir_ / "prefs.db-wal"), 0u);

    // The main file alone, without its log, must hold every entry.
    fs::copy_file(file_, dir_ / "alone.db");
    // The copy has a different name and no "-wal" beside it, so whatever had not been moved into
    // the main file would be missing here.
    RawDb alone(dir_ / "alone.db");
    EXPECT_EQ(alone.Text("SELECT count(*) FROM prefs"), "50");
    EXPECT_EQ(alone.Text("SELECT value FROM prefs WHERE key = 'k49'"), "49");
}

// Pages of 4 KiB plus a 24-byte frame header; the log is measured in these.
constexpr std::uintmax_t kLogFrameBytes = 4096 + 24;

TEST_F(StoredSettingsTest, LogIsCopiedBackOffTheWritersThreadAndThenReused) {
    auto store = OpenStore();
    for (int i = 0; i < 1200; ++i) store->SetInt("k" + std::to_string(i % 50), i);  // 1200 log pages
    const auto logBytes = fs::file_size(dir_ / "prefs.db-wal");
    // With one page frame for each write the log reaches at least 1200 × 4120 = 4,944,000 bytes.
    // The key index wraps at 50, so the table stays small while the log grows.
    ASSERT_GE(logBytes, 1200 * kLogFrameBytes);

    // Once the worker has caught up, the next write starts the log over instead of adding to it.
    bool reused = false;
    // Polls for up to 100 × 50 ms, about 5 seconds, because the moment at which the worker
    // finishes is not fixed.
    for (int attempt = 0; attempt < 100 && !reused; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto before = fs::file_size(dir_ / "prefs.db-wal");
        store->SetInt("probe", attempt);
        // A restarted log is overwritten from its beginning without being shortened, so an
        // unchanged size after a write means that old space was reused. An appended frame would
        // have made the file longer.
        reused = fs::file_size(dir_ / "prefs.db-wal") == before;
    }
    EXPECT_TRUE(reused);
    EXPECT_GT(store->BackgroundCheckpoints(), 0u);
    EXPECT_EQ(store->LastError(), "");
}

// Without any reuse, 6000 writes would take about 6000 × 4120 = 24.7 million bytes. The limit of
// 2100 frames, about 8.7 million, shows that the log is cut short or restarted while the writer
// keeps going without a pause.
TEST_F(StoredSettingsTest, LogStaysBoundedUnderEndlessWrites) {
    auto store = OpenStore();
    for (int i = 0; i < 6000; ++i) store->SetInt("k" + std::to_string(i % 50), i);
    EXPECT_LE(fs::file_size(dir_ / "prefs.db-wal"), 2100 * kLogFrameBytes);
    EXPECT_EQ(store->LastError(), "");
    store.reset();
    // The last write has i = 5999, and 5999 % 50 = 49, so k49 must hold the newest value.
    EXPECT_EQ(OpenStore()->GetInt("k49"), 5999);
}

// Earlier builds made the table with a rowid; such a file keeps its entries and takes writes.
TEST_F(StoredSettingsTest, TableWithARowidFromAnEarlierBuildKeepsWorking) {
    RawDb(file_).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                      "INSERT INTO prefs VALUES('coins', 40), ('name', 'Orv')");
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("coins"), 40);
        store->SetInt("coins", 41);
        store->SetFloat("volume", 0.5f);
        store->DeleteKey("name");
        EXPECT_EQ(store->LastError(), "");
    }
    // The older table layout has to be accepted in place; nothing may be set aside as corrupt.
    EXPECT_TRUE(AsideFiles().empty());
    auto store = OpenStore();
    EXPECT_EQ(store->Count(), 2u);
    EXPECT_EQ(store->GetInt("coins"), 41);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store->HasKey("name"));
}

// SetCurrent takes a raw pointer, and the test keeps ownership. Destroying the store has to reset
// the shared pointer, or Current() would hand out a dangling address.
TEST_F(StoredSettingsTest, CurrentIsClearedWhenItsStoreGoes) {
    auto store = OpenStore();
    StoredSettings::SetCurrent(store.get());
    EXPECT_EQ(StoredSettings::Current(), store.get());
    store.reset();
    EXPECT_EQ(StoredSettings::Current(), nullptr);
}

// A save re-encoded as UTF-16 (any SQLite tool can make one) reads exactly as the UTF-8 one.
TEST_F(StoredSettingsTest, TextOfAUtf16DatabaseReadsAsUtf8) {
    const std::string name = "\xc3\x84lva \xe2\x9c\x93";  // "Älva ✓"
    for (const char* encoding : {"UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        // The log and shared-memory files go along with the main file, so that the second encoding
        // starts from nothing.
        for (const char* companion : {"", "-wal", "-shm"}) fs::remove(file_.string() + companion);
        {
            RawDb raw(file_);
            // SQLite fixes the encoding when the database is first written, so this has to precede
            // CREATE TABLE. The check below confirms that it took effect.
            raw.Exec(std::string("PRAGMA encoding='") + encoding + "'");
            // The blob x'610062' holds the bytes of "a", NUL and "b". GetString must hand them
            // over unchanged, whereas text values are converted from UTF-16.
            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                     "INSERT INTO prefs VALUES('-1000Mlksdlasksalklk', '500$500'), ('name', '" + name + "'),"
                     "('count', 4), ('volume', 0.5), ('raw', x'610062')");
            EXPECT_EQ(raw.Text("PRAGMA encoding"), encoding);
        }
        {
            auto store = OpenStore();
            EXPECT_EQ(store->GetString("-1000Mlksdlasksalklk"), "500$500");
            EXPECT_EQ(store->GetString("name"), name);
            EXPECT_EQ(store->GetInt("count"), 4);
            EXPECT_EQ(store->GetFloat("volume"), 0.5f);
            EXPECT_EQ(store->GetString("raw"), std::string("a\0b", 3));
            store->SetString("written", name);
            EXPECT_EQ(store->LastError(), "");
        }
        EXPECT_EQ(OpenStore()->GetString("written"), name);
    }
}

// --- Damaged and impossible files ------------------------------------------------------------

std::string RealDatabaseBytes(const fs::path& scratch) {
    {
        std::string error;
        auto store = StoredSettings::Open(scratch, &error);
        for (int i = 0; i < 2000; ++i) store->SetString("entry" + std::to_string(i), std::string(40, 'v'));
        // Moves the log into the main file, so that the bytes read below form a complete database
        // by themselves. The inner scope closes the store before the file is read.
        store->Save();
    }
    return TestDir::ReadFile(scratch);
}

struct CorruptCase {
    std::string name;
    // Receives the bytes of a healthy database and returns the content to place at the store's
    // path. Cases that make up their content ignore the argument.
    std::function<std::string(const std::string& real)> bytes;
    std::string walBytes;  // a -wal file beside it, when not empty
};

TEST_F(StoredSettingsTest, CorruptFileIsSetAsideIntactAndAnEmptyStoreStarts) {
    const std::string real = RealDatabaseBytes(dir_ / "scratch.db");
    ASSERT_GT(real.size(), 40000u);
    {
        RawDb other(dir_ / "rollback.db");  // a database in the default rollback-journal mode
        other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                   "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
                   "INSERT INTO prefs SELECT 'k' || x, printf('%040d', x) FROM n");
    }
    const std::string rollback = TestDir::ReadFile(dir_ / "rollback.db");
    ASSERT_GT(rollback.size(), 40000u);
    // The fixed seed gives the same damage on each run, which keeps a failure repeatable.
    std::mt19937 noise(1234);
    auto randomBytes = [&](std::size_t n) {
        std::string out(n, '\0');
        for (char& c : out) c = static_cast<char>(noise());
        return out;
    };
    // The header case needs its explicit length: 15 characters, a NUL and 3 more bytes make 19,
    // short of SQLite's 100-byte header. The last case replaces the four bytes at offset 44, the
    // big-endian schema format, with 5, while SQLite knows formats up to 4.
    const std::vector<CorruptCase> cases = {
        {"random bytes", [&](const std::string&) { return randomBytes(8192); }, ""},
        {"random bytes with a log", [&](const std::string&) { return randomBytes(8192); }, randomBytes(5000)},
        {"shorter than a header", [&](const std::string&) { return std::string("SQLite format 3\0abc", 19); }, ""},
        {"truncated to half", [](const std::string& r) { return r.substr(0, r.size() / 2); }, ""},
        {"truncated to one page", [](const std::string& r) { return r.substr(0, 4096); }, ""},
        {"truncated rollback-mode database", [&](const std::string&) { return rollback.substr(0, 60000); }, ""},
        {"pages overwritten", [&](const std::string& r) { return r.substr(0, 8192) + randomBytes(r.size() - 8192); }, ""},
        {"text file", [](const std::string&) { return std::string("volume=1\nmusic=0\n"); }, ""},
        // SQLite answers "unsupported file format" for a schema format it does not know.
        {"schema format from a newer program",
         [](const std::string& r) { return r.substr(0, 44) + std::string("\0\0\0\x05", 4) + r.substr(48); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so the count below covers this case alone.
        for (const auto& old : AsideFiles()) fs::remove(old);
        const std::string original = c.bytes(real);
        dir_.WriteFile("prefs.db", original);
        if (!c.walBytes.empty()) dir_.WriteFile("prefs.db-wal", c.walBytes);

        LogCapture log;
        {
            auto store = OpenStore();
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->Count(), 0u);
            store->SetInt("fresh", 3);
        }
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), c.walBytes.empty() ? 1u : 2u);
        // The damaged bytes must be moved away untouched, so that they remain available for a
        // later rescue.
        EXPECT_EQ(TestDir::ReadFile(aside[0]), original);
        if (!c.walBytes.empty()) {
            EXPECT_EQ(aside[1], fs::path(aside[0].string() + "-wal"));
            EXPECT_EQ(TestDir::ReadFile(aside[1]), c.walBytes);
        }
        const auto warnings = log.Lines("warning");
        // One warning for the whole event, even when a log was moved too. It has to name the new
        // path, so the user can find the old data, and say that an empty store was started.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("empty store"), std::string::npos) << warnings[0];

        auto reopened = OpenStore();
        EXPECT_EQ(reopened->GetInt("fresh"), 3);
        EXPECT_EQ(reopened->Count(), 1u);
    }
}

// Two corrupt files in quick succession must not overwrite each other. Each OpenStore() result is
// a temporary destroyed at the semicolon, so the store is closed before the next garbage is
// written; the sorted names must also keep the order in which the files were set aside.
TEST_F(StoredSettingsTest, SecondCorruptFileInTheSameSecondGetsItsOwnName) {
    dir_.WriteFile("prefs.db", "first garbage, long enough to pass the size check of a database header......"
                               "..........................");
    OpenStore();
    dir_.WriteFile("prefs.db", std::string(200, 'x'));
    OpenStore();
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(TestDir::ReadFile(aside[0]).substr(0, 5), "first");
    EXPECT_EQ(TestDir::ReadFile(aside[1]), std::string(200, 'x'));
}

TEST_F(StoredSettingsTest, ForeignTableNamedPrefsIsNotMistakenForOurs) {
    {
        RawDb raw(file_);
        // A valid SQLite database whose table merely shares the name: its columns are a and b
        // instead of key and value. It is expected to be set aside whole, and the last check reads
        // the old row from there.
        raw.Exec("CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)");
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Count(), 0u);
    store->SetInt("k", 1);
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(RawDb(AsideFiles()[0]).Text("SELECT b FROM prefs"), "2");
}

// Covers a parent that is a regular file, a missing folder below such a file, and a folder sitting
// at the store's own path. Open has to return null with a reason naming the path, and must leave
// the obstacles as they were.
TEST_F(StoredSettingsTest, UnwritablePlaceGivesNullAndAReason) {
    const std::string fileBytes = "a regular file, not a folder";
    dir_.WriteFile("afile", fileBytes);
    fs::create_directory(dir_ / "adir");
    const std::vector<fs::path> places = {
        dir_ / "afile" / "prefs.db",
        dir_ / "afile" / "deeper" / "prefs.db",
        dir_ / "adir",  // the store's own name is taken by a folder
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.string());
        std::string error;
        EXPECT_EQ(StoredSettings::Open(place, &error), nullptr);
        EXPECT_NE(error.find(place.string()), std::string::npos) << error;
    }
    EXPECT_EQ(TestDir::ReadFile(dir_ / "afile"), fileBytes);
    EXPECT_TRUE(fs::is_directory(dir_ / "adir"));
}

// --- Failures at run time --------------------------------------------------------------------

// How a write can come to fail, and how the test ends that again (none: it cannot be ended).
struct WriteFailureCase {
    std::string name;
    // Runs while no store is open, for failures that have to be prepared in the file itself.
    std::function<void(const fs::path& file)> beforeOpen;  // may be empty
    // Starts the failure with the store already open and returns the function that ends it. State
    // needed for the ending, such as a connection or the former limit, lives in that returned
    // function.
    std::function<std::function<void()>(const fs::path& file, StoredSettings& store)> start;  // returns the end
    std::string sqliteSays;  // in SQLite's own message
    bool recovers = true;
};

// Every log line that tells the player their changes are safe.
std::vector<std::string> Reassurances(const LogCapture& log) {
    std::vector<std::string> out;
    for (const char* level : {"info", "warning", "error"})
        for (const auto& line : log.Lines(level))
            if (line.find("nothing was lost") != std::string::npos || line.find("not an error") != std::string::npos ||
                line.find("written again") != std::string::npos)
                out.push_back(line);
    return out;
}

TEST_F(StoredSettingsTest, FailedWritesAreReportedTruthfullyKeptAndWrittenLater) {
    const std::vector<WriteFailureCase> cases = {
        {"another process holds the write lock", nullptr,
         [](const fs::path& file, StoredSettings&) -> std::function<void()> {
             // Held by shared_ptr because std::function needs a copyable callable and RawDb cannot
             // be copied. The returned lambda keeps the connection alive, and with it the lock.
             auto other = std::make_shared<RawDb>(file);
             other->Exec("BEGIN IMMEDIATE");  // as a second copy of the game would
             return [other] { other->Exec("ROLLBACK"); };
         },
         "database is locked"},
        {"read-only file",
         [](const fs::path& file) {
             // Write version 3 in the header: SQLite opens the file but writes nothing to it
             // (permission bits would not stop a test run as root).
             std::string bytes = TestDir::ReadFile(file);
             bytes[18] = 3;
             std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
         },
         [](const fs::path&, StoredSettings&) -> std::function<void()> { return [] {}; },
         "readonly database", false},
        {"disk full (file size limit)", nullptr,
         [](const fs::path& file, StoredSettings& store) -> std::function<void()> {
             // Exceeding the file size limit raises SIGXFSZ, which by default ends the process.
             // With the signal ignored the write call fails instead, and SQLite can report the
             // error.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit previous{};
             getrlimit(RLIMIT_FSIZE, &previous);
             rlimit small = previous;
             // Leaves room for 8192 more bytes, about two pages, while the value of 200,000 bytes
             // written next needs roughly 49. The limit applies to the whole process, so the
             // returned function must restore it.
             small.rlim_cur = fs::file_size(fs::path(file.string() + "-wal")) + 8192;
             setrlimit(RLIMIT_FSIZE, &small);
             store.SetString("big", std::string(200000, 'b'));  // does not fit
             return [previous] {
                 setrlimit(RLIMIT_FSIZE, &previous);
                 std::signal(SIGXFSZ, SIG_DFL);
             };
         },
         "disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* companion : {"", "-wal", "-shm"}) fs::remove(file_.string() + companion);
        // The temporary store closes at the end of this statement, so beforeOpen works on a file
        // at rest that holds one known entry.
        OpenStore()->SetInt("before", 1);
        if (c.beforeOpen) c.beforeOpen(file_);

        LogCapture log;
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        const std::function<void()> end = c.start(file_, *store);
        store->SetInt("k", 7);
        store->SetString("j", "eight");
        store->DeleteKey("before");
        store->Save();  // fails too, and must not pretend otherwise
        // Reads are answered with the pending changes, although none of them has reached the file.
        EXPECT_EQ(store->GetInt("k"), 7);
        EXPECT_EQ(store->GetString("j"), "eight");
        EXPECT_FALSE(store->HasKey("before"));
        EXPECT_NE(store->LastError(), "");
        EXPECT_NE(store->WriteFailureReason().find(c.sqliteSays), std::string::npos) << store->WriteFailureReason();
        // The three changes above are pending; the disk-full case has "big" waiting as well, hence
        // at least 3.
        EXPECT_GE(store->UnsavedChanges(), 3u);
        const auto errors = log.Lines("error");
        ASSERT_EQ(errors.size(), 1u) << "one line per failing spell";
        EXPECT_NE(errors[0].find(c.sqliteSays), std::string::npos) << errors[0];
        // The line is logged at the first failed write, when one change is waiting. The later
        // failures of the same spell add no further lines.
        EXPECT_NE(errors[0].find(" 1 change(s) not saved"), std::string::npos) << errors[0];
        EXPECT_EQ(Reassurances(log), std::vector<std::string>{});
        end();
        if (!c.recovers) {
            // With no way to write the backlog, destroying the store must say so in a second error
            // line.
            store.reset();
            EXPECT_EQ(log.Lines("error").size(), 2u);
            EXPECT_NE(log.Lines("error").back().find("they are lost"), std::string::npos);
            continue;
        }

        // An ordinary write is enough to bring out the backlog: it takes the waiting changes with
        // it, clears the error state and logs that they are now in the file.
        store->SetFloat("m", 9.0f);
        EXPECT_EQ(store->LastError(), "");
        EXPECT_EQ(store->WriteFailureReason(), "");
        EXPECT_EQ(store->UnsavedChanges(), 0u);
        const auto infos = log.Lines("info");
        ASSERT_FALSE(infos.empty());
        EXPECT_NE(infos.back().find("change(s) are now in the file"), std::string::npos) << infos.back();
        store.reset();

        auto reopened = OpenStore();
        EXPECT_EQ(reopened->GetInt("k"), 7);
        EXPECT_EQ(reopened->GetString("j"), "eight");
        EXPECT_EQ(reopened->GetFloat("m"), 9.0f);
        EXPECT_FALSE(reopened->HasKey("before"));
    }
}

// A reader on an old snapshot stops a full checkpoint. The writes themselves are fine: that
// must neither be reported as lost writes nor cleared by the next write.
TEST_F(StoredSettingsTest, CheckpointFailureIsKeptApartFromWriteFailures) {
    LogCapture log;
    auto store = OpenStore();
    store->SetInt("a", 1);
    {
        RawDb reader(file_);
        reader.Exec("BEGIN");
        // A plain BEGIN takes no snapshot yet; this first read does. It has to come before "b" is
        // written, so that the reader pins an older state of the log.
        EXPECT_EQ(reader.Text("SELECT count(*) FROM prefs"), "1");  // holds its snapshot
        store->SetInt("b", 2);
        store->Save();
        // The second failing Save must not add a second warning.
        store->Save();
        // The write succeeds and leaves LastError empty, yet the checkpoint error has to stay,
        // since the log is still not folded into the main file.
        store->SetInt("c", 3);
        EXPECT_EQ(store->LastError(), "");
        EXPECT_EQ(store->UnsavedChanges(), 0u);
        EXPECT_NE(store->CheckpointError(), "");
        const auto warnings = log.Lines("warning");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("could not be checkpointed: database is locked"), std::string::npos) << warnings[0];
        EXPECT_EQ(log.Lines("error"), std::vector<std::string>{});
        EXPECT_EQ(Reassurances(log), std::vector<std::string>{});
        reader.Exec("COMMIT");
    }
    // With the reader gone the checkpoint goes through, which clears the error, empties the log
    // and is announced in an info line.
    store->Save();
    EXPECT_EQ(store->CheckpointError(), "");
    EXPECT_EQ(fs::file_size(dir_ / "prefs.db-wal"), 0u);
    ASSERT_FALSE(log.Lines("info").empty());
    EXPECT_NE(log.Lines("info").back().find("checkpointed into the main file again"), std::string::npos);
}

// Counts the commits SQLite makes.
TEST_F(StoredSettingsTest, WritesOfATransactionReachTheFileInOneCommit) {
    auto store = OpenStore();
    int commits = 0;
    store->SetCommitObserver([&] { ++commits; });
    store->SetInt("alone", 1);
    EXPECT_EQ(commits, 1);
    {
        // Transactions nest: the end of the inner one commits nothing, and the four changes go out
        // together when the outer one ends. The counter therefore moves from 1 to 2, not further.
        StoredSettings::Transaction outer(store.get());
        store->SetInt("a", 1);
        {
            StoredSettings::Transaction inner(store.get());
            store->SetString("b", "two");
            store->DeleteKey("alone");
        }
        store->SetFloat("c", 3.0f);
        EXPECT_EQ(store->GetString("b"), "two") << "reads see the writes at once";
        EXPECT_EQ(RawDb(file_).Text("SELECT group_concat(key) FROM prefs"), "alone") << "the file not yet";
        EXPECT_EQ(commits, 1);
    }
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(RawDb(file_).Text("SELECT group_concat(key) FROM prefs ORDER BY key"), "a,b,c");

    // Held back by a lock, the whole transaction waits and is written as one later.
    {
        RawDb other(file_);
        other.Exec("BEGIN IMMEDIATE");
        {
            StoredSettings::Transaction together(store.get());
            store->SetInt("x", 1);
            store->SetInt("y", 2);
        }
        // The transaction has ended but met the lock, so x and y stay queued and the commit
        // counter remains at 2.
        EXPECT_EQ(store->UnsavedChanges(), 2u);
        other.Exec("ROLLBACK");
    }
    // This write takes x and y along in a single commit, the third. Separate retries would have
    // pushed the counter higher.
    store->SetInt("z", 3);
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(RawDb(file_).Text("SELECT group_concat(key) FROM prefs ORDER BY key"), "a,b,c,x,y,z");
    StoredSettings::Transaction none(nullptr);  // no store: nothing to do
}

TEST_F(StoredSettingsTest, DeleteAllBlockedByAnotherProcessReachesTheFileOnSave) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    {
        RawDb other(file_);
        other.Exec("BEGIN IMMEDIATE");
        // The clearing is held back by the lock, and "c" is set after it. Save must replay both in
        // that order: a and b vanish while c remains.
        store->DeleteAll();
        store->SetInt("c", 3);
        EXPECT_NE(store->LastError(), "");
        other.Exec("ROLLBACK");
    }
    store->Save();
    EXPECT_EQ(store->LastError(), "");
    RawDb raw(file_);
    EXPECT_EQ(raw.Text("SELECT group_concat(key) FROM prefs"), "c");
}

// A writer killed with SIGKILL in the middle of a stream of writes: every write it finished
// must be in an intact file.
TEST_F(StoredSettingsTest, EveryCompletedWriteSurvivesSigkill) {
    constexpr int kWrites = 1000000;        // far more than it gets through before the kill
    constexpr int kKillAfterReports = 2500;  // past both checkpoint lengths, so one may be under way
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);

    // The parent has no store open at this point, as an SQLite connection must not be carried
    // across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        std::string error;
        auto store = StoredSettings::Open(file_, &error);
        // _exit skips destructors and exit handlers, so the child does not run the test
        // framework's cleanup. The codes 2 and 3 tell a failed open from a failed report.
        if (!store) _exit(2);
        for (int i = 0; i < kWrites; ++i) {
            store->SetInt("entry" + std::to_string(i), i * 3);
            // The number is sent after SetInt has returned, so each report the parent receives
            // stands for a completed write.
            if (write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
        _exit(0);
    }
    // The parent must give up its copy of the write end, or the read loop would never see the end
    // of the pipe after the child dies.
    close(reports[1]);
    int reported = 0;
    int last = -1;
    int i = 0;
    // Keeps reading after the kill, to collect the reports still in the pipe. After the loop, last
    // is the highest write known to be complete.
    while (read(reports[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) {
        EXPECT_EQ(i, last + 1);
        last = i;
        if (++reported == kKillAfterReports) kill(child, SIGKILL);
    }
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status << " before it was killed";
    ASSERT_GE(reported, kKillAfterReports);

    {
        RawDb raw(file_);
        EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        // "entry" has 5 characters, so the number starts at position 6. Rows above last are left
        // out because the child may have finished one more write without reporting it; 0 to last
        // makes last + 1 rows, for example 2501 for last = 2500.
        EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE CAST(substr(key, 6) AS INTEGER) <= " + std::to_string(last)),
                  std::to_string(last + 1));
    }
    auto store = OpenStore();
    for (int n = 0; n <= last; ++n) {
        // The fallback of -1 can never equal n * 3, so a missing entry fails the comparison.
        ASSERT_EQ(store->GetInt("entry" + std::to_string(n), -1), n * 3) << "entry" << n;
    }
}

}  // namespace
