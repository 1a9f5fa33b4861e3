#pragma once
// Plays a Script against a running game, frame-exact: the app calls BeforeFrame() before
// every engine frame (each frame 1/60 s of unscaled time on a manual clock), and the runner
// carries out the commands due before it, through the same input paths a player uses
// (touches on the joystick pad and on buttons, keys, interface clicks).

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "app/Script.h"

namespace engine {
class Engine;
}

namespace velmora {

class ScriptRunner {
public:
    // Saves the current picture as a PNG; empty when there is no window.
    using Screenshot = std::function<bool(const std::string& path, std::string* why)>;

    ScriptRunner(engine::Engine& engine, Script script, std::FILE* out, Screenshot screenshot = {});

    // Runs the commands due before the next frame. False once the script is over (its last
    // line, `quit`, or a command that failed): the app then asks the game to quit, and the
    // frame that follows is the last, as when a window closes.
    bool BeforeFrame();

    int exitCode() const { return exitCode_; }  // 0, or 1 after a failed command (or unprintable state line)
    long long framesRun() const { return frames_; }

private:
    // Carries out one command; false stops the script (the message is printed).
    bool Execute(const ScriptCommand& cmd);
    bool Fail(const ScriptCommand& cmd, const std::string& why);
    // Places the horse at rest on the ground at the command's x, z; refused outside the playable square.
    bool Teleport(const ScriptCommand& cmd);
    int FingerFor(const std::string& widget);

    engine::Engine& engine_;
    Script script_;
    std::FILE* out_;
    Screenshot screenshot_;
    std::size_t next_ = 0;      // index of the next command
    long long waitFrames_ = 0;  // frames still to run before the next command
    long long frames_ = 0;
    bool over_ = false;
    int exitCode_ = 0;
    bool joystickHeld_ = false;
    glm::vec2 joystickAt_{0.0f};  // where the scripted finger is, in screen pixels
    std::map<std::string, int> fingers_;  // held buttons by name → touch id
};

}  // namespace velmora
