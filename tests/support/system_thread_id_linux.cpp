/*
 * Gets the calling thread's kernel id straight from the gettid system call.
 */
#include "tests/support/system_thread_id.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace test {

long SystemThreadId() {
    return syscall(SYS_gettid);
}

}  // namespace test
