#pragma once
// Checks for programmer errors (an empty Ref dereferenced, a component added where the engine
// allows only one), made in debug builds only: a failed check names the mistake on stderr and
// aborts, so the fault shows where it was made instead of as a crash somewhere later.
// Release builds compile the checks away.
//
//   VELMORA_DEBUG_CHECK(target != nullptr, "an empty Ref was dereferenced");

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

[[noreturn]] inline void FailDebugCheck(const char* message, const char* file, int line) {
    std::fprintf(stderr, "programmer error: %s (%s:%d)\n", message, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail

#ifdef NDEBUG
#define VELMORA_DEBUG_CHECK(condition, message) static_cast<void>(0)
#else
#define VELMORA_DEBUG_CHECK(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::FailDebugCheck(message, __FILE__, __LINE__))
#endif
