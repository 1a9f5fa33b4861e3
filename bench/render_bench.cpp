// Whole frames of a game-sized scene in a real window: a hilly terrain of about 104,000
// triangles in 49 chunks, 400 trees of 112 triangles drawn instanced, a few boulders, point
// lights, fog, the sun casting shadows, and a heads-up display of about 40 widgets with text,
// while the camera circles the valley (so culling and visibility run every frame).
//
// Run it at 1280 × 720 on Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/<dir>/bench/render_bench
//
// Time is wall-clock per finished frame (the swap waits for llvmpipe), so frames/s is the
// game's frame rate. The per-frame counters (our own work apart from the driver's) are
// described in WindowedFrame.h.
//
// BM_Frame's arguments: the sun's shadow mode (0 off, 1 hard, 2 soft), the render scale in
// percent, and the terrain (0 flat-shaded chunks casting shadows, 1 the same casting none,
// 2 smooth-shaded chunks with shared vertices). BM_DriverFloor draws the same triangles in
// the plainest way GL allows, which is what llvmpipe itself needs for this much geometry.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/graphics/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/platform/Platform.h"
#include "engine/core/Random.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/graphics/TerrainMesh.h"
#include "engine/window/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "WindowedFrame.h"

namespace {

using benchkit::Ms;
using benchkit::Steady;

constexpr int kTerrainCells = 228;     // per side: 2 × 228² = 103,968 triangles
constexpr float kCellSize = 1.0f;      // metres
constexpr int kChunkCells = 33;        // 7 × 7 chunks
constexpr int kTrees = 400;

float HillHeight(float x, float z) {
    return 6.0f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 2.5f * std::sin(x * 0.13f + z * 0.09f) + 4.0f;
}

// Flat-shaded triangles, each wound counter-clockwise about the normal pointing away from
// `inside`.
struct MeshBuilder {
    engine::Mesh::Data data;
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside, glm::vec4 color) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const auto base = static_cast<std::uint32_t>(data.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            data.positions.push_back(p);
            data.normals.push_back(n);
            data.colors.push_back(color);
        }
        data.indices.insert(data.indices.end(), {base, base + 1, base + 2});
    }
};

// A trunk of 8 sides and three cones of 16: 112 triangles.
std::shared_ptr<const engine::Mesh> TreeMesh() {
    MeshBuilder m;
    const glm::vec4 bark{0.45f, 0.3f, 0.18f, 1.0f};
    const glm::vec4 leaves{0.18f, 0.5f, 0.22f, 1.0f};
    auto ring = [](int i, int n, float r, float y) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 a = ring(i, 8, 0.25f, 0.0f), b = ring(i + 1, 8, 0.25f, 0.0f);
        const glm::vec3 c = ring(i + 1, 8, 0.25f, 1.6f), d = ring(i, 8, 0.25f, 1.6f);
        m.Triangle(a, b, c, {0.0f, 0.8f, 0.0f}, bark);
        m.Triangle(a, c, d, {0.0f, 0.8f, 0.0f}, bark);
    }
    const float levels[3][3] = {{1.2f, 2.0f, 3.8f}, {2.4f, 1.6f, 4.8f}, {3.6f, 1.1f, 5.8f}};  // base, radius, tip
    for (const auto& level : levels) {
        const glm::vec3 tip{0.0f, level[2], 0.0f};
        const glm::vec3 centre{0.0f, level[0], 0.0f};
        for (int i = 0; i < 16; ++i) {
            const glm::vec3 a = ring(i, 16, level[1], level[0]), b = ring(i + 1, 16, level[1], level[0]);
            m.Triangle(a, b, tip, centre + glm::vec3(0.0f, 0.3f, 0.0f), leaves);
            m.Triangle(a, b, centre, centre + glm::vec3(0.0f, 1.0f, 0.0f), leaves * 0.8f);
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Tree");
    mesh->Set(std::move(m.data));
    return mesh;
}

class BenchScene {
public:
    BenchScene() {
        spdlog::set_level(spdlog::level::warn);
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            error = "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\" env LIBGL_ALWAYS_SOFTWARE=1";
            return;
        }
        engine::WindowOptions options;
        options.title = "Velmora render benchmark";
        options.width = 1280;
        options.height = 720;
        options.vsync = false;  // measure what the machine can do, not the display's rate
        options.resizable = false;
        error = window.Open(options);
        if (error.empty()) Build();
    }

    void Build() {
        engine::Random::SetShared(7);
        auto& settings = engine::RenderSettings::Of(engine);
        settings.skyZenith = {0.25f, 0.45f, 0.85f};
        settings.skyHorizon = {0.7f, 0.82f, 0.95f};

        engine::Heightfield field;
        field.columns = field.rows = kTerrainCells + 1;
        field.cellSize = kCellSize;
        const float half = 0.5f * kTerrainCells * kCellSize;
        field.origin = {-half, 0.0f, -half};
        for (int z = 0; z < field.rows; ++z)
            for (int x = 0; x < field.columns; ++x)
                field.heights.push_back(HillHeight(field.origin.x + x * kCellSize, field.origin.z + z * kCellSize));
        engine::TerrainPalette palette;
        palette.waterLevel = -5.0f;
        auto ground = std::make_shared<engine::Material>();
        for (const bool flat : {true, false}) {
            for (engine::Mesh& chunk : engine::TerrainMesh::BuildChunks(field, palette, kChunkCells, flat)) {
                engine::GameObject& o = engine.CreateObject(flat ? "Terrain" : "Smooth terrain");
                terrain[flat ? 0 : 1].push_back(&o.AddComponent<engine::Renderer>(
                    std::make_shared<const engine::Mesh>(std::move(chunk)),
                    std::vector<std::shared_ptr<engine::Material>>{ground}));
                o.SetActive(flat);
            }
        }

        const auto tree = TreeMesh();
        auto treeMaterial = std::make_shared<engine::Material>();
        engine::Random& random = engine::Random::Shared();
        for (int i = 0; i < kTrees; ++i) {
            const float x = random.Range(-half + 4.0f, half - 4.0f), z = random.Range(-half + 4.0f, half - 4.0f);
            engine::GameObject& o = engine.CreateObject("Tree");
            o.transform().SetPosition({x, HillHeight(x, z) - 0.1f, z});
            o.transform().SetLocalScale(glm::vec3(random.Range(0.8f, 1.4f)));
            o.AddComponent<engine::Renderer>(tree, std::vector<std::shared_ptr<engine::Material>>{treeMaterial});
        }
        auto rock = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(2.0f), {0.5f, 0.5f, 0.52f, 1.0f}));
        auto rockMaterial = std::make_shared<engine::Material>();
        for (int i = 0; i < 40; ++i) {
            const float x = random.Range(-half + 4.0f, half - 4.0f), z = random.Range(-half + 4.0f, half - 4.0f);
            engine::GameObject& o = engine.CreateObject("Rock");
            o.transform().SetPosition({x, HillHeight(x, z), z});
            o.AddComponent<engine::Renderer>(rock, std::vector<std::shared_ptr<engine::Material>>{rockMaterial});
        }

        engine::GameObject& sunObject = engine.CreateObject("Sun");
        sun = &sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
        sunObject.transform().SetForward(glm::normalize(glm::vec3(0.5f, -0.8f, 0.4f)));
        sun->shadows = engine::LightShadows::Soft;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& o = engine.CreateObject("Lamp");
            o.transform().SetPosition({-30.0f + 20.0f * i, 8.0f, 10.0f});
            auto& lamp = o.AddComponent<engine::Light>(engine::LightType::Point);
            lamp.color = {1.0f, 0.7f, 0.4f};
            lamp.range = 15.0f;
        }
        engine.CreateObject("Fog").AddComponent<engine::Fog>(glm::vec3(0.7f, 0.8f, 0.9f), 0.004f);

        engine::GameObject& camera = engine.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>().SetClipPlanes(0.3f, 600.0f);
        cameraTransform = &camera.transform();

        BuildHud();
        Step();  // uploads meshes and shaders before anything is timed
    }

    void BuildHud() {
        engine::GameObject& canvas = engine.CreateObject("HUD");
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::RectTransform>();
        auto add = [&](const std::string& name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) -> engine::GameObject& {
            engine::GameObject& o = engine.CreateObject(name, &parent);
            o.AddComponent<engine::ui::RectTransform>().Place(anchor, anchor, position, size);
            return o;
        };
        for (int i = 0; i < 10; ++i) {
            engine::GameObject& b = add("Button", canvas, {1.0f, 0.0f}, {-40.0f - 170.0f * (i % 5), 40.0f + 170.0f * (i / 5)},
                                        {150.0f, 150.0f});
            b.AddComponent<engine::ui::Image>().color = {0.2f, 0.2f, 0.25f, 0.7f};
            b.AddComponent<engine::ui::Button>();
            engine::GameObject& label = engine.CreateObject("Label", &b);
            label.AddComponent<engine::ui::RectTransform>().Stretch();
            label.AddComponent<engine::ui::Text>().text = "Power\n" + std::to_string(i * 100) + " AP";
        }
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& s = add("Bar", canvas, {0.0f, 1.0f}, {40.0f, -40.0f - 50.0f * i}, {500.0f, 36.0f});
            s.AddComponent<engine::ui::Slider>().SetValue(0.3f * (i + 1));
        }
        for (int i = 0; i < 6; ++i) {
            engine::GameObject& t = add("Counter", canvas, {0.5f, 1.0f}, {-500.0f + 200.0f * i, -60.0f}, {180.0f, 60.0f});
            t.AddComponent<engine::ui::Text>().text = "Level " + std::to_string(i + 1);
        }
        engine::GameObject& notice = add("Notice", canvas, {0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 120.0f});
        notice.AddComponent<engine::ui::Text>().text = "You found a book!\nThe fireball power is unlocked";
    }

    // One frame as the game runs it; fills the last frame's timings.
    void Step() {
        ++frames;
        const float angle = 0.004f * static_cast<float>(frames);
        cameraTransform->SetPosition({95.0f * std::cos(angle), 45.0f, 95.0f * std::sin(angle)});
        cameraTransform->LookAt({0.0f, 0.0f, 0.0f});
        engine::Input::Of(engine).InjectMousePosition({640.0f + 100.0f * std::sin(angle * 5.0f), 360.0f});

        frameTimes.Frame(engine, window, [this] {
            clock.Advance(1.0 / 60.0);
            engine.Frame();
        });
    }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Window window;
    std::string error;
    engine::Light* sun = nullptr;
    std::vector<engine::Renderer*> terrain[2];  // flat-shaded chunks, smooth-shaded chunks
    engine::Transform* cameraTransform = nullptr;
    long frames = 0;
    benchkit::WindowedFrames frameTimes;
};

BenchScene& Scene() {
    static BenchScene scene;
    return scene;
}

// arg 0: the sun's shadows (0 off, 1 hard, 2 soft); arg 1: render scale in percent.
void BM_Frame(benchmark::State& state) {
    BenchScene& scene = Scene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    scene.sun->shadows = static_cast<engine::LightShadows>(state.range(0));
    scene.window.SetRenderScale(static_cast<float>(state.range(1)) / 100.0f);
    const int terrainMode = static_cast<int>(state.range(2));
    for (int flat = 0; flat < 2; ++flat)
        for (engine::Renderer* r : scene.terrain[flat]) {
            r->gameObject().SetActive((terrainMode == 2) == (flat == 1));
            r->castShadows = terrainMode != 1;
        }
    for (int i = 0; i < 3; ++i) scene.Step();  // the new settings settle (shadow map, scene target)

    scene.frameTimes.Reset();
    for (auto _ : state) scene.Step();
    scene.frameTimes.Report(state);
    const engine::RenderStats& s = scene.window.renderer().stats();
    state.counters["tris"] = s.triangles;
    state.counters["shadow_tris"] = s.shadowTriangles;
    state.counters["draws"] = s.drawCalls + s.shadowDrawCalls;
    state.counters["visible"] = s.visible;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"shadows", "scale%", "terrain"})
    ->Args({2, 100, 0})   // the goal: soft shadows at full size
    ->Args({1, 100, 0})
    ->Args({0, 100, 0})
    ->Args({2, 50, 0})    // the low quality setting's render scale
    ->Args({0, 50, 0})
    ->Args({2, 100, 1})   // trees cast, the ground does not
    ->Args({2, 100, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// What llvmpipe needs for the same geometry with nothing of ours in the way: every triangle
// of the active scene pre-transformed into one vertex buffer (positions only, no culling, no
// instancing, no shadows), a shader that writes one colour, one draw per frame, swap.
// arg 0: render scale in percent (a viewport of that share of the window).
void BM_DriverFloor(benchmark::State& state) {
    BenchScene& scene = Scene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (engine::Renderer* r : scene.terrain[1]) r->gameObject().SetActive(false);
    for (engine::Renderer* r : scene.terrain[0]) r->gameObject().SetActive(true);
    std::vector<glm::vec3> triangles;
    for (engine::Renderer* r : scene.engine.FindObjectsOfType<engine::Renderer>()) {
        const glm::mat4& model = r->transform().localToWorldMatrix();
        const engine::Mesh& mesh = *r->mesh();
        for (std::uint32_t i : mesh.indices()) triangles.push_back(glm::vec3(model * glm::vec4(mesh.positions()[i], 1.0f)));
    }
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
        return;
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(glm::vec3)), triangles.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    const glm::ivec2 size = glm::ivec2(glm::vec2(1280.0f, 720.0f) * (static_cast<float>(state.range(0)) / 100.0f));
    engine::Camera& camera = *scene.cameraTransform->gameObject().GetComponent<engine::Camera>();
    double swap = 0.0;
    for (auto _ : state) {
        ++scene.frames;
        const float angle = 0.004f * static_cast<float>(scene.frames);
        scene.cameraTransform->SetPosition({95.0f * std::cos(angle), 45.0f, 95.0f * std::sin(angle)});
        scene.cameraTransform->LookAt({0.0f, 0.0f, 0.0f});
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.7f, 0.8f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        shader.Use();
        const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        glUniformMatrix4fv(shader.Location("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
        glBindVertexArray(0);
        const Steady::time_point t = Steady::now();
        scene.window.Present();
        swap += Ms(t, Steady::now());
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDisable(GL_DEPTH_TEST);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["tris"] = static_cast<double>(triangles.size() / 3);
    state.counters["swap_ms"] = swap / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DriverFloor)->ArgName("scale%")->Arg(100)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
