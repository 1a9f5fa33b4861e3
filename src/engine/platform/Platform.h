#pragma once
// What the game asks of the device it runs on: which platform, the screen, the network,
// the package identifier, opening a URL and the wall clock. Every query can be overridden,
// so tests and `--platform` exercise the phone branches on a desktop.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class PlatformKind { Desktop, Android, IOS };

struct Resolution {
    int width = 0;   // pixels
    int height = 0;  // pixels
    bool fullscreen = false;
};

class Platform {
public:
    static Platform& Get();

    PlatformKind kind = PlatformKind::Desktop;
    std::string operatingSystem;                  // e.g. "Linux 6.1.0 x86_64"; "iPhone OS 16.2" on iOS
    std::string packageIdentifier = "com.velmora.game";
    int screenWidth = 1280;                       // pixels of the display (or window) the game runs on
    int screenHeight = 720;
    Resolution requested{1280, 720, false};       // last resolution the game asked for

    // Seconds since 1970-01-01 UTC. Replaceable so egg clocks can be tested.
    std::function<std::int64_t()> utcNow;
    // Whether the internet is reachable; desktop default probes nothing and answers true
    // only when a non-loopback interface is up.
    std::function<bool()> internetReachable;
    // Opens a URL in the user's browser (xdg-open started with an argument vector, never a shell).
    // Only http://, https:// and mailto: links are opened; others are logged and refused.
    // True when xdg-open was started.
    std::function<bool(const std::string& url)> openUrl;
    // Puts a text on the desktop's clipboard; true when it is there. Without a window the
    // text is kept in clipboardText only (the window layer hooks the real clipboard in).
    std::function<bool(const std::string& text)> copyToClipboard;
    std::string clipboardText;  // the last text copied through copyToClipboard
    // Called when the game asks for a resolution; the window layer hooks in here.
    std::function<void(const Resolution&)> onResolutionRequested;

    void SetResolution(int width, int height, bool fullscreen);
    bool IsPhone() const { return kind != PlatformKind::Desktop; }
    static const char* KindName(PlatformKind kind);
    // "desktop", "android", "ios" (any letter case); false, leaving *out alone, for anything else.
    static bool ParseKind(const std::string& text, PlatformKind* out);

    // Puts every query back to the desktop defaults (used by tests).
    void ResetToDefaults();

private:
    Platform();
};

}  // namespace engine
