#pragma once

// Qt's queue of posted events carries data from the game-loop thread to the window thread
// safely, but Qt is not built with ThreadSanitizer, which cannot see the queue's locks. These
// tell it what the queue guarantees: everything done before HandOver(p) on one thread happens
// before everything after TakeOver(p) on the other. Outside ThreadSanitizer builds they are
// nothing.

#include "platform/sanitizers.h"

#ifdef MW_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* pAddress);  // NOLINT(bugprone-reserved-identifier)
extern "C" void __tsan_release(void* pAddress);  // NOLINT(bugprone-reserved-identifier)
#endif

namespace app {

inline void HandOver([[maybe_unused]] const void* pToken) {
#ifdef MW_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(pToken));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
#endif
}

inline void TakeOver([[maybe_unused]] const void* pToken) {
#ifdef MW_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(pToken));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
#endif
}

}  // namespace app
