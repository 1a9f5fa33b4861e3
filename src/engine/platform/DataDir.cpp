/*
 * Picks one folder from the command line or the environment, creates it if needed and proves it
 * writable by making a file in it. The first usable source is final: if its folder fails, the
 * error is reported and no later source is tried.
 */
#include "engine/platform/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Unset and empty mean the same: not chosen.
const char* EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

constexpr const char* kHowToChoose = "; choose another folder with --data-dir or VELMORA_DATA_DIR";

}  // namespace

fs::path DataDir::Resolve(const std::string& commandLineValue, std::string* error) {
    fs::path folder;
    std::string source;
    if (!commandLineValue.empty()) {
        folder = commandLineValue;
        source = "--data-dir";
    } else if (const char* env = EnvValue("VELMORA_DATA_DIR")) {
        folder = env;
        // A relative XDG_DATA_HOME is passed over, and HOME is tried next.
        source = "VELMORA_DATA_DIR";
    } else if (const char* xdg = EnvValue("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        folder = fs::path(xdg) / "velmora";
        source = "XDG_DATA_HOME";
    } else if (const char* home = EnvValue("HOME")) {
        folder = fs::path(home) / ".local" / "share" / "velmora";
        source = "HOME";
    } else {
        if (error) *error = std::string("No data folder: neither XDG_DATA_HOME nor HOME is set") + kHowToChoose;
        return {};
    }

    // Yields the empty path that callers take as failure; the message is written only if they
    // passed a string.
    auto fail = [&](const std::string& why) {
        if (error) *error = "Data folder '" + folder.string() + "' (from " + source + ") " + why + kHowToChoose;
        return fs::path();
    };

    std::error_code ec;
    // If the check itself fails, exists returns false and create_directories then reports the
    // reason.
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec)) return fail("is not a folder");
    } else {
        fs::create_directories(folder, ec);
        if (ec) return fail("cannot be created: " + ec.message());
    }

    // Permission bits do not tell (root, read-only mounts); a real file does.
    const fs::path probe = folder / (".velmora-write-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::string("cannot be written: ") + std::strerror(errno));
    ::close(fd);
    // An error here is ignored, as the write has already been proven.
    fs::remove(probe, ec);
    return folder;
}

}  // namespace engine
