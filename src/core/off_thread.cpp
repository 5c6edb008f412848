#include "core/off_thread.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace {
// One heap for every thread. glibc gives each new thread a heap of its own that grows a page at
// a time, and memory freed there is not reused by the others: 100,000 contacts shown in the
// window took 460 MB (PSS) with a heap per thread against 300 MB with one, and their rows came
// in 5 to 9 s against 10 to 13 s (loaded machine). Freed memory is not handed back with
// malloc_trim: it holds the heap's lock while it walks it, 3 s after that load, and every
// allocation of the UI thread waits. Set before main, so before any thread exists.
const int oneHeap = mallopt(M_ARENA_MAX, 1);
// Large blocks (a reply's pieces and its joined body, a slice of a long list being read) are
// mapped apart and go back to the system when freed. Left to itself, glibc raises this bound
// to the largest block freed so far, after which 20 MB of such blocks come from the heap and
// stay in it, between the blocks that outlive them.
const int largeApart = mallopt(M_MMAP_THRESHOLD, 256 << 10);
// Memory freed at the heap's top stays for reuse up to this much. Fixing the bound above stops
// glibc from raising this one too, and at its 128 KB each keystroke's rows and objects, freed
// and made again, handed pages back and faulted them in anew: with the book shown, a key took
// twice as long to show and frames stalled for 70 ms.
const int topKept = mallopt(M_TRIM_THRESHOLD, 32 << 20);
} // namespace
#endif

void offthread_detail::run(std::function<void()> job)
{
    QThreadPool::globalInstance()->start(std::move(job));
}
