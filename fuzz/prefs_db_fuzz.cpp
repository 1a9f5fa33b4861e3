// Opening a prefs.db whose table holds anything: rows of every SQLite type (NULL, integer,
// real, text, blob) in keys and values, long and empty values, duplicate keys, and tables
// laid out other than the game makes them. Opening must never fault; every read must give a
// value or the fallback; a write that reports no error must be there after reopening.
//
// Input: one byte picks the table's layout, then rows of (key, value), each a type byte and
// its payload (see Take below).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include "data/OrvPlayerPrefs.h"
#include "engine/platform/StoredSettings.h"

namespace {

// A broken promise stops the run with the condition and its line.
#define REQUIRE(condition)                                                                  \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// The layouts a file may have: the game's own, an earlier build's, and foreign ones.
constexpr const char* kLayouts[] = {
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)",
    "CREATE TABLE prefs(key, value)",                            // no unique key: duplicates
    "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value REAL)",  // keys are row ids
    "CREATE TABLE prefs(value TEXT, extra, key BLOB UNIQUE)",   // other column order
    "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER) WITHOUT ROWID",
    "CREATE TABLE other(key, value)",                           // no prefs table at all
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) STRICT",
};

// Reads the input front to back; past its end everything reads as zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes(std::size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Binds one value taken from the input: a type byte, then 8 bytes for a number or a length
// byte and that many bytes for text and blobs. Lengths from 0xF0 up stand for long values
// (4 KB steps up to 64 KB) filled with one repeated byte, so size needs no long input.
void Take(Input& in, sqlite3_stmt* statement, int column) {
    switch (in.Byte() % 5) {
        case 0: sqlite3_bind_null(statement, column); return;
        case 1: {
            std::int64_t v = 0;
            const std::string b = in.Bytes(8);
            std::memcpy(&v, b.data(), b.size());
            sqlite3_bind_int64(statement, column, v);
            return;
        }
        case 2: {
            double v = 0;
            const std::string b = in.Bytes(8);
            std::memcpy(&v, b.data(), b.size());
            sqlite3_bind_double(statement, column, v);
            return;
        }
        default: break;
    }
    const bool blob = in.Byte() & 1;
    const std::uint8_t length = in.Byte();
    std::string bytes = length >= 0xF0 ? std::string((length - 0xEF) * 4096u, static_cast<char>(in.Byte()))
                                       : in.Bytes(length);
    if (blob) sqlite3_bind_blob(statement, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(statement, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Writes the file the input describes; returns the text keys it holds, to read back.
std::vector<std::string> WriteFile(Input& in, const std::filesystem::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    REQUIRE(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
    sqlite3_exec(db, kLayouts[in.Byte() % std::size(kLayouts)], nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert, nullptr) ==
        SQLITE_OK) {
        for (int rows = 0; !in.empty() && rows < 64; ++rows) {
            Take(in, insert, 1);
            Take(in, insert, 2);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The keys as the file holds them, text or not.
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CAST(key AS TEXT) FROM prefs", -1, &select, nullptr) == SQLITE_OK)
        while (sqlite3_step(select) == SQLITE_ROW)
            if (const auto* key = sqlite3_column_text(select, 0))
                keys.emplace_back(reinterpret_cast<const char*>(key),
                                  static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return keys;
}

struct Folder {
    std::filesystem::path dir;
    Folder() {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        dir = base / ("velmora-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    }
};

}  // namespace

// The store logs every file it sets aside and every write it cannot make; millions of those
// lines would only slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    folder.Empty();
    const auto file = folder.dir / "prefs.db";
    Input in(data, size);
    const std::vector<std::string> keys = WriteFile(in, file);

    std::string error;
    auto store = engine::StoredSettings::Open(file, &error);
    REQUIRE(store != nullptr);  // a folder that can be written always gives a store
    engine::StoredSettings::SetCurrent(store.get());
    for (const std::string& key : keys) {
        (void)store->HasKey(key);
        (void)store->GetInt(key, -7);
        const float f = store->GetFloat(key, 0.5f);
        REQUIRE(!std::isnan(f));  // NaN cannot be stored, so it cannot be read
        (void)store->GetString(key, "fallback");
        (void)velmora::OrvPlayerPrefs::GetActualValue(key);
    }
    (void)velmora::OrvPlayerPrefs::GetInt("Sqwedas");
    (void)velmora::OrvPlayerPrefs::GetString("Music");

    // A write over whatever was there, kept across a reopen unless it reported an error.
    const std::string key = keys.empty() ? std::string("Music") : keys.front();
    store->SetString(key, "written");
    store->Save();
    const bool clean = store->LastError().empty();
    REQUIRE(store->GetString(key) == "written");
    store.reset();
    store = engine::StoredSettings::Open(file, &error);
    REQUIRE(store != nullptr);
    if (clean) REQUIRE(store->GetString(key) == "written");
    return 0;
}
