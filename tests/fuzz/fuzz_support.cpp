#include "tests/fuzz/fuzz_support.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define MW_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MW_LEAK_CHECK 1
#endif
#endif
#ifdef MW_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace fuzz {

void Fail(const char* pszWhat, const char* pszFile, int nLine) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", pszFile, nLine, pszWhat);
    std::abort();
}

namespace {
QGuiApplication* g_pApplication = nullptr;

// What is allocated while one of these lives is never reported as a leak.
class LeakCheckOff {
  public:
#ifdef MW_LEAK_CHECK
    LeakCheckOff() {
        __lsan_disable();
    }
    ~LeakCheckOff() {
        __lsan_enable();
    }
#else
    LeakCheckOff() = default;
#endif
    LeakCheckOff(const LeakCheckOff&) = delete;
    LeakCheckOff& operator=(const LeakCheckOff&) = delete;
};
}  // namespace

void StartGuiApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int nArgc = 1;
    static char szName[] = "mathwall2-fuzz";
    static char* apszArgv[] = {szName, nullptr};
    // Kept to the end of the run, which libFuzzer ends with exit().
    g_pApplication = new QGuiApplication(nArgc, apszArgv);
    // fontconfig loses a little of its configuration while parsing it, once per process, when
    // Qt first reads the font database. Read it now, unseen by the leak check, so that the check
    // is left with what an input leaks.
    {
        [[maybe_unused]] const LeakCheckOff leakCheckOff;
        (void)QFontDatabase::families();
    }
}

}  // namespace fuzz
