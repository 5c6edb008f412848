#include "core/off_thread.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace {
// One heap for every thread. glibc gives each new thread a heap of its own that grows a page
// at a time, so a worker decoding a large reply spends several times the work's own cost
// growing it (and the memory stays split over heaps that are hard to give back). Set before
// main, so before any thread exists.
const int oneHeap = mallopt(M_ARENA_MAX, 1);
} // namespace
#endif

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
