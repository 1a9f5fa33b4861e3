/*
 * Supplies the desktop answers behind the replaceable queries of one process-wide object. Its
 * constructor runs the same reset that tests call, which fills the fields and points each query at
 * a local helper or clears it. Callers then go through the stored function objects, so a
 * replacement takes effect at the next call. Links are checked before a child process is started.
 */
#include "engine/platform/Platform.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <string_view>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

namespace {

std::string DescribeOperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::int64_t SystemUtcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool AnyExternalInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // The walk stops at the first interface that is up, running and not loopback; the list is
    // freed on either result.
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Only web and mail links: anything else (file:, javascript:, a bare path, an option-like
// "-x") would let a stored or remote text open local programs or files.
bool IsOpenableUrl(const std::string& url) {
    // The cast keeps UTF-8 bytes from 0x80 up from counting as negative and being refused as
    // control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // Something must follow the scheme: "mailto:" alone is refused.
    for (const std::string_view scheme : {"http://", "https://", "mailto:"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool OpenWithXdgOpen(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        spdlog::warn("Not opening '{}': only http://, https:// and mailto: links are opened.", url);
        return false;
    }
    std::string program = "xdg-open";
    // The argument vector takes non-const pointers, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error comes back as the return value, so `rc` is what gets described, not errno.
    const int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        spdlog::warn("Could not open '{}': starting xdg-open failed ({}).", url, std::strerror(rc));
        return false;
    }
    // xdg-open may wait for the browser; reap it off the main thread so no zombie stays.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    // True means only that the process started; its exit status is dropped.
    return true;
}

}  // namespace

Platform& Platform::Get() {
    static Platform platform;
    return platform;
}

Platform::Platform() { ResetToDefaults(); }

void Platform::ResetToDefaults() {
    kind = PlatformKind::Desktop;
    operatingSystem = DescribeOperatingSystem();
    packageIdentifier = "com.velmora.game";
    screenWidth = 1280;
    screenHeight = 720;
    requested = Resolution{1280, 720, false};
    utcNow = SystemUtcNow;
    internetReachable = AnyExternalInterfaceUp;
    openUrl = OpenWithXdgOpen;
    clipboardText.clear();
    copyToClipboard = [this](const std::string& text) {
        clipboardText = text;
        return true;
    };
    // A reset also drops an installed hook, which must be set again to hear of later requests.
    onResolutionRequested = nullptr;
}

void Platform::SetResolution(int width, int height, bool fullscreen) {
    // Stored before the call, so a hook that reads `requested` sees the new size.
    requested = Resolution{width, height, fullscreen};
    if (onResolutionRequested) onResolutionRequested(requested);
}

const char* Platform::KindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Desktop: return "desktop";
        case PlatformKind::Android: return "android";
        case PlatformKind::IOS: return "ios";
    }
    return "desktop";
}

bool Platform::ParseKind(const std::string& text, PlatformKind* out) {
    for (const PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::IOS}) {
        const char* name = KindName(kind);
        // Equal length turns the prefix test into a whole-word match: "iOS" is accepted, "ios2" is
        // not.
        if (text.size() == std::strlen(name) && StartsWithNoCase(text, name)) {
            if (out) *out = kind;
            return true;
        }
    }
    return false;
}

}  // namespace engine
