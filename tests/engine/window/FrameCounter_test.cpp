// The frame counter's figures: averages over about half a second of frames, the split of a
// windowed frame into our own work and the driver's, the line it shows, and F3.

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/FrameCounter.h"
#include "engine/window/Window.h"

namespace {

engine::FrameSample Sample(double frameMs, double oursMs, double driverMs, int triangles, int draws) {
    engine::FrameSample s;
    s.frameMs = frameMs;
    s.oursMs = oursMs;
    s.driverMs = driverMs;
    s.triangles = triangles;
    s.drawCalls = draws;
    return s;
}

TEST(FrameCounterTest, ShowsAveragesOnceHalfASecondOfFramesIsIn) {
    engine::FrameCounter counter;
    EXPECT_FALSE(counter.hasFigures());
    EXPECT_EQ(counter.Text(), "measuring...");
    // 24 frames of 20 ms and one of 30 ms: 510 ms, just past the half second.
    for (int i = 0; i < 24; ++i) counter.Record(Sample(20.0, 2.0, 17.0, 28000, 50));
    EXPECT_FALSE(counter.hasFigures()) << "480 ms is not enough yet";
    counter.Record(Sample(30.0, 4.5, 24.0, 28500, 75));
    ASSERT_TRUE(counter.hasFigures());
    EXPECT_DOUBLE_EQ(counter.figures().frameMs, 510.0 / 25.0);
    EXPECT_DOUBLE_EQ(counter.fps(), 25000.0 / 510.0);
    EXPECT_DOUBLE_EQ(counter.figures().oursMs, (24 * 2.0 + 4.5) / 25.0);
    EXPECT_EQ(counter.figures().triangles, 28020);
    EXPECT_EQ(counter.figures().drawCalls, 51);
    EXPECT_EQ(counter.Text(), "49 fps  20.4 ms | ours 2.1 ms  driver 17.3 ms | 28,020 triangles  51 draws");
    // The next half second replaces the figures; a broken sample is left out.
    counter.Record(Sample(-1.0, 0.0, 0.0, 0, 0));
    for (int i = 0; i < 50; ++i) counter.Record(Sample(10.0, 1.0, 8.0, 900, 12));
    EXPECT_DOUBLE_EQ(counter.fps(), 100.0);
    EXPECT_EQ(counter.Text(), "100 fps  10.0 ms | ours 1.0 ms  driver 8.0 ms | 900 triangles  12 draws");
}

TEST(FrameCounterTest, AWindowedFrameSplitsIntoOursAndTheDrivers) {
    engine::RenderStats scene;
    scene.prepareMs = 0.5;
    scene.submitMs = 12.0;
    scene.triangles = 20000;
    scene.shadowTriangles = 5000;
    scene.drawCalls = 40;
    scene.shadowDrawCalls = 10;
    engine::InterfaceTimes ui;
    ui.paintMs = 0.3;
    ui.submitMs = 0.2;
    // The scene took 15.5 ms in all: 0.5 preparing, 12 in GL calls, 3 stretching it over the window.
    const engine::FrameSample s = engine::FrameCounter::Sample(20.0, 0.7, 15.5, 6.0, scene, ui);
    EXPECT_DOUBLE_EQ(s.frameMs, 20.0);
    EXPECT_DOUBLE_EQ(s.oursMs, 0.7 + 0.5 + 0.3);
    EXPECT_DOUBLE_EQ(s.driverMs, 15.0 + 0.2 + 6.0);
    EXPECT_EQ(s.triangles, 25000);
    EXPECT_EQ(s.drawCalls, 50);
}

TEST(FrameCounterTest, F3ShowsAndHidesIt) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    engine::FrameCounter& counter = engine::FrameCounter::Of(engine);
    EXPECT_EQ(&engine::FrameCounter::Of(engine), &counter) << "one per engine";
    EXPECT_FALSE(counter.shown);
    for (bool expected : {true, false}) {
        engine::Input::Of(engine).InjectKey(engine::Key::F3, true);
        clock.Advance(1.0 / 60.0);
        engine.Frame();
        EXPECT_EQ(counter.shown, expected);
        engine::Input::Of(engine).InjectKey(engine::Key::F3, false);
        clock.Advance(1.0 / 60.0);
        engine.Frame();
        EXPECT_EQ(counter.shown, expected) << "held or let go, it changes only on the press";
    }
}

}  // namespace
