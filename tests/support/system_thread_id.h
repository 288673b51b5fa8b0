#pragma once

namespace test {

// The number the operating system knows the calling thread by, which no other running thread
// has. Unlike std::thread::id it is not where the thread's own data lies, which the next thread
// started is often given again.
long SystemThreadId();

}  // namespace test
