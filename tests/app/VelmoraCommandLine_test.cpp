/*
 * Runs the built velmora program as a child process and checks its exit status, its printed text
 * and the prefs.db it leaves behind. Tests that need saves put the data folder inside a TestDir of
 * their own, so the only state that passes from one run to the next is what a test stores by
 * starting the program twice on the same folder. The refusal tests are tables of argument lists
 * with the expected status and message, and they also check that a refused start creates no data
 * folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>

#include "support/TestDir.h"
#include "support/RunProgram.h"

namespace {

ProgramResult Velmora(const std::vector<std::string>& args) { return RunProgram(VELMORA_BINARY, args); }

// Every row of the prefs table as key -> value text.
std::map<std::string, std::string> ReadPrefs(const std::filesystem::path& db) {
    std::map<std::string, std::string> rows;
    sqlite3* h = nullptr;
    // Read-only mode does not create a missing file. A failed open gives an empty map, which the
    // callers notice when an expected key is absent.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* st = nullptr;
    // The cast makes every value comparable as text whatever type it was stored with; a REAL 1.0,
    // for example, reads back as "1.0".
    sqlite3_prepare_v2(h, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr);
    // The statement stays null when it cannot be prepared, for instance when there is no prefs
    // table, and the map is then returned empty.
    while (st && sqlite3_step(st) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

}  // namespace

TEST(VelmoraCommandLine, HeadlessRunWritesTheNewGameEntries) {
    TestDir dir;
    const ProgramResult r = Velmora({"--headless", "--seconds", "5", "--data-dir", dir.Path().string(), "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 5.00 s of simulated time"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene GamePlayScene"), std::string::npos) << r.output;

    const auto prefs = ReadPrefs(dir / "prefs.db");
    const std::map<std::string, std::string> expected = {
        {"-1498984890Sqwedas", "250$250"},            // strength
        {"1791398885Spdddasdsadas", "10$10"},         // speed
        {"-814574303St;sadlwpadoasp", "10$10"},       // magic
        {"-1135462946AKldkasldkasldkwlke", "70$70"},  // attack
        {"1577318378Spdasl;dsalksadkl", "100$100"},   // strength price
        {"-747292590St;dsalksadkl", "100$100"},       // speed price
        {"857835237Sm;dsalksadkl", "100$100"},        // magic price
        {"835624524AGDLalsk-popo", "100$100"},        // attack price
        {"-272401843RVKlasdpqwell;;l;l", "200$200"},  // reward video value
        {"Frjasdksajdaskjkj", "asdlsdkasdsa"},        // first-run marker
        {"Music", "1.0"},
        {"SFX", "1.0"},
        {"1239323314GPKaldlwl;llk", "1$1"},           // runs played
    };
    // Only the listed keys are looked up, so further rows in the table do not fail the test.
    for (const auto& [key, value] : expected) {
        auto it = prefs.find(key);
        // This has to stop the test, because the next line reads through the iterator.
        ASSERT_NE(it, prefs.end()) << "missing " << key;
        EXPECT_EQ(it->second, value) << key;
    }

    // A second run keeps the progress and counts the run.
    ASSERT_EQ(Velmora({"--headless", "--seconds", "1", "--data-dir", dir.Path().string()}).exitCode, 0);
    // The same row goes from "1$1" to "2$2". A missing key makes at() throw, which gtest reports
    // as a failure.
    EXPECT_EQ(ReadPrefs(dir / "prefs.db").at("1239323314GPKaldlwl;llk"), "2$2");
}

TEST(VelmoraCommandLine, ACorruptSaveIsSetAsideAndTheGameStarts) {
    TestDir dir;
    // 4096 letters x cannot be a database, since an SQLite file opens with a fixed header text.
    dir.WriteFile("prefs.db", std::string(4096, 'x'));
    const ProgramResult r = Velmora({"--headless", "--seconds", "1", "--data-dir", dir.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int asideCount = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().find("prefs.db.corrupt") == 0) {
            ++asideCount;
            EXPECT_EQ(TestDir::ReadFile(e.path()), std::string(4096, 'x')) << "the old bytes are kept";
        }
    // Exactly one copy is expected, and the search above matches only names that begin with
    // prefs.db.corrupt, so the new prefs.db is not counted.
    EXPECT_EQ(asideCount, 1);
    EXPECT_EQ(ReadPrefs(dir / "prefs.db").at("-1498984890Sqwedas"), "250$250");
}

TEST(VelmoraCommandLine, ErrorsExitNonZeroWithAMessage) {
    TestDir dir;
    // A plain file stands where the last case below needs a folder, so no sub-folder can be made
    // under it.
    dir.WriteFile("not-a-folder", "file");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // Three outcomes are told apart: 0 for a request for information, 2 for arguments that are
    // refused, and 1 for a run that fails on its data folder.
    const Case cases[] = {
        {{"--help"}, 0, "--data-dir"},
        {{"--version"}, 0, "velmora 0.1.0"},
        {{"--platform", "amiga", "--headless"}, 2, "platform"},
        {{"--config-url", "file:///etc/passwd", "--headless"}, 2, "must start with http:// or https://"},
        {{"--config-url", "", "--headless"}, 2, "config-url"},
        {{"--seconds", "-1", "--headless"}, 2, "seconds"},
        {{"--no-such-flag"}, 2, "no-such-flag"},
        {{"--headless", "--seconds", "1", "--data-dir", (dir / "not-a-folder").string() + "/sub"}, 1, "velmora:"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = Velmora(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args[0] << ": " << r.output;
    }
}

// What the program cannot honour is refused before anything starts: status 2 and one line
// that names the option and, for a range, gives its ends as plain numbers. Nothing is stored.
TEST(VelmoraCommandLine, OptionsItCannotHonourAreRefusedInOneLine) {
    TestDir dir;
    // The folder is only named here and never created by the test, so its existence after a run
    // would show that the program got past its argument checks.
    const auto saves = (dir / "saves").string();
    dir.WriteFile("run.script", "state\n");
    const std::string script = (dir / "run.script").string();
    struct Case {
        std::vector<std::string> args;
        std::string line;  // the whole message
    };
    // The % marks where secondsSays puts the refused value: "nan" gives --seconds: "nan" is not a
    // number of seconds and so on.
    const std::string seconds = "velmora: --seconds: \"%\" is not a number of seconds from 0 to 1000000000";
    const auto secondsSays = [&](const std::string& value) {
        return seconds.substr(0, seconds.find('%')) + value + seconds.substr(seconds.find('%') + 1);
    };
    // Several values sit just past an end: 1000000000.5 is half a second too long, and
    // 18446744073709551616 is 2^64, one more than a 64-bit seed can hold. The escape character in
    // the platform name must come back as the visible text \x1B.
    const Case cases[] = {
        {{"--seconds", "nan"}, secondsSays("nan")},
        {{"--seconds", "inf"}, secondsSays("inf")},
        {{"--seconds", "1e308"}, secondsSays("1e308")},
        {{"--seconds", "1000000000.5"}, secondsSays("1000000000.5")},
        {{"--seconds", "-0.5"}, secondsSays("-0.5")},
        {{"--seconds", "3s"}, secondsSays("3s")},
        {{"--seed", "-1"}, "velmora: --seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"},
         "velmora: --seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "+3"}, "velmora: --seed: \"+3\" is not a whole number from 0 to 18446744073709551615"},
        {{"--script", ""}, "velmora: --script: needs a file path"},
        {{"--screenshot", ""}, "velmora: --screenshot: needs a file path"},
        {{"--width", "100"}, "velmora: --width: Value 100 not in range 320 to 16384"},
        {{"--platform", "\x1b[2Jamiga"}, "velmora: --platform: \\x1B[2Jamiga not in {desktop,android,ios}"},
        {{"--screenshot", "a.png"}, "velmora: --screenshot needs a window; leave out --headless"},
        {{"--script", script, "--seconds", "2"},
         "velmora: --script sets its own length and screenshots; leave out --seconds and --screenshot"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", saves};
        // The case's own options follow --headless, which is what makes --screenshot alone a
        // conflict.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult r = Velmora(args);
        EXPECT_EQ(r.exitCode, 2) << c.line << "\n" << r.output;
        // Options that take a value name it; the rest of CLI11's wording may follow.
        EXPECT_TRUE(r.output.starts_with(c.line)) << r.output;
        // One newline means one line, so no usage text follows the message.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_FALSE(std::filesystem::exists(saves)) << c.line;
    }
    // An empty --data-dir would quietly fall back to the default folder.
    const ProgramResult r = Velmora({"--headless", "--seconds", "0", "--data-dir", ""});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_TRUE(r.output.starts_with("velmora: --data-dir: needs a folder")) << r.output;

    // The ends of the ranges are taken.
    const ProgramResult top = Velmora({"--headless", "--seconds", "0", "--data-dir", saves, "--seed",
                                       "18446744073709551615"});
    // Zero seconds is the lower end and 2^64 - 1 the upper end of the seed, which must also be
    // printed back without losing a digit.
    EXPECT_EQ(top.exitCode, 0) << top.output;
    EXPECT_NE(top.output.find("; seed 18446744073709551615\n"), std::string::npos) << top.output;
}
