#pragma once
// SDL's events turned into the engine's: keys, mouse, touches and game-controller input go to
// engine::Input, typed text to the interface, window close to Engine::RequestQuit and focus
// changes to Engine::SetApplicationFocus (losing focus releases everything held). Positions
// arrive in SDL window points with y down and leave in the screen's pixels with y up. What only
// the window can do (full screen, opening and closing controllers) comes back as a request.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

class Engine;
class Input;

namespace ui {
class Interface;
}

// What an event asks of the window, beyond what Translate did itself.
enum class SdlRequest {
    None,
    ToggleFullscreen,  // F11 went down
    OpenController,    // a game controller was plugged in (SDL device index in cdevice.which)
    CloseController,   // one was pulled out (SDL instance id in cdevice.which)
};

class SdlEvents {
public:
    // The window's size now: `drawable` in pixels, `windowPoints` in SDL's window coordinates
    // (they differ on HiDPI screens).
    void SetSize(glm::ivec2 drawable, glm::ivec2 windowPoints);
    // Feeds one event in. `ui` may be null (no interface: typed text goes nowhere).
    SdlRequest Translate(const SDL_Event& event, Engine& engine, Input& input, ui::Interface* ui);
    // A pulled-out pad lets go of everything it held: every axis to 0, every button up.
    static void ReleaseGamepad(Input& input);
    // Forgets the fingers down (the window closed).
    void Reset() { fingers_.clear(); }

private:
    glm::vec2 ToScreen(float x, float y) const;  // SDL window point → Input's screen pixels
    int FingerSlot(std::int64_t sdlFinger, bool begin);

    std::vector<std::int64_t> fingers_;  // SDL finger id per Input finger id; -1 for a free slot
    glm::ivec2 drawable_{0};      // pixels
    glm::ivec2 windowPoints_{0};  // SDL window coordinates
};

}  // namespace engine
