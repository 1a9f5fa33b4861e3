#pragma once
// An engine driven by a manual clock, so a test steps exact amounts of real time.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

class EngineFixture : public ::testing::Test {
protected:
    engine::ManualClock clock;
    engine::Engine engine{clock};

    // One frame of `dt` real seconds.
    void Frame(double dt = 1.0 / 60.0) {
        clock.Advance(dt);
        engine.Frame();
    }
    // Frames of `dt` until `seconds` of real time have passed.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        const int frames = static_cast<int>(std::llround(seconds / dt));
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
};
