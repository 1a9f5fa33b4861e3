#pragma once

#include <cstdint>

namespace engine {

// The frame loop's view of time, read by components through Engine::time().
struct Time {
    float deltaTime = 0.0f;          // seconds of game time this frame (scaled); the fixed step inside physics steps
    float unscaledDeltaTime = 0.0f;  // seconds of real time this frame
    float fixedDeltaTime = 0.02f;    // seconds per physics step
    float timeScale = 1.0f;          // 0 pauses game time, scheduled calls, sequences and physics
    float maximumDeltaTime = 0.25f;  // a longer frame (a hitch, a debugger stop) counts as this much
    int maxFixedStepsPerFrame = 16;  // catch-up cap; the rest of a long frame's backlog is dropped
    double time = 0.0;               // seconds of game time since start
    double fixedTime = 0.0;          // game time of the last physics step
    double unscaledTime = 0.0;       // real seconds since start, advanced per frame
    double realtimeSinceStartup = 0.0;  // real seconds since start, read from the clock
    std::int64_t frameCount = 0;
    bool inFixedStep = false;        // true while physics-step callbacks run
};

}  // namespace engine
