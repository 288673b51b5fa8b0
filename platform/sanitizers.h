#pragma once

// Which sanitizer the build runs under, the same way for GCC and clang: GCC says so with its
// own macros, clang through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define MW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MW_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define MW_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MW_THREAD_SANITIZER 1
#endif
#endif
