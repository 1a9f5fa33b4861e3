#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy), the
// Dear ImGui context the interface draws with, and the scene renderer. It feeds SDL's events
// (keyboard, mouse, touch, game controllers) into engine::Input and the interface, turns
// window close into Engine::RequestQuit and focus changes into Engine::SetApplicationFocus,
// keeps Platform's screen size up to date and honours Platform::onResolutionRequested by
// drawing the scene at the requested size and stretching it over the window. The events
// themselves are translated by SdlEvents.
//
// One frame, in this order:
//
//     window.PollEvents(engine);      // events → Input, the interface, quit and focus
//     engine.Frame();                 // the game runs
//     window.BeginFrame();            // picks the scene's size and target
//     window.DrawScene(engine);       // 3D scene from Camera::Main, at the scene's size
//     window.DrawInterface(engine);   // ImGui: ui::Interface::Draw at window resolution, and the
//                                     // frame counter (FrameCounter) when it is shown; a scaled
//                                     // scene is stretched over the window once the interface
//                                     // is painted, just before it is drawn
//     window.SaveScreenshot(path);    // optional: the finished frame as a PNG
//     window.Present();               // swap (waits for vsync when it is on)
//
// and stop once engine.quitRequested(). F11 toggles full screen. One window per process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Texture.h"
#include "engine/window/SdlEvents.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class Engine;
class GpuTextureCache;
class RenderTarget;
class SceneRenderer;

struct WindowOptions {
    std::string title = "Velmora";
    int width = 1280;         // window size in screen pixels
    int height = 720;
    bool fullscreen = false;  // desktop-sized, borderless
    bool vsync = true;
    bool resizable = true;
    bool interface = true;    // create the ImGui context and draw ui::Interface
};

// What the last DrawInterface cost on the CPU.
struct InterfaceTimes {
    double paintMs = 0.0;   // ui::Interface::Draw and ImGui building its draw lists (no GL)
    double submitMs = 0.0;  // ImGui's GL backend issuing them (the driver's own work included)
    // Stretching a scene drawn below the window's size over the window, just before the
    // interface's GL calls: the driver finishing the scene's rasterising and the copy. 0 at
    // full size.
    double stretchMs = 0.0;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- lifecycle ---
    // Opens the window, the GL context, ImGui and the renderer. Returns "" on success, else
    // one line saying why not (no display, no OpenGL 3.3, a shader that did not build), with
    // nothing left open.
    std::string Open(const WindowOptions& options = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // --- the frame (see the order above) ---
    void PollEvents(Engine& engine);
    void BeginFrame();
    void DrawScene(Engine& engine);
    void DrawInterface(Engine& engine);
    void Present();

    // --- screenshots: after DrawInterface (or DrawScene), before Present ---
    Texture Capture();  // the window's pixels, rows from the top
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // --- size and scale ---
    glm::ivec2 drawableSize() const { return drawable_; }  // window pixels
    glm::ivec2 sceneSize() const { return scene_; }        // pixels the scene is drawn at
    // The scene at `fraction` of the window in each direction, clamped to 1/4 .. 1.
    void SetRenderScale(float fraction);
    float renderScale() const { return scale_.x; }
    // What onResolutionRequested does: the scene at width × height as a fraction of the
    // window's size at the time of asking (so it keeps that fraction when the window
    // resizes). Sizes below 1 are refused with a message.
    void RequestRenderSize(int width, int height);
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    void SetVsync(bool on);

    SceneRenderer& renderer() { return *renderer_; }
    const InterfaceTimes& interfaceTimes() const { return interfaceTimes_; }

    // --- settings ---
    // Where the interface's sprite names find their pictures; unset: sprites draw as solid
    // colours. Looked up each time a sprite is drawn; the upload is cached.
    std::function<std::shared_ptr<Texture>(std::string_view)> spriteSource;

private:
    struct SpriteLookup;

    void UpdateSize();
    void OpenController(int deviceIndex);
    void CloseController(std::int32_t instanceId);
    void InitInterface(const WindowOptions& options);
    void DrawFrameCounter(const std::string& text);  // in the top-left corner, over everything
    void NewInterfaceFrame();  // ImGui's display size and time step for this frame
    // Stretches this frame's scaled scene over the window, once, before anything is drawn
    // over it or read back (DrawInterface, Capture, Present).
    void StretchScene();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;     // SDL_GLContext
    bool imgui_ = false;          // the ImGui context and its backends are up
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<RenderTarget> sceneTarget_;
    std::unique_ptr<GpuTextureCache> sprites_;
    std::vector<_SDL_GameController*> controllers_;
    SdlEvents events_;            // SDL events → Input, quit and focus
    glm::ivec2 drawable_{0};      // pixels
    glm::ivec2 windowPoints_{0};  // SDL window coordinates (differ from pixels on HiDPI)
    glm::ivec2 scene_{0};
    glm::vec2 scale_{1.0f};       // scene size over window size
    bool sceneOffscreen_ = false; // this frame's scene goes through sceneTarget_
    bool stretchPending_ = false; // drawn into sceneTarget_, not yet stretched over the window
    bool fullscreen_ = false;
    std::int64_t frame_ = 0;
    InterfaceTimes interfaceTimes_;
    std::uint64_t interfaceClock_ = 0;   // SDL performance counter at the last interface frame; 0: none yet
    std::uint32_t sdlSubsystems_ = 0;    // what Open started, for Close to stop
    // Handed (weakly) to the interface's sprite lookup, which goes quiet once this is reset.
    std::shared_ptr<Window*> self_;
};

}  // namespace engine
