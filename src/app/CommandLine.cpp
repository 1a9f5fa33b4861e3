/*
 * Turns argv into Options with CLI11 and tells the caller whether to go on or which exit code to
 * stop with. The validators run inside parse: an empty string accepts a value, while any other
 * text becomes the message of a ParseError, which is caught and printed as one line on stderr.
 * Checks that involve two options come after parsing, when options is already filled, so a caller
 * must not use the struct after a result other than -1.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include <CLI/CLI.hpp>

#include "app/Quoted.h"
#include "app/Version.h"
#include "engine/platform/Platform.h"

namespace velmora {

namespace {

// The value of --seconds: a finite number of seconds from 0 to kLongestRun.
CLI::Validator SecondsCheck() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            // The view lets the sign be dropped without copying, while the message still quotes
            // the text as it was typed.
            std::string_view digits = text;
            if (digits.starts_with('+')) digits.remove_prefix(1);  // from_chars takes no '+'
            double value = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The number must use up the whole text: "1e3" passes as 1000, but "5s" stops at the s
            // and is refused.
            const bool number = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
            // NaN fails both comparisons, infinity the second.
            if (number && value >= 0 && value <= static_cast<double>(kLongestRun)) return "";
            return Quoted(text) + " is not a number of seconds from 0 to " + std::to_string(kLongestRun);
        },
        "SECONDS");
}

// The value of --seed: a whole number that fits the random source's 64 bits, written in plain
// digits (CLI11 on its own reads "-1" as the largest seed and clamps numbers past the top).
CLI::Validator SeedCheck() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            std::uint64_t value = 0;
            // A number past the top, such as 18446744073709551616, sets ec instead of wrapping
            // round, and "12x" leaves end short of the text's end. Both are refused.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars takes no sign for an unsigned number.
            if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return "";
            return Quoted(text) + " is not a whole number from 0 to " +
                   std::to_string(std::numeric_limits<std::uint64_t>::max());
        },
        "N");
}

// File and folder options: an empty one would quietly fall back to the default.
CLI::Validator NotEmpty(const char* what) {
    // The lambda keeps only the pointer, so what must outlive the validator; the callers here pass
    // string literals.
    return CLI::Validator(
        [what](const std::string& text) -> std::string { return text.empty() ? std::string("needs ") + what : ""; },
        "");
}

}  // namespace

int ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"Velmora: an open-world action game in which you are a flying horse."};
    app.set_version_flag("--version", std::string("velmora ") + kVelmoraVersion);
    app.add_flag("--headless", options.headless, "Run without a window or sound device");
    app.add_option("--seconds", options.seconds,
                   "Run this many seconds of simulated time (also while paused), print a summary and exit")
        ->check(SecondsCheck());
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress (default: $XDG_DATA_HOME/velmora)")
        ->check(NotEmpty("a folder"));
    // Parsed into a local because an unset options.seed has its own meaning. It is copied only if
    // the option was given, which keeps "--seed 0" apart from no seed at all.
    std::uint64_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random source, for a repeatable run")->check(SeedCheck());
    // The match is exact, so "Android" is refused.
    app.add_option("--platform", options.platform, "Behave as on this platform")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    // Both ends of the range are allowed, here and for the height.
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(320, 16384));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 16384));
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--screenshot", options.screenshot,
                   "Save a PNG of the frame after --seconds of game time (default 3), then exit")
        ->check(NotEmpty("a file path"));
    app.add_option("--script", options.script,
                   "Play the commands of this file frame by frame, then exit (see docs/scripting.md)")
        ->check(NotEmpty("a file path"));
    app.add_option("--layout", options.layout,
                   "Play the story laid out in this file instead of the built-in one (the format of "
                   "src/world/story/story.json); a file with a bad entry is refused before anything starts")
        ->check(NotEmpty("a file path"));
    app.add_flag("--gallery", options.gallery,
                 "Show every model on a turntable playing its clips; with --screenshot DIR, write one PNG per model "
                 "into DIR and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version by throwing too, with exit code 0. app.exit prints
        // their text and returns that 0.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        // One line, whatever the option's value held.
        std::string message = e.what();
        // Done before Printable and its length limit, so a line break inside a value becomes a
        // plain space in the message.
        for (char& c : message)
            if (c == '\n') c = ' ';
        std::fprintf(stderr, "velmora: %s (velmora --help lists the options)\n",
                     Printable(message, kLongestPath).c_str());
        return kUsageError;
    }
    if (seedOption->count() > 0) options.seed = seed;
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "velmora: --screenshot needs a window; leave out --headless\n");
        return kUsageError;
    }
    // SecondsCheck refuses negative values, so seconds >= 0 can only mean that --seconds was
    // given, even as 0.
    if (!options.script.empty() && (options.seconds >= 0 || !options.screenshot.empty())) {
        std::fprintf(stderr, "velmora: --script sets its own length and screenshots; leave out --seconds and --screenshot\n");
        return kUsageError;
    }
    // -1 cannot be confused with the results that stop the program, which are 0 and kUsageError.
    return -1;
}

}  // namespace velmora
