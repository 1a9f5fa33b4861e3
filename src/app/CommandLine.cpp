#include "app/CommandLine.h"

#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/Version.h"
#include "engine/platform/Platform.h"

namespace velmora {

int ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"Velmora: an open-world action game in which you are a flying horse."};
    app.set_version_flag("--version", std::string("velmora ") + kVelmoraVersion);
    app.add_flag("--headless", options.headless, "Run without a window or sound device");
    app.add_option("--seconds", options.seconds,
                   "Run this many seconds of simulated time (also while paused), print a summary and exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress (default: $XDG_DATA_HOME/velmora)");
    std::uint64_t seed = 0;
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source, for a repeatable run");
    app.add_option("--platform", options.platform, "Behave as on this platform")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(320, 16384));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 16384));
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--screenshot", options.screenshot,
                   "Save a PNG of the frame after --seconds of game time (default 3), then exit");
    app.add_option("--script", options.script,
                   "Play the commands of this file frame by frame, then exit (see docs/scripting.md)");
    app.add_flag("--gallery", options.gallery,
                 "Show every model on a turntable playing its clips; with --screenshot DIR, write one PNG per model "
                 "into DIR and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (seedOption->count() > 0) options.seed = seed;
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "velmora: --screenshot needs a window; leave out --headless\n");
        return 105;
    }
    if (!options.script.empty() && (options.seconds >= 0 || !options.screenshot.empty())) {
        std::fprintf(stderr, "velmora: --script sets its own length and screenshots; leave out --seconds and --screenshot\n");
        return 105;
    }
    return -1;
}

}  // namespace velmora
