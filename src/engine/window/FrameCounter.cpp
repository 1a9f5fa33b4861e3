/*
 * Adds up frame samples until enough frame time has passed, then publishes their averages and
 * starts again from zero. Readers such as Text see only the published set, which stays unchanged
 * while the next one gathers. Sample builds one entry from separately timed parts, and Record
 * takes it in.
 */
#include "engine/window/FrameCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

// 27910 -> "27,910"
std::string Grouped(long long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 27910 gets one at i = 2,
        // with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

FrameCounter& FrameCounter::Of(Engine& engine) {
    if (FrameCounter* counter = engine.GetSystem<FrameCounter>()) return *counter;
    return engine.AddSystem(std::make_unique<FrameCounter>());
}

void FrameCounter::BeginFrame(Engine& engine) {
    if (Input::Of(engine).GetKeyDown(Key::F3)) Toggle();
}

void FrameCounter::Record(const FrameSample& s) {
    // A NaN would pass the threshold test below and be published, so the whole sample is dropped.
    if (!std::isfinite(s.frameMs) || s.frameMs < 0.0) return;
    sum_.frameMs += s.frameMs;
    sum_.oursMs += s.oursMs;
    sum_.driverMs += s.driverMs;
    sum_.triangles += s.triangles;
    sum_.drawCalls += s.drawCalls;
    ++frames_;
    // The limit is on time, not frames: steady 16 ms frames publish after 32 of them (512 ms), and
    // one 600 ms frame publishes alone.
    if (sum_.frameMs < kAverageMs) return;
    const double n = static_cast<double>(frames_);
    published_.frameMs = sum_.frameMs / n;
    published_.oursMs = sum_.oursMs / n;
    published_.driverMs = sum_.driverMs / n;
    published_.triangles = static_cast<int>(std::lround(static_cast<double>(sum_.triangles) / n));
    published_.drawCalls = static_cast<int>(std::lround(static_cast<double>(sum_.drawCalls) / n));
    sum_ = {};
    frames_ = 0;
}

FrameSample FrameCounter::Sample(double frameMs, double engineMs, double sceneMs, double swapMs,
                                 const RenderStats& scene, const InterfaceTimes& interface) {
    FrameSample s;
    s.frameMs = frameMs;
    s.oursMs = engineMs + scene.prepareMs + interface.paintMs;
    // sceneMs includes prepareMs, already counted as ours, so it is taken out here; 10 ms with 3
    // ms of preparation leaves 7.
    s.driverMs = std::max(0.0, sceneMs - scene.prepareMs) + interface.stretchMs + interface.submitMs + swapMs;
    s.triangles = scene.triangles + scene.shadowTriangles;
    s.drawCalls = scene.drawCalls + scene.shadowDrawCalls;
    return s;
}

std::string FrameCounter::Text() const {
    if (!hasFigures()) return "measuring...";
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms | ours %.1f ms  driver %.1f ms | %s triangles  %d draws", fps(),
                  published_.frameMs, published_.oursMs, published_.driverMs, Grouped(published_.triangles).c_str(),
                  published_.drawCalls);
    return line;
}

}  // namespace engine
