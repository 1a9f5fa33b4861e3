#pragma once
// Plays a Script against a running game, frame-exact: the app calls BeforeFrame() before
// every engine frame (each frame 1/60 s of unscaled time on a manual clock), and the runner
// carries out the commands due before it, through the same input paths a player uses
// (touches on the joystick pad and on buttons, keys, interface clicks).
//
// While it runs, the platform's wall clock (what egg clocks read) is the wall clock when the
// runner was made plus the script's own time, in whole seconds, plus what `clock` commands
// added: so a scripted run reads the same times wherever and whenever it runs.

#include <cstdint>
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
    ~ScriptRunner();  // gives the platform its own wall clock back
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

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
    std::int64_t WallClock() const;  // seconds since 1970 UTC, as the script sees it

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
    bool joystickMovePending_ = false;  // the finger landed inside the rim and moves out next frame
    glm::vec2 joystickAt_{0.0f};  // where the scripted finger is, in screen pixels
    std::map<std::string, int> fingers_;  // held buttons by name → touch id
    std::function<std::int64_t()> ownWallClock_;  // the platform's, put back at the end
    std::int64_t wallStart_ = 0;    // seconds since 1970 UTC when the runner was made
    std::int64_t wallOffset_ = 0;   // seconds the `clock` commands moved it by
    double startedAt_ = 0.0;        // the engine's real time when the runner was made
};

}  // namespace velmora
