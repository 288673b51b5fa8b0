#include "tests/support/heap_bytes.h"

#include "platform/sanitizers.h"

// Under a sanitizer the allocator is the sanitizer's own, and malloc's figures stay still.
#if defined(MW_ADDRESS_SANITIZER) || defined(MW_THREAD_SANITIZER)
#define MW_SANITIZER_ALLOCATOR 1
#endif

#if defined(MW_SANITIZER_ALLOCATOR) && __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#elif defined(MW_SANITIZER_ALLOCATOR)
// GCC ships the sanitizers' runtimes without their headers: the runtime's own declaration.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace test {

// A sanitizer counts the bytes asked for, so the clock's records are all it sees (896 bytes,
// run after run), while the smallest allocation left behind once a stage, 16 bytes, would come
// to 2.8 KiB. glibc counts the chunks a thread keeps cached for reuse as in use, and which ones
// those are depends on where the start-up left things (fontconfig's does not go the same way
// twice): twenty runs read between 48 bytes and 9.2 KiB more at stage 200, 896 to 928 bytes
// with the cache turned off. There it takes a leak of about 90 bytes a stage to show.
#ifdef MW_SANITIZER_ALLOCATOR
const std::size_t kHeapSlack = 2048;

std::size_t HeapBytes() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
const std::size_t kHeapSlack = 16384;

std::size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // chunks in use, and the large ones mapped apart
}
#endif

}  // namespace test
