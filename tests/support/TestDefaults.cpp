// Linked into every test program. Tests never open the real sound device unless they ask for
// one (the audio tests choose their own mode), and the one known leak of a window's libraries
// (SDL keeps its libdbus session connection) is not reported. Child processes the tests start
// inherit the same sound setting.

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {
const bool kSilentByDefault = [] {
    ::setenv("VELMORA_AUDIO", "silent", 0);  // an explicit setting wins
    return true;
}();
}  // namespace
