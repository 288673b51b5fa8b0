#include "app/font_config_warm_up.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <dlfcn.h>
#endif

namespace app {

FontConfigWarmUp::FontConfigWarmUp() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // fontconfig's FcInit loads the configuration once per process, whichever thread asks
    // first, and may be called from any thread. It is looked up in the copy of the library
    // that Qt's graphical module brings, so that the program neither links nor builds against
    // fontconfig itself.
    using FcInitFunction = int (*)();
    const auto pInit = reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (pInit != nullptr) {
        m_thread = std::thread(pInit);
    }
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() {
    Wait();
}

void FontConfigWarmUp::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace app
