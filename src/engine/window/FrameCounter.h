#pragma once
// The frame counter at the foot of the window (F3, --show-fps): frames per second, the frame's
// CPU time split into our own work and the driver's, triangles and draw calls. The loop that
// runs the frames records each one; the figures shown are averages over about half a second,
// so they can be read. One per engine; headless runs record too (no driver, no triangles).
// F3 toggles it in any run, scripted ones included.

#include <cstdint>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
struct InterfaceTimes;
struct RenderStats;

// What one frame cost, in milliseconds of the main thread's wall clock.
struct FrameSample {
    double frameMs = 0.0;   // start of this frame to the start of the next
    double oursMs = 0.0;    // engine.Frame(), the renderer's preparation, painting the interface
    double driverMs = 0.0;  // the scene's and the interface's GL calls, stretching a scaled scene, the swap
    int triangles = 0;      // drawn: main pass and shadow pass
    int drawCalls = 0;      // main pass and shadow pass
};

class FrameCounter final : public EngineSystem {
public:
    static constexpr double kAverageMs = 500.0;  // figures are averaged over this much frame time

    static FrameCounter& Of(Engine& engine);

    // F3 shows or hides it (after the frame's input is read).
    void BeginFrame(Engine& engine) override;

    // --- operations (the frame loop) ---
    void Record(const FrameSample& sample);
    // The sample of a windowed frame from its parts: `sceneMs` is all of Window::BeginFrame and
    // DrawScene (the renderer's preparation and its GL calls); a scaled scene's stretch comes in
    // `interface` (InterfaceTimes::stretchMs).
    static FrameSample Sample(double frameMs, double engineMs, double sceneMs, double swapMs, const RenderStats& scene,
                              const InterfaceTimes& interface);
    void Toggle() { shown = !shown; }

    // --- reading: the last published averages ---
    bool hasFigures() const { return published_.frameMs > 0.0; }
    const FrameSample& figures() const { return published_; }
    double fps() const { return published_.frameMs > 0.0 ? 1000.0 / published_.frameMs : 0.0; }
    // One line: "58 fps  17.2 ms | ours 1.4 ms  driver 15.6 ms | 27,910 triangles  61 draws".
    std::string Text() const;

    // --- settings ---
    bool shown = false;  // drawn at the foot of the window, in the middle

private:
    FrameSample sum_;
    int frames_ = 0;
    FrameSample published_;
};

}  // namespace engine
