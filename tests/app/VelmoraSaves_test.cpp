// The real `velmora` program and its data folder: one game per folder, and a run whose
// progress cannot be stored says so and ends with its own exit status.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "support/DisplayKit.h"
#include "support/RunProgram.h"
#include "support/TestDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitFolderInUse = 2;
constexpr int kExitProgressNotSaved = 3;
const std::string kRunsPlayed = "1239323314GPKaldlwl;llk";  // the disguised count of runs

ProgramResult Velmora(const std::vector<std::string>& args) { return RunProgram(VELMORA_BINARY, args); }

// The value text under `key`, or "" when it (or the file) is not there.
std::string ReadPref(const fs::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (st && sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return value;
}

// Every file of the folder with its size and a hash of its bytes (short enough to print).
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string bytes = TestDir::ReadFile(e.path());
        out[e.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A second connection that holds the write lock of prefs.db, as another program might.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const fs::path& db) {
        sqlite3_open_v2(db.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~WriteLockHolder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// Write version 3 in the header: SQLite reads the file and refuses every write (permission
// bits would not stop a test run as root).
void MakeReadOnly(const fs::path& db) {
    std::string bytes = TestDir::ReadFile(db);
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3;
    std::ofstream(db, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(VelmoraSaves, ASecondGameOnTheSameFolderIsRefusedHavingWrittenNothing) {
    TestDir dir;
    const auto db = dir / "prefs.db";
    const pid_t first = StartProgram(VELMORA_BINARY, {"--headless", "--seconds", "100000", "--data-dir", dir.Path().string()},
                                     (dir.Path().parent_path() / (dir.Path().filename().string() + ".first.log")).string());
    ASSERT_GT(first, 0);
    const bool started = WaitFor([&] { return ReadPref(db, kRunsPlayed) == "1$1"; }, std::chrono::seconds(120));
    kill(first, SIGSTOP);  // holds the folder, and writes nothing while the second one tries
    ASSERT_TRUE(started) << "the first game did not get into a run";
    const auto before = FolderBytes(dir.Path());

    const ProgramResult second = Velmora({"--headless", "--seconds", "1", "--data-dir", dir.Path().string()});
    EXPECT_EQ(second.exitCode, kExitFolderInUse) << second.output;
    EXPECT_NE(second.output.find("velmora: the data folder '" + dir.Path().string() + "' is in use"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("process " + std::to_string(first)), std::string::npos) << second.output;
    EXPECT_EQ(FolderBytes(dir.Path()), before) << "the refused game changed the folder";

    // A crash (kill -9) lets go of the folder; what the first game stored is kept.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    const ProgramResult third = Velmora({"--headless", "--seconds", "1", "--data-dir", dir.Path().string()});
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(ReadPref(db, kRunsPlayed), "2$2");
    fs::remove(dir.Path().parent_path() / (dir.Path().filename().string() + ".first.log"));
}

struct UnsavedCase {
    const char* name;
    std::function<std::function<void()>(const fs::path& db)> start;  // returns the end
    std::string sqliteSays;
};

const std::vector<UnsavedCase>& UnsavedCases() {
    static const std::vector<UnsavedCase> cases = {
        {"another program holds the write lock",
         [](const fs::path& db) -> std::function<void()> {
             auto holder = std::make_shared<WriteLockHolder>(db);
             return [holder]() mutable { holder.reset(); };
         },
         "database is locked"},
        {"read-only file",
         [](const fs::path& db) -> std::function<void()> {
             MakeReadOnly(db);
             return [] {};
         },
         "attempt to write a readonly database"},
    };
    return cases;
}

TEST(VelmoraSaves, ARunWhoseChangesCannotBeStoredSaysSoAndExitsWithItsOwnStatus) {
    for (const UnsavedCase& c : UnsavedCases()) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const auto db = dir / "prefs.db";
        ASSERT_EQ(Velmora({"--headless", "--seconds", "1", "--data-dir", dir.Path().string()}).exitCode, 0);
        ASSERT_EQ(ReadPref(db, kRunsPlayed), "1$1");

        const std::function<void()> end = c.start(db);
        const ProgramResult r = Velmora({"--headless", "--seconds", "1", "--data-dir", dir.Path().string()});
        end();
        EXPECT_EQ(r.exitCode, kExitProgressNotSaved) << r.output;
        EXPECT_NE(r.output.find("velmora: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("could not be saved in " + db.string() + " (" ), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.sqliteSays), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("they are lost"), std::string::npos) << r.output;
        for (const char* untrue : {"nothing was lost", "not an error"})
            EXPECT_EQ(r.output.find(untrue), std::string::npos) << r.output;
        EXPECT_EQ(ReadPref(db, kRunsPlayed), "1$1") << "the run did not count";
    }
}

// In a window the player is told, while it lasts, that progress is not being saved and why.
TEST(VelmoraSaves, AWindowShowsANoticeWhileProgressCannotBeSaved) {
    RENDER_REQUIRE_DISPLAY();
    TestDir dir;
    const auto db = dir / "prefs.db";
    dir.WriteFile("look.script", "wait 1\nstate\n");
    const std::vector<std::string> args = {"--script", (dir / "look.script").string(), "--width", "480", "--height",
                                           "270", "--data-dir", dir.Path().string()};
    const ProgramResult healthy = RunWindowedProgram(VELMORA_BINARY, args);
    ASSERT_EQ(healthy.exitCode, 0) << healthy.output;
    EXPECT_EQ(healthy.output.find("SaveFailureText"), std::string::npos) << "no notice while saving works";

    for (const UnsavedCase& c : UnsavedCases()) {
        SCOPED_TRACE(c.name);
        const std::function<void()> end = c.start(db);
        const ProgramResult failing = RunWindowedProgram(VELMORA_BINARY, args);
        end();
        EXPECT_EQ(failing.exitCode, kExitProgressNotSaved) << failing.output;
        EXPECT_NE(failing.output.find("{\"name\":\"SaveFailureText\",\"text\":\"Progress cannot be saved: " + c.sqliteSays),
                  std::string::npos)
            << failing.output;
    }
}

}  // namespace
