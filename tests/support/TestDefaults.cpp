// Linked into every test program. Tests never open the real sound device unless they ask for
// one (the audio tests choose their own mode), and the one known leak of a window's libraries
// (SDL keeps its libdbus session connection) is not reported. Child processes the tests start
// inherit the same sound setting.
//
// The sanitizer runtime of this compiler can take a dynamic thread-local block of a graphics
// driver for a layout of old C libraries when it happens to start 16 bytes into a page, and
// the leak check at exit then reads a wild range and crashes after every test has passed. So
// the runtime leaves dynamic thread-local blocks alone (`intercept_tls_get_addr=0`), here and,
// through the environment, in the programs the tests start.

#include <cstdlib>

namespace {
constexpr const char* kSanitizerOptions = "intercept_tls_get_addr=0";
}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __asan_default_options() { return kSanitizerOptions; }

namespace {
const bool kSilentByDefault = [] {
    ::setenv("VELMORA_AUDIO", "silent", 0);          // an explicit setting wins
    ::setenv("ASAN_OPTIONS", kSanitizerOptions, 0);  // the same for child programs
    return true;
}();
}  // namespace
