#pragma once
// What the window and renderer tests share: a display to open windows on, a 320 × 240 window
// over a headless engine, a known scene (sky, a patch of terrain, a lit box in front of the
// camera) and colour checks over regions of a screenshot.
//
// A display: $DISPLAY when set; otherwise the kit starts its own Xvfb for the test program
// (killed when it exits), so the tests run the same under plain ctest and under xvfb-run -a.
// Only when neither a display nor Xvfb is installed do the tests skip. Rendering goes through
// Mesa's llvmpipe (LIBGL_ALWAYS_SOFTWARE=1 unless already set), so results do not depend on a
// GPU.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/platform/Platform.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/graphics/TerrainMesh.h"
#include "engine/window/Window.h"

namespace rendertest {

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A private X server for this test program, stopped when the program ends.
class PrivateXvfb {
public:
    // "" once DISPLAY names the new server, else why it could not start.
    std::string Start() {
        int fds[2];
        if (::pipe(fds) != 0) return "no pipe for Xvfb";
        pid_ = ::fork();
        if (pid_ < 0) return "cannot fork for Xvfb";
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                ::dup2(devnull, STDOUT_FILENO);
                ::dup2(devnull, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number it took once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 15000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            Stop();
            return "Xvfb did not start within 15 s";
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        return {};
    }
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~PrivateXvfb() { Stop(); }

private:
    pid_t pid_ = -1;
};

// Keeps the loaded Mesa driver in memory until the program ends. Mesa holds a few buffers
// from static data for the whole process; once the driver is unloaded with the last context
// they look leaked to LeakSanitizer, with no module left to name in the report.
inline void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.size() > 7 && name.compare(name.size() - 7, 7, "_dri.so") == 0)
                ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// "" when windows can be opened; "skip: ..." when there is no way to get a display; any other
// text is a failure to report.
inline const std::string& DisplayStatus() {
    static PrivateXvfb server;
    static const std::string status = [] {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return std::string();
        if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
            return std::string("skip: no display and no xvfb-run; install xvfb (scripts/setup) to run the window tests");
        const std::string error = server.Start();
        return error.empty() ? std::string() : "no display, and Xvfb could not be started: " + error;
    }();
    return status;
}

// Skips or fails the current test when there is no display.
#define RENDER_REQUIRE_DISPLAY()                                                   \
    do {                                                                           \
        const std::string& status_ = ::rendertest::DisplayStatus();                \
        if (status_.rfind("skip: ", 0) == 0) GTEST_SKIP() << status_.substr(6);    \
        ASSERT_TRUE(status_.empty()) << status_;                                   \
    } while (0)

// The mean colour (0..1) of a rectangle of an image given in fractions of its size, y from
// the top.
inline glm::vec3 MeanColor(const engine::Texture& image, float x0, float y0, float x1, float y1) {
    const int ax = static_cast<int>(x0 * static_cast<float>(image.width));
    const int bx = std::max(ax + 1, static_cast<int>(x1 * static_cast<float>(image.width)));
    const int ay = static_cast<int>(y0 * static_cast<float>(image.height));
    const int by = std::max(ay + 1, static_cast<int>(y1 * static_cast<float>(image.height)));
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = ay; y < by && y < image.height; ++y)
        for (int x = ax; x < bx && x < image.width; ++x) {
            sum += glm::dvec3(glm::vec3(image.GetPixel(x, y)));
            ++n;
        }
    return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
}

inline float Brightness(const glm::vec3& c) { return (c.r + c.g + c.b) / 3.0f; }

// How far apart two colours are, the largest channel difference.
inline float ColorDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

// A window over a headless engine, and the known scene.
class DisplayTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The scene's distinct colours, so each region can be told apart.
    static constexpr glm::vec3 kZenith{0.1f, 0.3f, 0.9f};
    static constexpr glm::vec3 kHorizon{0.5f, 0.7f, 1.0f};
    static constexpr glm::vec4 kGrass{0.2f, 0.7f, 0.2f, 1.0f};
    static constexpr glm::vec4 kBoxColor{0.9f, 0.15f, 0.1f, 1.0f};

    void SetUp() override {
        RENDER_REQUIRE_DISPLAY();
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.resizable = false;
        options.title = "Velmora render test";
        const std::string error = window.Open(options);
        ASSERT_EQ(error, "") << "the window did not open";
        PinGlDriver();
        ASSERT_EQ(window.drawableSize(), glm::ivec2(kWidth, kHeight));
    }

    void TearDown() override {
        engine.Clear();
        window.Close();
        engine::Platform::Get().ResetToDefaults();
    }

    // A frame in the order the game runs it, drawn but not yet presented.
    void DrawFrame() {
        clock.Advance(1.0 / 60.0);
        window.PollEvents(engine);
        engine.Frame();
        window.BeginFrame();
        window.DrawScene(engine);
        window.DrawInterface(engine);
    }

    // One whole frame; returns the finished picture.
    engine::Texture Frame() {
        DrawFrame();
        engine::Texture picture = window.Capture();
        window.Present();
        return picture;
    }

    engine::GameObject& AddCamera(glm::vec3 position, glm::vec3 target) {
        engine::GameObject& o = engine.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.AddComponent<engine::Camera>().SetClipPlanes(0.3f, 500.0f);
        o.transform().SetPosition(position);
        o.transform().LookAt(target);
        return o;
    }

    engine::Renderer& AddMesh(const std::string& name, engine::Mesh mesh, glm::vec4 color, glm::vec3 position,
                              std::shared_ptr<engine::Material>* materialOut = nullptr) {
        auto material = std::make_shared<engine::Material>();
        material->baseColor = color;
        if (materialOut) *materialOut = material;
        engine::GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        return o.AddComponent<engine::Renderer>(std::make_shared<const engine::Mesh>(std::move(mesh)),
                                                std::vector<std::shared_ptr<engine::Material>>{material});
    }

    // Flat grass 60 × 60 m at height 0 around the origin.
    engine::Renderer& AddTerrain() {
        engine::Heightfield field;
        field.columns = field.rows = 13;
        field.cellSize = 5.0f;
        field.origin = {-30.0f, 0.0f, -30.0f};
        field.heights.assign(13 * 13, 0.0f);
        engine::TerrainPalette palette;
        palette.grass = kGrass;
        palette.waterLevel = -10.0f;
        palette.variation = 0.0f;
        return AddMesh("Terrain", engine::TerrainMesh::Build(field, palette), glm::vec4(1.0f), glm::vec3(0.0f));
    }

    // The known scene: camera 10 m south of a 2 m red box standing on the grass, sky colours
    // set, an afternoon sun from the upper left-front whose shadow falls to the box's right.
    engine::Light& KnownScene() {
        auto& settings = engine::RenderSettings::Of(engine);
        settings.skyZenith = kZenith;
        settings.skyHorizon = kHorizon;
        AddCamera({0.0f, 2.5f, -10.0f}, {0.0f, 0.8f, 0.0f});
        AddTerrain();
        box = &AddMesh("Box", engine::Mesh::Box(glm::vec3(2.0f)), kBoxColor, {0.0f, 1.0f, 0.0f});
        engine::GameObject& sunObject = engine.CreateObject("Sun");
        engine::Light& sun = sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
        // Travelling right (+X), down and away from the camera (+Z): the lit faces are the
        // box's top, left and front; its shadow falls on the ground to its right.
        sunObject.transform().SetForward(glm::normalize(glm::vec3(1.0f, -1.2f, 0.6f)));
        sun.intensity = 0.9f;
        sun.shadows = engine::LightShadows::Soft;
        return sun;
    }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Window window;
    engine::Renderer* box = nullptr;
};

}  // namespace rendertest
