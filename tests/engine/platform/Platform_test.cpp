/*
 * Exercises the process-wide Platform object: parsing of kind names, its default values,
 * resolution requests and the opening of links. Its fields and callbacks are public and shared by
 * every caller of Platform::Get(), so the fixture resets them after each test. The link tests go
 * further and start a real child process, a small script found through PATH, which hands its
 * arguments back through a file that the test waits for.
 */
#include "engine/platform/Platform.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <thread>

using engine::Platform;
using engine::PlatformKind;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    // Tests overwrite fields and install callbacks, some capturing locals by reference, so nothing
    // may stay installed once a test has ended.
    void TearDown() override { Platform::Get().ResetToDefaults(); }
};

TEST_F(PlatformTest, KindNamesParseBackAndStrangersAreRefused) {
    struct Case {
        std::string text;
        bool ok;
        PlatformKind kind;
    };
    const std::vector<Case> cases = {
        {"desktop", true, PlatformKind::Desktop}, {"android", true, PlatformKind::Android},
        {"ios", true, PlatformKind::IOS},         {"IOS", true, PlatformKind::IOS},
        {"Android", true, PlatformKind::Android}, {"", false, PlatformKind::Android},
        {"desk", false, PlatformKind::Android},   {"desktop ", false, PlatformKind::Android},
        {"iosx", false, PlatformKind::Android},   {"windows", false, PlatformKind::Android},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Refused rows therefore expect Android in the table, which shows that a failed parse does
        // not write to the output.
        PlatformKind out = PlatformKind::Android;  // left alone on failure
        EXPECT_EQ(Platform::ParseKind(c.text, &out), c.ok);
        EXPECT_EQ(out, c.kind);
        if (c.ok) {
            // The canonical name must parse too: "IOS" gives the kind IOS, whose name "ios" is
            // then accepted.
            EXPECT_TRUE(Platform::ParseKind(Platform::KindName(c.kind), &out));
        }
    }
    EXPECT_STREQ(Platform::KindName(PlatformKind::Desktop), "desktop");
    EXPECT_STREQ(Platform::KindName(PlatformKind::Android), "android");
    EXPECT_STREQ(Platform::KindName(PlatformKind::IOS), "ios");
}

TEST_F(PlatformTest, ResetPutsEveryQueryBackToTheDesktop) {
    Platform& platform = Platform::Get();
    // The values set here differ from the defaults checked below, so a field that the reset
    // skipped would show up.
    platform.kind = PlatformKind::IOS;
    platform.operatingSystem = "iPhone OS 16.2";
    platform.packageIdentifier = "x";
    platform.screenWidth = 1;
    platform.screenHeight = 2;
    platform.requested = {3, 4, true};
    platform.utcNow = [] { return std::int64_t{5}; };
    platform.internetReachable = [] { return false; };
    platform.openUrl = [](const std::string&) { return true; };
    platform.onResolutionRequested = [](const engine::Resolution&) {};

    platform.ResetToDefaults();

    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(platform.kind, PlatformKind::Desktop);
    EXPECT_FALSE(platform.IsPhone());
    EXPECT_EQ(platform.operatingSystem, std::string("Linux ") + name.release + " " + name.machine);
    EXPECT_EQ(platform.packageIdentifier, "com.velmora.game");
    EXPECT_EQ(platform.screenWidth, 1280);
    EXPECT_EQ(platform.screenHeight, 720);
    EXPECT_EQ(platform.requested.width, 1280);
    EXPECT_EQ(platform.requested.height, 720);
    EXPECT_FALSE(platform.requested.fullscreen);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    // The clock runs on between the two readings, hence the tolerance of 5 seconds; the replaced
    // clock, which returned 5, would be far outside it.
    EXPECT_NEAR(static_cast<double>(platform.utcNow()), static_cast<double>(now), 5.0);
    EXPECT_FALSE(platform.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform.onResolutionRequested);
    // Only the presence of the callback is checked, since its answer may depend on the machine
    // running the test.
    ASSERT_TRUE(platform.internetReachable);
}

TEST_F(PlatformTest, SetResolutionRecordsAndTellsTheWindow) {
    Platform& platform = Platform::Get();
    // After a reset the callback is empty, so the request must be recorded without calling it.
    platform.SetResolution(960, 540, true);  // nobody listening yet
    EXPECT_EQ(platform.requested.width, 960);
    EXPECT_EQ(platform.requested.height, 540);
    EXPECT_TRUE(platform.requested.fullscreen);

    std::vector<engine::Resolution> heard;
    platform.onResolutionRequested = [&](const engine::Resolution& r) { heard.push_back(r); };
    platform.SetResolution(640, 360, false);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].width, 640);
    EXPECT_EQ(heard[0].height, 360);
    EXPECT_FALSE(heard[0].fullscreen);
    EXPECT_EQ(platform.requested.width, 640);
}

// A stand-in xdg-open on PATH records the arguments it was given.
class OpenUrlTest : public PlatformTest {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        record_ = dir_ / "args";
        // The script writes the argument count and then each argument on its own line. It writes
        // to a ".part" file and renames it at the end, so that the record appears under its final
        // name only when it is complete.
        const auto script = dir_.WriteFile("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                                           record_.string() + ".part\"\nmv \"" + record_.string() +
                                                           ".part\" \"" + record_.string() + "\"\n");
        // Without the execute bit the script would not be started through PATH.
        chmod(script.c_str(), 0755);
        setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        // This override hides the base version, so the platform reset has to be called explicitly.
        PlatformTest::TearDown();
    }
    // What the stand-in received ("" when it was not started within a few seconds).
    std::string Received() {
        // The opened program runs on its own, so its record may come later than the return of
        // openUrl; 500 waits of 10 ms give it about 5 seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string out = TestDir::ReadFile(record_);
        // Without the removal, the next call would find this record at once and return the
        // previous link.
        std::filesystem::remove(record_);
        return out;
    }

    TestDir dir_;
    std::filesystem::path record_;
    std::string oldPath_;
};

// The links hold spaces, quotes and shell syntax. A leading count of 1 shows that the link was not
// split, and the text after it that nothing was expanded; a shell running the touch would leave a
// file named "pwned".
TEST_F(OpenUrlTest, WebAndMailLinksReachXdgOpenAsOneArgument) {
    const std::vector<std::string> urls = {
        "https://example.com/a b?q='x';rm -rf $HOME",
        "http://example.com/$(touch pwned)`id`",
        "HTTPS://EXAMPLE.COM",
        "mailto:rider@example.com?subject=Velmora",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(Platform::Get().openUrl(url));
        EXPECT_EQ(Received(), "1\n" + url + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(OpenUrlTest, OtherLinksAreRefusedWithoutStartingAnything) {
    // Besides other schemes, the list has a web scheme with no host, text that looks like an
    // option or a path, and web links with a line break or a leading space, so a familiar scheme
    // alone is not enough.
    const std::vector<std::string> urls = {
        "", "http://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "-h",
        "/usr/bin/xterm", "https://example.com/\nsecond line", " https://example.com",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Platform::Get().openUrl(url));
    }
    // The last accepted link proves the stand-in works; nothing refused ran before it.
    EXPECT_TRUE(Platform::Get().openUrl("https://example.com/ok"));
    EXPECT_EQ(Received(), "1\nhttps://example.com/ok\n");
}

}  // namespace
