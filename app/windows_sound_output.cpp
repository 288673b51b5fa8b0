#include "app/windows_sound_output.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

namespace app {

void WindowsSoundOutput::Play(int nResource) {
    // The resources of the executable, not of whichever library calls.
    (void)PlaySoundW(MAKEINTRESOURCEW(nResource), GetModuleHandleW(nullptr),
                     SND_RESOURCE | SND_ASYNC);
}

void WindowsSoundOutput::StopAll() {
    (void)PlaySoundW(nullptr, nullptr, 0);
}

}  // namespace app
