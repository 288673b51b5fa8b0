/*
 * Gets the Win32 thread id, cast from DWORD to the equally wide long.
 */
#include <windows.h>

#include "tests/support/system_thread_id.h"

namespace test {

long SystemThreadId() {
    return static_cast<long>(GetCurrentThreadId());
}

}  // namespace test
