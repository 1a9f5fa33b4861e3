#pragma once
// One frame of the game in a real window, timed the way the windowed benchmarks report it:
// wall-clock on the main thread, our own work apart from the driver's. Counters, in
// milliseconds per frame:
//   engine_ms      the window's event polling and engine.Frame(): input, interface layout and
//                  routing, visibility culling, everything the game does
//   engine_cpu_ms  the same in the main thread's CPU time: equal to engine_ms when the thread
//                  ran throughout, smaller by the time it was descheduled
//   prepare_ms     the renderer's gathering, frustum culling, sorting and instance batching
//   ui_paint_ms    the interface painted into ImGui's draw lists
//   ours_ms        the three above: our own code, without any GL call
//   submit_ms      the scene's GL calls (uploads, shadow and main passes), driver included
//   ui_submit_ms   ImGui's GL backend, driver included (the stretch apart)
//   swap_ms        SwapBuffers: waiting for the renderer to finish and the copy to the display
//   blit_ms        at a render scale below 1: stretching the scene's target over the window, the
//                  wait for its rasterising included (InterfaceTimes::stretchMs), and the rest of
//                  Window::BeginFrame and DrawScene beside the renderer's own

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/window/Window.h"

namespace benchkit {

using Steady = std::chrono::steady_clock;

inline double Ms(Steady::time_point a, Steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of the calling thread so far: what it ran, without the time it was waiting or
// descheduled.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

class WindowedFrames {
public:
    // Plays one frame: `advance()` steps the clock and runs engine.Frame(), then the scene and
    // the interface are drawn and presented.
    template <class Advance>
    void Frame(engine::Engine& engine, engine::Window& window, Advance&& advance) {
        const Steady::time_point t0 = Steady::now();
        const double c0 = ThreadCpuMs();
        window.PollEvents(engine);
        advance();
        const Steady::time_point t1 = Steady::now();
        engineCpuMs_ += ThreadCpuMs() - c0;
        window.BeginFrame();
        window.DrawScene(engine);
        const Steady::time_point scene = Steady::now();
        window.DrawInterface(engine);
        const Steady::time_point t2 = Steady::now();
        window.Present();
        const Steady::time_point t3 = Steady::now();
        engineMs_ += Ms(t0, t1);
        swapMs_ += Ms(t2, t3);
        const engine::SceneRenderer& renderer = window.renderer();
        prepareMs_ += renderer.stats().prepareMs;
        submitMs_ += renderer.stats().submitMs;
        blitMs_ += Ms(t1, scene) - renderer.stats().prepareMs - renderer.stats().submitMs +
                   window.interfaceTimes().stretchMs;
        uiPaintMs_ += window.interfaceTimes().paintMs;
        uiSubmitMs_ += window.interfaceTimes().submitMs;
        ++frames_;
    }

    // Forgets the frames played so far (those that let new settings settle).
    void Reset() { *this = WindowedFrames(); }

    // The averages over the frames played, and the frame rate over the benchmark's time.
    void Report(benchmark::State& state) const {
        const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames_), benchmark::Counter::kIsRate);
        state.counters["ours_ms"] = (engineMs_ + prepareMs_ + uiPaintMs_) / n;
        state.counters["engine_ms"] = engineMs_ / n;
        state.counters["engine_cpu_ms"] = engineCpuMs_ / n;
        state.counters["prepare_ms"] = prepareMs_ / n;
        state.counters["ui_paint_ms"] = uiPaintMs_ / n;
        state.counters["submit_ms"] = submitMs_ / n;
        state.counters["ui_submit_ms"] = uiSubmitMs_ / n;
        state.counters["swap_ms"] = swapMs_ / n;
        state.counters["blit_ms"] = blitMs_ / n;
    }

private:
    double engineMs_ = 0.0, prepareMs_ = 0.0, uiPaintMs_ = 0.0, submitMs_ = 0.0, uiSubmitMs_ = 0.0, swapMs_ = 0.0,
           blitMs_ = 0.0, engineCpuMs_ = 0.0;
    long frames_ = 0;
};

// The driver's floor: `corners` (three per triangle, world space) in one vertex buffer,
// positions only, a shader that writes one colour, no culling, one draw per frame, swap.
// `viewProjection()` is called once per frame for the camera. Sets the `fps` counter; returns
// the average swap in milliseconds (0 with an error set on `state`).
template <class ViewProjection>
double DriverFloor(engine::Window& window, const std::vector<glm::vec3>& corners, benchmark::State& state,
                   ViewProjection&& viewProjection) {
    engine::Shader shader;
    std::string error;
    const bool built = shader.Build("floor", R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)",
                                    R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.3, 0.6, 0.3, 1.0); }
)",
                                    &error);
    if (!built) {
        state.SkipWithError(error.c_str());
        return 0.0;
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec3)), corners.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    const glm::ivec2 size = window.drawableSize();
    double swap = 0.0;
    for (auto _ : state) {
        const glm::mat4 vp = viewProjection();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.7f, 0.8f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        shader.Use();
        glUniformMatrix4fv(shader.Location("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        glBindVertexArray(0);
        const Steady::time_point t = Steady::now();
        window.Present();
        swap += Ms(t, Steady::now());
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    return state.iterations() > 0 ? swap / static_cast<double>(state.iterations()) : 0.0;
}

}  // namespace benchkit
