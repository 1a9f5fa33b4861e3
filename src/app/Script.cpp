/*
 * Turns the text of a play script into a checked list of commands, or into one message that names
 * the first bad line. Load reads the file within a size limit and hands its text to Parse, which
 * cuts it into lines, trims them and has ParseLine fill a ScriptCommand from each one that is
 * left. Parsing ends at the first error and returns no script, so a caller never gets half of one.
 * Whatever depends on the running game, such as whether a button exists, is left for the runner to
 * find out.
 */
#include "app/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/Quoted.h"
#include "engine/input/Input.h"

namespace velmora {

namespace {

constexpr double kLongestWait = 24.0 * 3600.0;  // seconds; longer waits are surely typos
constexpr std::size_t kLongestScript = 4u << 20;  // bytes

// The casts matter: std::isspace is undefined for a negative char, which a UTF-8 byte can be.
// Trimming also takes the '\r' off lines that end in CRLF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The first word and the rest of the line (trimmed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
    s = Trim(s);
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    return {s.substr(0, end), Trim(s.substr(end))};
}

std::vector<std::string_view> Words(std::string_view s) {
    // The views point into the text of `s`, so they are good only while that text lives.
    std::vector<std::string_view> out;
    for (auto [w, rest] = SplitWord(s); !w.empty(); std::tie(w, rest) = SplitWord(rest)) out.push_back(w);
    return out;
}

bool ParseNumber(std::string_view word, double* out) {
    // from_chars for double is in libstdc++ 11+; it accepts no leading '+', so allow one.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    // The whole word must be one finite number: "1.5x" stops before its end, "1e999" is out of
    // range, and "inf" and "nan" parse but fail std::isfinite.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(*out);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Fills `cmd` from one non-empty line; returns "" or what is wrong with it.
std::string ParseLine(std::string_view text, ScriptCommand& cmd) {
    // Plain names, not a structured binding: clang 14 lets no lambda capture one.
    const auto split = SplitWord(text);
    const std::string_view word = split.first, rest = split.second;
    // Commands match in any letter case; `rest` keeps its own, since names and paths are taken
    // from it as written.
    const std::string verb = Lower(word);
    const auto args = Words(rest);
    const auto noArguments = [&](ScriptCommand::Kind kind) -> std::string {
        if (!args.empty()) return "\"" + verb + "\" takes no arguments";
        cmd.kind = kind;
        return "";
    };
    // Takes the rest of the line whole and not `args`, so a name or path may hold blanks: `press
    // Big Button` looks for "Big Button".
    const auto oneName = [&](ScriptCommand::Kind kind, const char* what) -> std::string {
        if (rest.empty()) return "\"" + verb + "\" needs " + what;
        cmd.kind = kind;
        cmd.name = std::string(rest);
        return "";
    };

    if (verb == "wait") {
        double seconds = 0;
        if (args.size() != 1 || !ParseNumber(args[0], &seconds))
            return "\"wait\" needs a number of seconds, as in \"wait 1.5\"";
        // The 86400 in the message is kLongestWait (24 * 3600) written out, so the two must change
        // together.
        if (seconds < 0 || seconds > kLongestWait) return "\"wait\" needs 0 to 86400 seconds";
        cmd.kind = ScriptCommand::Kind::Wait;
        // Rounds to the nearest frame: 1.5 s is 90 frames, 0.01 s is 0.6 and becomes 1, and 0.005
        // s is 0.3 and becomes no wait at all.
        cmd.frames = std::llround(seconds / Script::kFrameSeconds);
        return "";
    }
    if (verb == "joystick") {
        if (args.size() == 1 && Lower(args[0]) == "release") {
            cmd.kind = ScriptCommand::Kind::JoystickRelease;
            return "";
        }
        double x = 0, y = 0;
        if (args.size() != 2 || !ParseNumber(args[0], &x) || !ParseNumber(args[1], &y))
            return "\"joystick\" needs X and Y (each -1 to 1), or \"release\"";
        // Each axis is checked alone, so a corner such as 1 1 passes although its length is about
        // 1.41; the runner deals with a target beyond the pad's rim.
        if (std::abs(x) > 1 || std::abs(y) > 1) return "\"joystick\" X and Y must each be between -1 and 1";
        cmd.kind = ScriptCommand::Kind::Joystick;
        cmd.x = static_cast<float>(x);
        cmd.y = static_cast<float>(y);
        return "";
    }
    if (verb == "teleport") {
        double x = 0, z = 0;
        if (args.size() != 2 || !ParseNumber(args[0], &x) || !ParseNumber(args[1], &z))
            return "\"teleport\" needs the world X and Z to place the horse at, as in \"teleport 120 -40\"";
        // There is no range check here: the playable square belongs to the world, so the runner
        // tests it when the command is carried out.
        cmd.kind = ScriptCommand::Kind::Teleport;
        cmd.x = static_cast<float>(x);
        cmd.y = static_cast<float>(z);
        return "";
    }
    if (verb == "press") return oneName(ScriptCommand::Kind::Press, "a button's name");
    if (verb == "release") return oneName(ScriptCommand::Kind::Release, "a button's name");
    if (verb == "click") return oneName(ScriptCommand::Kind::Click, "a widget's name");
    if (verb == "screenshot") return oneName(ScriptCommand::Kind::Screenshot, "a file path");
    if (verb == "key") {
        // Words of the name and its down/up may be spaced any way; key names have one blank.
        std::string name;
        for (const std::string_view w : args) {
            if (!name.empty()) name.push_back(' ');
            name.append(Lower(w));
        }
        int hold = 0;
        for (const auto& [suffix, h] : {std::pair<std::string_view, int>{" down", 1}, {" up", -1}}) {
            // The blank in the suffix and the strict size test keep `key down` as the key named
            // "down", while `key down down` holds that key.
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                hold = h;
                name = std::string(Trim(std::string_view(name).substr(0, name.size() - suffix.size())));
                break;
            }
        }
        if (name.empty()) return "\"key\" needs a key name, as in \"key space\"";
        if (engine::KeyFromName(name) == engine::Key::None) return "unknown key " + Quoted(name);
        cmd.kind = ScriptCommand::Kind::Key;
        cmd.name = std::string(engine::KeyName(engine::KeyFromName(name)));
        cmd.keyHold = hold;
        return "";
    }
    if (verb == "state") return noArguments(ScriptCommand::Kind::State);
    if (verb == "quit") return noArguments(ScriptCommand::Kind::Quit);
    return "unknown command " + Quoted(word);
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string* error) {
    Script script;
    int lineNo = 0;
    // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty() || lineNo == 0) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++lineNo;
        line = Trim(line);
        // Tested before blank and '#' lines are skipped, so a NUL is refused inside a comment line
        // too.
        if (line.find('\0') != std::string_view::npos) {
            if (error) *error = "line " + std::to_string(lineNo) + ": the line holds a NUL byte";
            return std::nullopt;
        }
        if (line.empty() || line.front() == '#') continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (std::string why = ParseLine(line, cmd); !why.empty()) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no script file at " + Printable(path.string(), kLongestPath);
        return std::nullopt;
    }
    // Read through stdio: a stream copy would take a failing read (EIO) for the end of an
    // empty file. The read stops just past the size limit (some files report a size of 0).
    std::string text;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    bool failed = !in;
    if (in) {
        char buffer[1 << 16];
        std::size_t got = 0;
        // The size is tested after each read, so `text` can pass the limit by up to one buffer (64
        // KB), and that excess is what the size check below looks for. A file of exactly 4194304
        // bytes is accepted.
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() <= kLongestScript)
            text.append(buffer, got);
        // Has to be asked before fclose, after which the stream may not be used.
        failed = std::ferror(in) != 0;
        std::fclose(in);
    }
    if (failed) {
        if (error) *error = "cannot read " + Printable(path.string(), kLongestPath);
        return std::nullopt;
    }
    if (text.size() > kLongestScript) {
        if (error) *error = Printable(path.string(), kLongestPath) + " is too large to be a script (over 4 MB)";
        return std::nullopt;
    }
    std::string why;
    auto script = Parse(text, &why);
    if (!script && error) *error = Printable(path.string(), kLongestPath) + " " + why;
    return script;
}

}  // namespace velmora
