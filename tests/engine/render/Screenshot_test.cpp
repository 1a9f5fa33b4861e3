// Naming the screenshots F12 saves: never over an earlier one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestDir.h"
#include "engine/render/Screenshot.h"

// A number counts as taken only when the whole name matches, so "screenshot-1.png.part" leaves 1
// free.
TEST(RenderScreenshotTest, NextFreePathTakesTheSmallestUnusedNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> existing;
        std::string expected;
    };
    const Case cases[] = {
        {"empty folder", {}, "screenshot-1.png"},
        {"two taken", {"screenshot-1.png", "screenshot-2.png"}, "screenshot-3.png"},
        {"a gap is filled", {"screenshot-1.png", "screenshot-3.png"}, "screenshot-2.png"},
        {"other files do not count", {"screenshot.png", "screenshot-1.png.part", "prefs.db"}, "screenshot-1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a directory of its own, because a screenshot-1.png left by an earlier
        // case would change the number expected here.
        TestDir dir;
        for (const std::string& f : c.existing) dir.WriteFile(f, "x");
        EXPECT_EQ(engine::Screenshot::NextFreePath(dir.Path()), dir / c.expected);
    }
    TestDir dir;
    // The second argument replaces the "screenshot" stem; the numbering still starts at 1 in an
    // empty folder.
    EXPECT_EQ(engine::Screenshot::NextFreePath(dir.Path(), "shot"), dir / "shot-1.png");
}
