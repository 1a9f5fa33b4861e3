/*
 * Carries a parsed script out between engine frames, turning its commands into injected touches
 * and keys, interface clicks, state lines and pictures. BeforeFrame runs commands one after
 * another until a wait gives it frames to let pass, and Execute does the work of each. False from
 * Execute ends the script for good, whether through `quit` or through Fail; only the exit code
 * tells the two apart. Between commands the runner remembers which fingers are down, so that a
 * later command can move or lift the same touch.
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "app/Quoted.h"
#include "app/StateReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "player/OrvPlayer.h"
#include "world/scene/WorldLayout.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {
// Button ids start at 100, so this one can't match any of them.
constexpr int kJoystickFinger = 90;     // touch id of the scripted joystick drag
constexpr int kFirstButtonFinger = 100;  // touch ids of held buttons count up from here
}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, Script script, std::FILE* out, Screenshot screenshot)
    : engine_(engine), script_(std::move(script)), out_(out), screenshot_(std::move(screenshot)) {}

// Commands run with no frame between them until a wait is set. `wait 0.05` sets 3, so this call
// and the next two each take one off and return true, and the call after that goes on with the
// next command. `wait 0` lets no frame pass. A wait on the last line is still served in full
// before the script ends.
bool ScriptRunner::BeforeFrame() {
    while (!over_) {
        if (waitFrames_ > 0) {
            --waitFrames_;
            ++frames_;
            return true;
        }
        if (next_ >= script_.commands().size()) {
            over_ = true;
            break;
        }
        const ScriptCommand& cmd = script_.commands()[next_++];
        if (!Execute(cmd)) over_ = true;
    }
    return false;
}

// Returns false in every case, so that a caller can end the script with `return Fail(...)`.
bool ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& why) {
    std::fprintf(stderr, "velmora: script line %d: %s\n", cmd.line, why.c_str());
    exitCode_ = 1;
    return false;
}

int ScriptRunner::FingerFor(const std::string& widget) {
    auto it = fingers_.find(widget);
    if (it != fingers_.end()) return it->second;
    const int id = kFirstButtonFinger + static_cast<int>(fingers_.size());
    fingers_.emplace(widget, id);
    return id;
}

bool ScriptRunner::Execute(const ScriptCommand& cmd) {
    using Kind = ScriptCommand::Kind;
    engine::Input& input = engine::Input::Of(engine_);
    switch (cmd.kind) {
        case Kind::Wait:
            waitFrames_ = cmd.frames;
            return true;

        case Kind::JoystickRelease:
            // The finger comes up where it is, even if the pad has been hidden under it since.
            if (joystickHeld_) input.InjectTouch(kJoystickFinger, engine::TouchPhase::Ended, joystickAt_);
            joystickHeld_ = false;
            return true;

        case Kind::Joystick: {
            auto* stick = engine_.FindObjectOfType<packages::VirtualJoystick>();
            if (!stick)
                return Fail(cmd, "there is no joystick on screen (the run shows it once it has started; the menu hides it)");
            const glm::vec2 centre = stick->padCentre();
            glm::vec2 axis(cmd.x, cmd.y);
            // With a centre of (200, 200) and a radius of 80, `joystick 0.5 1` puts the finger at
            // (240, 280). `joystick 0 0` brings it back to the centre but leaves it down.
            const glm::vec2 target = centre + axis * stick->padRadius();
            // Kept so that a later release can end the touch without finding the pad again.
            joystickAt_ = target;
            if (joystickHeld_) {
                input.InjectTouch(kJoystickFinger, engine::TouchPhase::Moved, target);
            } else {
                // A drag starts inside the pad; the pad reads a deflection beyond its rim as
                // full deflection in that direction, as it would from the finger's spot.
                const float length = glm::length(axis);
                // `joystick 1 1` has a length of about 1.41: measured in pad radii from the
                // centre, the touch begins on the rim at (0.71, 0.71) and then moves on to (1, 1).
                if (length > 1.0f) axis /= length;
                input.InjectTouch(kJoystickFinger, engine::TouchPhase::Began, centre + axis * stick->padRadius());
                if (length > 1.0f) input.InjectTouch(kJoystickFinger, engine::TouchPhase::Moved, target);
                joystickHeld_ = true;
            }
            return true;
        }

        case Kind::Press:
        case Kind::Release: {
            auto& ui = engine::ui::Interface::Of(engine_);
            // Looked up for a release as well as for a press, so either one stops the script when
            // the widget is missing.
            engine::GameObject* widget = ui.FindWidget(cmd.name);
            const auto* rect = widget ? widget->GetComponent<engine::ui::RectTransform>() : nullptr;
            if (!rect) return Fail(cmd, "there is no button named " + Quoted(cmd.name));
            const glm::vec2 centre = rect->ScreenRect(ui.screenSize()).center();
            const bool held = fingers_.contains(cmd.name);
            if (cmd.kind == Kind::Press) {
                // A second press of a held button does nothing, and neither does a release of one
                // that is not held, so each Began is paired with at most one Ended.
                if (held) return true;
                if (!widget->activeInHierarchy())
                    std::fprintf(stderr, "velmora: script line %d: %s is hidden; the press lands behind it\n",
                                 cmd.line, Quoted(cmd.name).c_str());
                input.InjectTouch(FingerFor(cmd.name), engine::TouchPhase::Began, centre);
            } else if (held) {
                // The id has to be read before the entry goes: after the erase, fingers_[...]
                // would insert a new entry with id 0.
                input.InjectTouch(fingers_[cmd.name], engine::TouchPhase::Ended, centre);
                fingers_.erase(cmd.name);
            }
            return true;
        }

        case Kind::Key: {
            const engine::Key key = engine::KeyFromName(cmd.name);
            // A tap (0) passes both tests, so the key goes down and up with no frame between; 1
            // passes only the first and -1 only the second.
            if (cmd.keyHold >= 0) input.InjectKey(key, true);
            if (cmd.keyHold <= 0) input.InjectKey(key, false);
            return true;
        }

        case Kind::Click: {
            auto& ui = engine::ui::Interface::Of(engine_);
            if (!ui.FindWidget(cmd.name)) return Fail(cmd, "there is no widget named " + Quoted(cmd.name));
            // A click without effect is only reported and the script goes on, whereas a widget
            // that does not exist ends it.
            if (!ui.Click(cmd.name))
                std::fprintf(stderr, "velmora: script line %d: clicking %s did nothing (hidden, covered or not interactable)\n",
                             cmd.line, Quoted(cmd.name).c_str());
            return true;
        }

        case Kind::State: {
            // The flush below hands the line to its reader at once, and brings out a write error
            // that fprintf alone could leave waiting in the buffer.
            const std::string line = StateReport(engine_);
            // A reader that has gone (the pipe closed) ends the run: its output has nowhere to go.
            if (std::fprintf(out_, "%s\n", line.c_str()) < 0 || std::fflush(out_) != 0)
                return Fail(cmd, std::string("cannot print the state line: ") + std::strerror(errno));
            return true;
        }

        case Kind::Screenshot: {
            // This is a warning and not a failure, so the same script can run headless and keep
            // its exit code.
            if (!screenshot_) {
                std::fprintf(stderr, "velmora: script line %d: no window, so no screenshot (run it without --headless)\n",
                             cmd.line);
                return true;
            }
            std::string why;
            if (!screenshot_(cmd.name, &why))
                return Fail(cmd, "could not save " + Printable(cmd.name, kLongestPath) + ": " + Printable(why, kLongestPath));
            return true;
        }

        case Kind::Teleport:
            return Teleport(cmd);

        case Kind::Quit:
            return false;
    }
    return true;
}

bool ScriptRunner::Teleport(const ScriptCommand& cmd) {
    GameController* game = GameController::SharedController();
    OrvPlayer* horse = game ? game->player.Get() : nullptr;
    if (!horse) return Fail(cmd, "\"teleport\" places the horse, so it works only in the gameplay scene");
    const WorldLayout& world = *GameplayScene::Layout();
    const PlayableBounds& square = world.bounds();
    // The command's y holds the world z. The refusal comes before anything is moved, so a failed
    // teleport leaves the horse where it was.
    if (!square.Contains(cmd.x, cmd.y))
        return Fail(cmd, fmt::format("\"teleport {:g} {:g}\" is outside the playable square (x from {:g} to {:g}, z from {:g} to {:g})",
                                     cmd.x, cmd.y, square.xDownLimit, square.xUpLimit, square.zDownLimit, square.zUpLimit));
    // On the ground there, or on the water over it; it arrives at rest.
    horse->transform().SetPosition({cmd.x, world.SurfaceHeight(cmd.x, cmd.y), cmd.y});
    // Without this the horse would arrive with the speed and spin it had before the jump.
    if (auto* body = horse->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    return true;
}

}  // namespace velmora
