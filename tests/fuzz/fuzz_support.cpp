#include "tests/fuzz/fuzz_support.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/sanitizers.h"
#ifdef MW_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace fuzz {

void Fail(const char* pszWhat, const char* pszFile, int nLine) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", pszFile, nLine, pszWhat);
    std::abort();
}

namespace {
QGuiApplication* g_pApplication = nullptr;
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
#ifdef MW_ADDRESS_SANITIZER
    const __lsan::ScopedDisabler leakCheckOff;
#endif
    (void)QFontDatabase::families();
}

}  // namespace fuzz
