#pragma once
// The command line of `velmora`.

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

constexpr int kUsageError = 2;  // exit status for an option, script or layout file or display that cannot be used
// Longest --seconds: about 31 years. Far past it the manual clock's 1/60 s steps are lost in a
// double's rounding and the frame count leaves its 64-bit range.
constexpr long long kLongestRun = 1'000'000'000;  // seconds

struct Options {
    bool headless = false;             // no window, no sound device
    double seconds = -1.0;             // simulated wall-clock seconds to run; < 0 runs until quit
    std::string dataDir;               // empty: VELMORA_DATA_DIR, then $XDG_DATA_HOME/velmora
    std::optional<std::uint64_t> seed; // unset: taken from the clock (and logged)
    std::string platform = "desktop";  // desktop, android or ios
    int width = 1280;                  // window size in pixels
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;            // PNG written after --seconds of game time, then exit
    bool gallery = false;              // show the model gallery instead of the game (--screenshot: a folder)
    std::string script;                // play script to run instead of a free game (docs/scripting.md)
    std::string layout;                // story layout file to play instead of the built-in one; empty: built-in
};

// Fills `options`. Returns -1 to go on, or the exit code when the program should stop now:
// 0 after --help or --version, kUsageError after a bad option (its one-line message printed).
int ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace velmora
