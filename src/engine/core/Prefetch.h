#pragma once
// Passes over thousands of scene objects spread over the heap wait on memory more than they
// compute; starting the loads a few elements ahead lets them overlap.

#include <cstddef>
#include <cstdint>

namespace engine {

// Asks the CPU to start loading the cache lines holding the first `bytes` of `object` (all of
// it by default); never faults, changes nothing.
template <class T> inline void Prefetch(const T& object, std::size_t bytes = sizeof(T)) {
    constexpr std::size_t kLine = 64;
    const char* start = reinterpret_cast<const char*>(&object);
    const char* end = start + bytes;
    for (const char* line = start - reinterpret_cast<std::uintptr_t>(start) % kLine; line < end; line += kLine)
        __builtin_prefetch(line);
}

}  // namespace engine
