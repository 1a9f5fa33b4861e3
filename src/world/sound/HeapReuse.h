#pragma once

namespace velmora {

// While one is alive, freed large buffers stay in the process's heap for the next buffer to
// reuse, instead of going back to the system and being faulted in again page by page. The
// sound kit renders hundreds of short-lived buffers of up to several megabytes; handing
// each back and zero-faulting its pages anew cost about a fifth of the kit's time.
// At the end the limits come down to where the allocator's own adapting would have left
// them after such a build, so idle room beyond 16 MB goes back to the system as before.
// Process-wide (the allocator is); the game builds its kit on the main thread at start-up.
// Without glibc it does nothing.

class HeapReuse {
public:
    HeapReuse();
    ~HeapReuse();
    HeapReuse(const HeapReuse&) = delete;
    HeapReuse& operator=(const HeapReuse&) = delete;
};

}  // namespace velmora
