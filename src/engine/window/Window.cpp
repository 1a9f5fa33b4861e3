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
#include "engine/ui/Fonts.h"
#include "engine/ui/Interface.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        default: return Key::None;
    }
}

bool MapButton(Uint8 b, GamepadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: *out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: *out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: *out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: *out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_START: *out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: *out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: *out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: *out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: *out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: *out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: *out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

bool MapAxis(Uint8 a, GamepadAxis* out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: *out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: *out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: *out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: *out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: *out = GamepadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: *out = GamepadAxis::RightTrigger; return true;
        default: return false;
    }
}

// SDL's stick y grows downwards, ours upwards.
float AxisValue(GamepadAxis axis, Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const bool flip = axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
    return flip ? -v : v;
}

// SDL keeps a D-Bus connection until SDL_Quit; end it once nothing of SDL is in use.
void QuitSdlIfUnused() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Keeps the loaded Mesa driver in memory until the program ends. Mesa holds a few buffers
// from static data for the whole process; unloaded with the last context, they would look
// leaked to LeakSanitizer, with no module left to name.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.size() > 7 && name.substr(name.size() - 7) == "_dri.so")
                ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

std::string NoDisplayHint() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace

// The interface's sprite lookup; goes quiet once the window closes.
struct Window::SpriteLookup {
    std::weak_ptr<Window*> window;

    std::uintptr_t operator()(std::string_view name) const {
        const std::shared_ptr<Window*> self = window.lock();
        if (!self || !(*self)->spriteSource || !(*self)->sprites_) return 0;
        return (*self)->sprites_->Get((*self)->spriteSource(name), (*self)->frame_);
    }
};

Window::Window() = default;

Window::~Window() { Close(); }

std::string Window::Open(const WindowOptions& options) {
    if (window_) return "the window is already open";
    if (options.width < 1 || options.height < 1)
        return "a window of " + std::to_string(options.width) + " x " + std::to_string(options.height) +
               " pixels cannot be opened";
    const std::string noDisplay = NoDisplayHint();
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosenDriver && *chosenDriver;
    if (!driverChosen) {
        // Without a display SDL would fall back to its invisible offscreen driver.
        if (!noDisplay.empty()) return "cannot open a window: " + noDisplay;
        // Only the display that is there, so a missing one is not tried (and complained about).
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
        if (hasX11 != hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 ? "x11" : "wayland");
    }
    if (SDL_InitSubSystem(kSubsystems) == 0) {
        sdlSubsystems_ = kSubsystems;
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        spdlog::warn("Window: game controllers are not available: {}", SDL_GetError());
        sdlSubsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    } else {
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
    if (epoxy_gl_version() < 33) {
        const int version = epoxy_gl_version();
        Close();
        return "OpenGL 3.3 is needed; the driver offers " + std::to_string(version / 10) + "." +
               std::to_string(version % 10);
    }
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
    self_ = std::make_shared<Window*>(this);

    UpdateSize();
    Platform::Get().onResolutionRequested = [this](const Resolution& r) { RequestRenderSize(r.width, r.height); };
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
    const float scale = points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
    ui::Fonts::Load(io, scale);
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
}

void Window::Close() {
    if (!window_) return;
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        imgui_ = false;
    }
    self_.reset();
    // GL objects go while their context is still current.
    sprites_.reset();
    sceneTarget_.reset();
    renderer_.reset();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    fingers_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    Platform::Get().onResolutionRequested = nullptr;
    SDL_QuitSubSystem(sdlSubsystems_);
    sdlSubsystems_ = 0;
    QuitSdlIfUnused();
}

void Window::SetVsync(bool on) {
    if (!window_) return;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        spdlog::warn("Window: vsync is not available here ({}); frames are not paced", SDL_GetError());
}

void Window::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::warn("Window: could not {} full screen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    UpdateSize();
}

void Window::SetRenderScale(float fraction) {
    if (!std::isfinite(fraction)) {
        spdlog::warn("Window: render scale is not a number; kept {}", scale_.x);
        return;
    }
    const float f = std::clamp(fraction, 0.25f, 1.0f);
    scale_ = glm::vec2(f);
}

void Window::RequestRenderSize(int width, int height) {
    if (width < 1 || height < 1) {
        spdlog::warn("Window: a scene of {} x {} pixels was asked for; kept {} x {}", width, height, scene_.x, scene_.y);
        return;
    }
    const glm::vec2 window = glm::max(glm::vec2(drawable_), glm::vec2(1.0f));
    scale_ = glm::clamp(glm::vec2(static_cast<float>(width), static_cast<float>(height)) / window, 0.25f, 1.0f);
}

void Window::UpdateSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
    SDL_GetWindowSize(window_, &windowPoints_.x, &windowPoints_.y);
    drawable_ = glm::max(drawable_, glm::ivec2(1));
    Platform& platform = Platform::Get();
    platform.screenWidth = drawable_.x;
    platform.screenHeight = drawable_.y;
}

glm::vec2 Window::ToScreen(float x, float y) const {
    const glm::vec2 perPoint = windowPoints_.x > 0 && windowPoints_.y > 0
                                   ? glm::vec2(drawable_) / glm::vec2(windowPoints_)
                                   : glm::vec2(1.0f);
    return {x * perPoint.x, static_cast<float>(drawable_.y) - y * perPoint.y};
}

int Window::FingerSlot(std::int64_t sdlFinger, bool begin) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return static_cast<int>(i);
    if (!begin) return -1;
    // The lowest free slot, as a phone numbers its touches.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size() - 1);
}

void Window::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        spdlog::info("Window: game controller '{}' connected", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
    }
}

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
        if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: engine.RequestQuit(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Keys held while focus leaves never report their release.
                        input.ReleaseAll();
                        engine.SetApplicationFocus(false);
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if (const Key k = MapKey(e.key.keysym.sym); k != Key::None) input.InjectKey(k, down);
                break;
            }
            case SDL_TEXTINPUT:
                if (ui) ui->InjectText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
                {
                    const glm::vec2 now = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    const glm::vec2 before = ToScreen(static_cast<float>(e.motion.x - e.motion.xrel),
                                                      static_cast<float>(e.motion.y - e.motion.yrel));
                    input.InjectMouseMotion(now.x - before.x, now.y - before.y);
                    input.InjectMousePosition(now);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                MouseButton b;
                if (e.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
                else if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
                else if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
                else break;
                input.InjectMousePosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                input.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool begin = e.type == SDL_FINGERDOWN;
                const int slot = FingerSlot(static_cast<std::int64_t>(e.tfinger.fingerId), begin);
                if (slot < 0) break;
                // Finger positions come normalised to the window, y down.
                const glm::vec2 p(e.tfinger.x * static_cast<float>(drawable_.x),
                                  (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y));
                const TouchPhase phase = begin ? TouchPhase::Began
                                               : (e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved);
                input.InjectTouch(slot, phase, p);
                if (phase == TouchPhase::Ended) fingers_[static_cast<std::size_t>(slot)] = -1;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                CloseController(e.cdevice.which);
                if (controllers_.empty()) {
                    // A pulled-out pad lets go of everything it held.
                    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                        input.InjectGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
                    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                        input.InjectGamepadButton(static_cast<GamepadButton>(b), false);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                GamepadAxis axis;
                if (MapAxis(e.caxis.axis, &axis)) input.InjectGamepadAxis(axis, AxisValue(axis, e.caxis.value));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton button;
                if (MapButton(e.cbutton.button, &button))
                    input.InjectGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default:
                break;
        }
    }
    UpdateSize();
}

void Window::BeginFrame() {
    if (!window_) return;
    ++frame_;
    UpdateSize();
    scene_ = glm::clamp(glm::ivec2(glm::round(glm::vec2(drawable_) * scale_)), (drawable_ + 3) / 4, drawable_);
    sceneOffscreen_ = scene_ != drawable_ && sceneTarget_->Resize(scene_.x, scene_.y);
    if (!sceneOffscreen_) scene_ = drawable_;
}

void Window::DrawScene(Engine& engine) {
    if (!window_) return;
    if (sceneOffscreen_) sceneTarget_->Bind();
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->Render(engine, scene_.x, scene_.y);
    if (sceneOffscreen_) sceneTarget_->BlitTo(0, drawable_.x, drawable_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
}

void Window::DrawInterface(Engine& engine) {
    if (!window_ || !imgui_) return;
    ui::Interface& ui = ui::Interface::Of(engine);
    // Installed once per interface and window: the lookup reads spriteSource at each call.
    if (spriteSource) {
        const SpriteLookup* installed = ui.spriteTextures.target<SpriteLookup>();
        if (!installed || installed->window.lock() != self_) ui.spriteTextures = SpriteLookup{self_};
    }
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ui.Draw(drawable_.x, drawable_.y);
    ImGui::Render();
    const Steady::time_point painted = Steady::now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    interfaceTimes_.paintMs = std::chrono::duration<double, std::milli>(painted - start).count();
    interfaceTimes_.submitMs = std::chrono::duration<double, std::milli>(Steady::now() - painted).count();
}

void Window::Present() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    if (frame_ % 300 == 0 && sprites_) sprites_->Trim(frame_);
}

Texture Window::Capture() const {
    if (!window_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return Screenshot::Capture(drawable_.x, drawable_.y);
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) const {
    if (!window_) {
        if (error) *error = "no window is open; no screenshot written to " + path;
        return false;
    }
    return Screenshot::SavePng(Capture(), path, error);
}

}  // namespace engine
