#include "world/sound/HeapReuse.h"

#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>

namespace velmora {

#endif

namespace {
#if defined(__GLIBC__)
// Above the largest buffer a clip renders into (a music loop's two sides, about 6 MB), and
// glibc's ceiling for the mapping limit: a larger value is refused.
constexpr int kMapAboveBytes = 32 << 20;
// Free room the heap may keep at its top: more than a whole kit's scratch, so that nothing is
// handed back between one clip and the next.
constexpr int kKeepBytes = 512 << 20;
// Afterwards: about where glibc's own adaptive limits settle once such buffers have come and
// gone (it raises the mapping limit to the largest block freed and keeps twice that at the
// top); setting a limit ends the adapting, so they are set there rather than to the start values.
constexpr int kAfterMapBytes = 8 << 20;
constexpr int kAfterKeepBytes = 16 << 20;
#endif
}  // namespace

HeapReuse::HeapReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMapAboveBytes);  // large buffers from the heap, not their own mapping
    mallopt(M_TRIM_THRESHOLD, kKeepBytes);      // freed room at the top stays for the next one
#endif
}

HeapReuse::~HeapReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kAfterMapBytes);
    mallopt(M_TRIM_THRESHOLD, kAfterKeepBytes);
#endif
}

}  // namespace velmora
