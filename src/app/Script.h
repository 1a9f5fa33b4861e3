#pragma once
// A play script: one command per line, read whole and checked before the game starts, so a
// bad line stops the run before it has touched anything. Blank lines and lines starting
// with '#' are skipped. The commands are listed in docs/scripting.md.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ScriptCommand {
    enum class Kind { Wait, Joystick, JoystickRelease, Press, Release, Key, Click, State, Screenshot, Teleport, Quit };

    Kind kind = Kind::Wait;
    int line = 0;          // 1-based line in the file, for messages
    long long frames = 0;  // Wait: frames of 1/60 s
    float x = 0.0f;        // Joystick: the stick's deflection, each -1..1; Teleport: world x and z
    float y = 0.0f;
    std::string name;      // Press, Release, Click: widget name; Key: key name; Screenshot: path
    int keyHold = 0;       // Key: 0 tap, 1 hold down, -1 let go
};

class Script {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;  // one scripted frame of unscaled time

    // Parses a whole script. On failure returns nothing and sets `error` to
    // "line N: what is wrong" (or why the file could not be read).
    static std::optional<Script> Parse(std::string_view text, std::string* error);
    static std::optional<Script> Load(const std::filesystem::path& path, std::string* error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace velmora
