// The real `velmora` program in a window: a timed run with a screenshot, the window options,
// and the one line it prints when there is no display.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/TestDir.h"
#include "support/DisplayKit.h"
#include "support/Picture.h"
#include "support/RunProgram.h"

namespace {

// The tests start the program through here and judge it from outside, by exit code, printed output
// and the files it leaves. The env entries are written as the env command takes them: "-u", NAME
// removes a variable and NAME=value sets one.
ProgramResult Velmora(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunWindowedProgram(VELMORA_BINARY, args, env);
}

class VelmoraWindowed : public ::testing::Test {
protected:
    // This runs before the no-display test too; that test takes the display away from the started
    // program through env, not from the test process.
    void SetUp() override { RENDER_REQUIRE_DISPLAY(); }
    // GoogleTest builds a new fixture object for each test, so preferences and pictures written
    // under one test's dir are not shared through this member.
    TestDir dir;
};

TEST_F(VelmoraWindowed, TimedRunSavesAPictureOfTheGameAfterItsSeconds) {
    const auto shot = dir / "frame.png";
    const ProgramResult r = Velmora({"--seconds", "2", "--screenshot", shot.string(), "--width", "480", "--height",
                                     "270", "--data-dir", dir.Path().string(), "--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 2.00 s of simulated time"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene GamePlayScene"), std::string::npos) << r.output;

    const std::optional<Picture> png = LoadPicture(shot);
    ASSERT_TRUE(png) << "no readable PNG at " << shot;
    EXPECT_EQ(png->width, 480);
    EXPECT_EQ(png->height, 270);
    // Not blank: no colour covers nearly everything (a clear colour or a black frame would).
    EXPECT_LT(LargestColourShare(*png), 0.9) << "the screenshot is (nearly) one colour";
    // A leftover frame.png.part fails the test: after the run the finished picture must stand
    // alone.
    EXPECT_FALSE(std::filesystem::exists(shot.string() + ".part"));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db")) << "the windowed game keeps its progress too";
}

// In a window too, the frame after a script's last line sees the quit: the volumes moved on
// the settings tab are stored.
TEST_F(VelmoraWindowed, VolumesMovedBeforeAScriptEndsAreStored) {
    // No --seconds is given in this test, so the end of the script ends the run. The sliders come
    // after the tab because they are on the page it opens.
    dir.WriteFile("volumes.script", "wait 1\nclick settingsTabButton\nclick musicSlider\nclick sfxSlider\n");
    const ProgramResult r = Velmora({"--width", "480", "--height", "270", "--data-dir", dir.Path().string(), "--script",
                                     (dir / "volumes.script").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    sqlite3* db = nullptr;
    // SQLITE_OPEN_READONLY does not create a missing file, so a run that stored nothing fails here
    // instead of yielding an empty database.
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The result code is not checked: on failure SQLite sets st to null, the loop below is
    // skipped, and the empty map fails the comparison.
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('Music', 'SFX')", -1, &st, nullptr);
    std::map<std::string, double> volumes;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        volumes[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_double(st, 1);
    sqlite3_finalize(st);
    // The statement has to be finalized first, because sqlite3_close refuses with SQLITE_BUSY
    // while one is open.
    sqlite3_close(db);
    // Comparing whole maps makes row order irrelevant and catches a missing key. 0.5 is exact in
    // binary, so plain equality works.
    EXPECT_EQ(volumes, (std::map<std::string, double>{{"Music", 0.5}, {"SFX", 0.5}}));
}

TEST_F(VelmoraWindowed, FullscreenCoversTheScreenWhateverTheSizeAsked) {
    const auto shot = dir / "full.png";
    const ProgramResult r = Velmora({"--seconds", "0.1", "--screenshot", shot.string(), "--width", "400", "--height",
                                     "300", "--fullscreen", "--data-dir", dir.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::optional<Picture> png = LoadPicture(shot);
    ASSERT_TRUE(png);
    // Both checks are strict, so a 400x300 picture fails; the test needs a screen larger than that
    // in both directions.
    EXPECT_GT(png->width, 400);
    EXPECT_GT(png->height, 300);
}

TEST_F(VelmoraWindowed, F12SavesNumberedScreenshotsIntoTheDataDirWithoutOverwriting) {
    // Plain text stands in for an old picture, so any overwrite shows in the comparison below.
    // With number 1 taken, the two presses must produce 2 and 3.
    dir.WriteFile("screenshot-1.png", "from an earlier run");
    dir.WriteFile("keys.script", "wait 0.2\nkey f12\nwait 0.1\nkey f12\nwait 0.1\n");
    const ProgramResult r = Velmora({"--script", (dir / "keys.script").string(), "--width", "320", "--height", "240",
                                     "--data-dir", dir.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(TestDir::ReadFile(dir / "screenshot-1.png"), "from an earlier run");
    for (const char* name : {"screenshot-2.png", "screenshot-3.png"}) {
        const std::optional<Picture> png = LoadPicture(dir / name);
        ASSERT_TRUE(png) << name << " was not saved:\n" << r.output;
        EXPECT_EQ(png->width, 320);
        EXPECT_LT(LargestColourShare(*png), 0.9) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "screenshot-4.png")) << "one picture per press";
}

TEST_F(VelmoraWindowed, WithoutADisplayOneLineSaysSoAndHowToRunHeadless) {
    struct Case {
        const char* name;
        std::vector<std::string> env;
    };
    // WAYLAND_DISPLAY is removed in both cases, so the second one cannot succeed through Wayland
    // while DISPLAY names a server that is not there.
    const Case cases[] = {
        {"no display set", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}},
        {"a display nobody serves", {"-u", "WAYLAND_DISPLAY", "DISPLAY=:4321"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = Velmora({"--seconds", "1", "--data-dir", dir.Path().string()}, c.env);
        // 2 keeps a missing display apart from the 1 expected for a screenshot that cannot be
        // written.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // Exactly one line of ours; the log lines before it start with '['.
        std::string last;
        std::size_t lines = 0, start = 0;
        while (start < r.output.size()) {
            const std::size_t end = r.output.find('\n', start);
            const std::string line = r.output.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // rfind with position 0 can match at the start of the line and nowhere else, so
            // "velmora:" in the middle of a log line is not counted.
            if (line.rfind("velmora:", 0) == 0) {
                last = line;
                ++lines;
            }
            // The last line may lack a newline. Without this break, npos + 1 would wrap to 0 and
            // the loop would start over endlessly.
            if (end == std::string::npos) break;
            start = end + 1;
        }
        EXPECT_EQ(lines, 1u) << r.output;
        EXPECT_NE(last.find("display"), std::string::npos) << last;
        EXPECT_NE(last.find("velmora --headless"), std::string::npos) << last;
    }
}

TEST_F(VelmoraWindowed, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The parent folder is never created, which is what makes the write fail.
    const auto shot = dir / "no-such-folder" / "frame.png";
    const ProgramResult r =
        Velmora({"--seconds", "0.1", "--screenshot", shot.string(), "--data-dir", dir.Path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("could not save"), std::string::npos) << r.output;
}

}  // namespace
