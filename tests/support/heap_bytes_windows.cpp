#include <windows.h>

#include <malloc.h>

#include "tests/support/heap_bytes.h"

namespace test {

// The heap counts the bytes asked for, as a sanitizer does, so the clock's records are all it
// sees (896 bytes, run after run under Wine), while the smallest allocation left behind once a
// stage, 16 bytes, would come to 2.8 KiB.
const std::size_t kHeapSlack = 2048;

// The C runtime's heap, which malloc and new take from in the program and in Qt alike, walked
// block by block under its lock, so that no other thread changes it on the way. A block's size
// is the size asked for, and the large ones, which Windows maps apart, are walked as well.
std::size_t HeapBytes() {
    const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    std::size_t nBytes = 0;
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry) != FALSE) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            nBytes += entry.cbData;
        }
    }
    HeapUnlock(heap);
    return nBytes;
}

}  // namespace test
