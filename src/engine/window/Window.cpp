/*
 * Owns the SDL window, its OpenGL context and what draws into it, and carries a frame from event
 * polling to the buffer swap. The expected order is PollEvents, BeginFrame, DrawScene,
 * DrawInterface, Present. BeginFrame picks the scene's size; a reduced scene is drawn offscreen
 * and stretched over the window later, once, by whichever step first needs the finished picture.
 * Close undoes Open in dependency order and also serves Open's later failures. Most methods do
 * nothing while no window is open.
 */
#include "engine/window/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <dlfcn.h>
#include <link.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/FrameCounter.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Interface.h"
#include "engine/window/SdlEvents.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// SDL keeps a D-Bus connection until SDL_Quit; end it once nothing of SDL is in use.
void QuitSdlIfUnused() {
    // The mask is zero only when no subsystem is running, so SDL in use elsewhere in the process
    // is not shut down here.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Keeps the loaded Mesa driver in memory until the program ends. Mesa holds a few buffers
// from static data for the whole process; unloaded with the last context, they would look
// leaked to LeakSanitizer, with no module left to name.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // The suffix is seven characters long; the length test also keeps the subtraction from
            // wrapping below zero.
            if (name.size() > 7 && name.substr(name.size() - 7) == "_dri.so")
                ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// An empty result means at least one display variable is set. A variable set to an empty string
// counts as missing.
std::string NoDisplayHint() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace

// The interface's sprite lookup; goes quiet once the window closes.
struct Window::SpriteLookup {
    // Refers to the window through self_, which Close resets. A copy of the lookup held by the
    // interface then fails to lock instead of following a dangling pointer.
    std::weak_ptr<Window*> window;

    // Returns 0 when the window is gone, no source is set or the cache does not exist. The source
    // is read at each call, so replacing spriteSource needs no new installation.
    std::uintptr_t operator()(std::string_view name) const {
        const std::shared_ptr<Window*> self = window.lock();
        if (!self || !(*self)->spriteSource || !(*self)->sprites_) return 0;
        return (*self)->sprites_->Get((*self)->spriteSource(name), (*self)->frame_);
    }
};

Window::Window() = default;

Window::~Window() { Close(); }

// Returns an empty string on success and the reason otherwise. A failure before the window exists
// must release the SDL subsystems by hand, because Close returns at once without a window; later
// failures go through Close.
std::string Window::Open(const WindowOptions& options) {
    if (window_) return "the window is already open";
    if (options.width < 1 || options.height < 1)
        return "a window of " + std::to_string(options.width) + " x " + std::to_string(options.height) +
               " pixels cannot be opened";
    const std::string noDisplay = NoDisplayHint();
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is respected as it is: the display checks, the hint and
    // the refusal of offscreen drivers are all skipped.
    const bool driverChosen = chosenDriver && *chosenDriver;
    if (!driverChosen) {
        // Without a display SDL would fall back to its invisible offscreen driver.
        if (!noDisplay.empty()) return "cannot open a window: " + noDisplay;
        // Only the display that is there, so a missing one is not tried (and complained about).
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
        // The hint is given only when exactly one display is present. With both, SDL makes its own
        // choice.
        if (hasX11 != hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 ? "x11" : "wayland");
    }
    if (SDL_InitSubSystem(kSubsystems) == 0) {
        // Records what was actually started, so that later cleanup quits exactly those subsystems,
        // with or without controllers.
        sdlSubsystems_ = kSubsystems;
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        spdlog::warn("Window: game controllers are not available: {}", SDL_GetError());
        sdlSubsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    } else {
        // The message is copied before cleanup, since further SDL calls may replace or clear it.
        const std::string reason = SDL_GetError();
        QuitSdlIfUnused();
        const char* x11 = std::getenv("DISPLAY");
        if (!driverChosen && x11 && *x11)
            return std::string("cannot open a window: no display answers at DISPLAY=") + x11 + " (" + reason + ")";
        return "cannot open a window: " + reason;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        SDL_QuitSubSystem(sdlSubsystems_);
        sdlSubsystems_ = 0;
        QuitSdlIfUnused();
        return std::string("cannot open a window: no display (SDL found only its '") + driver + "' driver)";
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(sdlSubsystems_);
        sdlSubsystems_ = 0;
        QuitSdlIfUnused();
        return "cannot open a window: " + reason;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string reason = SDL_GetError();
        Close();
        return "OpenGL 3.3 core is not available: " + reason;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The version is coded as major times ten plus minor, 33 for 3.3, and can only be asked with a
    // context current.
    if (epoxy_gl_version() < 33) {
        // Read before Close, which deletes the context the query depends on.
        const int version = epoxy_gl_version();
        Close();
        return "OpenGL 3.3 is needed; the driver offers " + std::to_string(version / 10) + "." +
               std::to_string(version % 10);
    }
    // Creating the context is what loads the driver, so there is nothing to pin before this point.
    PinGlDriver();
    fullscreen_ = options.fullscreen;
    SetVsync(options.vsync);

    renderer_ = std::make_unique<SceneRenderer>();
    sceneTarget_ = std::make_unique<RenderTarget>();
    sprites_ = std::make_unique<GpuTextureCache>(false);
    if (std::string error = renderer_->Initialise(); !error.empty()) {
        Close();
        return "the renderer could not start: " + error;
    }
    if (options.interface) InitInterface(options);
    // Set only after the last failure exit, so a window that did not open never has a live handle
    // for sprite lookups.
    self_ = std::make_shared<Window*>(this);

    UpdateSize();
    // Captures this window, so Close must clear it before the object goes away.
    Platform::Get().onResolutionRequested = [this](const Resolution& r) { RequestRenderSize(r.width, r.height); };
    // The text is kept in Platform even if SDL refuses it; the result says only whether the system
    // clipboard took it.
    Platform::Get().copyToClipboard = [](const std::string& text) {
        Platform::Get().clipboardText = text;
        return SDL_SetClipboardText(text.c_str()) == 0;
    };
    spdlog::info("Window: {} x {} pixels, {} {}", drawable_.x, drawable_.y,
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return {};
}

void Window::InitInterface(const WindowOptions&) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    int points = 0, pixels = 0;
    SDL_GetWindowSize(window_, &points, nullptr);
    SDL_GL_GetDrawableSize(window_, &pixels, nullptr);
    // Pixels per window point, so the fonts are loaded for the real pixel density: 1600 pixels
    // over 800 points gives 2.
    const float scale = points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
    ui::Fonts::Load(io, scale);
    // ImGui only draws here: the interface routes input itself (SdlEvents). Its SDL platform
    // layer is set up (and shut down) for its events, but its per-frame update, which asks the
    // display for the pointer, the cursor and the keyboard focus (requests and flushes to the
    // X server), is left out: NewInterfaceFrame gives ImGui the size and the time step.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    interfaceClock_ = 0;
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
}

// Can be called repeatedly and from a half-finished Open, since each part is checked or empty when
// it was never made. The order matters: ImGui's backends go before its context, GL objects before
// the GL context, and that before the window.
void Window::Close() {
    if (!window_) return;
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        imgui_ = false;
    }
    // Cuts off sprite lookups before the texture cache they read is destroyed.
    self_.reset();
    // GL objects go while their context is still current.
    sprites_.reset();
    sceneTarget_.reset();
    renderer_.reset();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    events_.Reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    Platform::Get().onResolutionRequested = nullptr;
    // Replaces the SDL version, which must not run once video is shut down. Copying still works,
    // but only within the program.
    Platform::Get().copyToClipboard = [](const std::string& text) {
        Platform::Get().clipboardText = text;
        return true;
    };
    SDL_QuitSubSystem(sdlSubsystems_);
    sdlSubsystems_ = 0;
    QuitSdlIfUnused();
}

void Window::SetVsync(bool on) {
    if (!window_) return;
    // Only a failed request to turn vsync on is worth a warning; a failure to turn it off passes
    // silently.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        spdlog::warn("Window: vsync is not available here ({}); frames are not paced", SDL_GetError());
}

void Window::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::warn("Window: could not {} full screen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
        return;
    }
    // Changed only after SDL agrees, so a refused switch leaves the flag matching the real window
    // and can be tried again.
    fullscreen_ = fullscreen;
    UpdateSize();
}

void Window::SetRenderScale(float fraction) {
    // Clamping would let a NaN through, and it would then spoil the size computed in BeginFrame.
    if (!std::isfinite(fraction)) {
        spdlog::warn("Window: render scale is not a number; kept {}", scale_.x);
        return;
    }
    const float f = std::clamp(fraction, 0.25f, 1.0f);
    // Only stored here; the next BeginFrame turns it into a size, so a frame already begun keeps
    // its own.
    scale_ = glm::vec2(f);
}

void Window::RequestRenderSize(int width, int height) {
    if (width < 1 || height < 1) {
        spdlog::warn("Window: a scene of {} x {} pixels was asked for; kept {} x {}", width, height, scene_.x, scene_.y);
        return;
    }
    // The request is kept as a fraction per axis, so it follows later window resizes. In a 1920 x
    // 1080 window, 960 x 1080 gives (0.5, 1). Anything larger than the window is held at 1.
    const glm::vec2 window = glm::max(glm::vec2(drawable_), glm::vec2(1.0f));
    scale_ = glm::clamp(glm::vec2(static_cast<float>(width), static_cast<float>(height)) / window, 0.25f, 1.0f);
}

void Window::UpdateSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
    SDL_GetWindowSize(window_, &windowPoints_.x, &windowPoints_.y);
    // At least one pixel each way, so later divisions and render targets never meet a zero.
    // windowPoints_ is not raised, which is why its users test it first.
    drawable_ = glm::max(drawable_, glm::ivec2(1));
    Platform& platform = Platform::Get();
    platform.screenWidth = drawable_.x;
    platform.screenHeight = drawable_.y;
    events_.SetSize(drawable_, windowPoints_);
}

void Window::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device index can change as pads come and go, so an open pad is recognised by its instance
    // id. A second report of the same pad is ignored.
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        spdlog::info("Window: game controller '{}' connected", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
    }
}

// Takes an instance id, unlike OpenController. An id not in the list changes nothing, which covers
// pads that could not be opened.
void Window::CloseController(std::int32_t instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            return;
        }
}

void Window::PollEvents(Engine& engine) {
    if (!window_) return;
    Input& input = Input::Of(engine);
    ui::Interface* ui = imgui_ ? &ui::Interface::Of(engine) : nullptr;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui's platform layer sees the event first, but the engine's own translation runs
        // regardless of what it makes of it.
        if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (events_.Translate(e, engine, input, ui)) {
            case SdlRequest::ToggleFullscreen: ToggleFullscreen(); break;
            case SdlRequest::OpenController: OpenController(e.cdevice.which); break;
            case SdlRequest::CloseController:
                CloseController(e.cdevice.which);
                // Input has a single gamepad state that all pads feed, so it is released only when
                // the last one is gone; earlier, that would drop what another pad is holding.
                if (controllers_.empty()) SdlEvents::ReleaseGamepad(input);
                break;
            case SdlRequest::None: break;
        }
    }
    // Picks up a resize from the events just handled, so code running before BeginFrame sees the
    // new size.
    UpdateSize();
}

void Window::BeginFrame() {
    if (!window_) return;
    ++frame_;
    stretchPending_ = false;  // a scene drawn and never shown
    UpdateSize();
    // The lower bound is a quarter rounded up: at 1921 pixels and scale 0.25, rounding gives 480
    // and the clamp raises it to 481. The upper bound is the window itself.
    scene_ = glm::clamp(glm::ivec2(glm::round(glm::vec2(drawable_) * scale_)), (drawable_ + 3) / 4, drawable_);
    // Resize runs only when the sizes differ. If it fails, the scene falls back to full size and
    // is drawn straight into the window.
    sceneOffscreen_ = scene_ != drawable_ && sceneTarget_->Resize(scene_.x, scene_.y);
    if (!sceneOffscreen_) scene_ = drawable_;
}

void Window::DrawScene(Engine& engine) {
    if (!window_) return;
    if (sceneOffscreen_) sceneTarget_->Bind();
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->Render(engine, scene_.x, scene_.y);
    // Cleared every time, so a full-size frame does not report the stretch time of an earlier one.
    interfaceTimes_.stretchMs = 0.0;
    if (sceneOffscreen_) {
        // The stretch reads the whole scene, so a driver that rasterises on threads of its
        // own must finish it first. Started now, it rasterises while the interface is being
        // painted; the stretch waits for it as late as it can (StretchScene).
        glFlush();
        stretchPending_ = true;
    }
    // Leaves the window's framebuffer bound at full size for whatever draws next, even when the
    // scene went offscreen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
}

// DrawInterface, Capture and Present all call this. The flag lets only the first call after
// DrawScene do the copy, so later ones cannot overwrite the interface.
void Window::StretchScene() {
    if (!stretchPending_) return;
    stretchPending_ = false;
    const auto start = std::chrono::steady_clock::now();
    sceneTarget_->BlitTo(0, drawable_.x, drawable_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
    interfaceTimes_.stretchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Window::DrawInterface(Engine& engine) {
    if (!window_) return;
    if (!imgui_) {
        StretchScene();
        return;
    }
    ui::Interface& ui = ui::Interface::Of(engine);
    // Installed once per interface and window: the lookup reads spriteSource at each call.
    if (spriteSource) {
        // target gives null when the function is empty or holds another kind of lookup. Comparing
        // the handles also catches a window closed and reopened, which has a new self_.
        const SpriteLookup* installed = ui.spriteTextures.target<SpriteLookup>();
        if (!installed || installed->window.lock() != self_) ui.spriteTextures = SpriteLookup{self_};
    }
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    ImGui_ImplOpenGL3_NewFrame();
    NewInterfaceFrame();
    ImGui::NewFrame();
    ui.Draw(drawable_.x, drawable_.y);
    if (const FrameCounter* counter = engine.GetSystem<FrameCounter>(); counter && counter->shown)
        DrawFrameCounter(counter->Text());
    // Only builds the draw lists; no GL drawing happens until RenderDrawData, so the stretch can
    // still slip in between.
    ImGui::Render();
    const Steady::time_point painted = Steady::now();
    StretchScene();
    const Steady::time_point stretched = Steady::now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
    // Must come after the stretch, which covers the whole window and would hide the interface.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    interfaceTimes_.paintMs = std::chrono::duration<double, std::milli>(painted - start).count();
    // Measured from after the stretch, so paintMs, stretchMs and submitMs do not overlap and
    // FrameCounter can add them up.
    interfaceTimes_.submitMs = std::chrono::duration<double, std::milli>(Steady::now() - stretched).count();
}

void Window::NewInterfaceFrame() {
    ImGuiIO& io = ImGui::GetIO();
    // Sizes as the window reports them: ImGui's display in window coordinates, scaled to
    // pixels; nothing is drawn while the window is minimised.
    const bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    io.DisplaySize = minimised ? ImVec2(0.0f, 0.0f)
                               : ImVec2(static_cast<float>(windowPoints_.x), static_cast<float>(windowPoints_.y));
    // With a size of zero the previous scale stays in place instead of dividing by zero.
    if (windowPoints_.x > 0 && windowPoints_.y > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(drawable_.x) / static_cast<float>(windowPoints_.x),
                                            static_cast<float>(drawable_.y) / static_cast<float>(windowPoints_.y));
    // ImGui needs a positive step; the first frame takes a sixtieth of a second.
    const Uint64 now = SDL_GetPerformanceCounter();
    const double step = interfaceClock_ > 0 ? static_cast<double>(now - interfaceClock_) /
                                                  static_cast<double>(SDL_GetPerformanceFrequency())
                                            : 1.0 / 60.0;
    // Two frames within one tick of the counter would give a step of zero; the floor keeps it
    // positive.
    io.DeltaTime = static_cast<float>(std::max(step, 1e-6));
    interfaceClock_ = now;
}

void Window::DrawFrameCounter(const std::string& text) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImVec2 corner(8.0f, 8.0f);
    // The box is 12 wider and 8 taller than the text, which starts 6 in and 4 down and so has
    // equal margins on opposite sides.
    list->AddRectFilled(corner, ImVec2(corner.x + size.x + 12.0f, corner.y + size.y + 8.0f), IM_COL32(0, 0, 0, 160), 4.0f);
    list->AddText(ImVec2(corner.x + 6.0f, corner.y + 4.0f), IM_COL32(255, 255, 255, 255), text.c_str());
}

void Window::Present() {
    if (!window_) return;
    StretchScene();  // a frame presented without its interface
    SDL_GL_SwapWindow(window_);
    // Every 300th frame the cache is trimmed against the same frame counter that sprite lookups
    // pass to it.
    if (frame_ % 300 == 0 && sprites_) sprites_->Trim(frame_);
}

// Reads the back buffer, so it must run before Present: a swap leaves that buffer's contents
// undefined. Called after DrawInterface it includes the interface; called before, only the scene.
Texture Window::Capture() {
    if (!window_) return {};
    StretchScene();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return Screenshot::Capture(drawable_.x, drawable_.y);
}

// `error` may be null when no window is open; otherwise it is passed on to SavePng along with the
// captured picture.
bool Window::SaveScreenshot(const std::string& path, std::string* error) {
    if (!window_) {
        if (error) *error = "no window is open; no screenshot written to " + path;
        return false;
    }
    return Screenshot::SavePng(Capture(), path, error);
}

}  // namespace engine
