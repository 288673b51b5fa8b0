#include "app/pulse_device.h"

#include <dlfcn.h>
#include <pulse/simple.h>

#include <cstdint>

#include "app/pulse_server.h"

namespace app {
namespace {

constexpr std::uint32_t kBytesPerMillisecond = kStreamRate / 1000 * kStreamChannels * 2;

// The client library is loaded by the first stream opened, not with the program: it and the
// codec libraries it needs would add to every start, before the first frame, for a sound that
// comes later if at all.
struct PulseSimple {
    decltype(&pa_simple_new) pNew = nullptr;
    decltype(&pa_simple_write) pWrite = nullptr;
    decltype(&pa_simple_flush) pFlush = nullptr;
    decltype(&pa_simple_free) pFree = nullptr;

    [[nodiscard]] bool Loaded() const {
        return pNew != nullptr && pWrite != nullptr && pFlush != nullptr && pFree != nullptr;
    }
};

template <typename Function>
void Resolve(void* pLibrary, const char* pszName, Function& pFunction) {
    pFunction = reinterpret_cast<Function>(dlsym(pLibrary, pszName));
}

// Loaded once, and never let go: a stream may be open until the program ends. Without the
// library there is no sound, as without a server.
const PulseSimple& Library() {
    static const PulseSimple library = [] {
        PulseSimple loaded;
        void* pLibrary = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (pLibrary == nullptr) {
            return loaded;
        }
        Resolve(pLibrary, "pa_simple_new", loaded.pNew);
        Resolve(pLibrary, "pa_simple_write", loaded.pWrite);
        Resolve(pLibrary, "pa_simple_flush", loaded.pFlush);
        Resolve(pLibrary, "pa_simple_free", loaded.pFree);
        return loaded;
    }();
    return library;
}

}  // namespace

PulseDevice::~PulseDevice() {
    Close();
}

bool PulseDevice::Open() {
    if (!MayPulseServerAnswer(ProcessPulseSurroundings())) {
        return false;
    }
    const PulseSimple& library = Library();
    if (!library.Loaded()) {
        return false;
    }
    const pa_sample_spec format{PA_SAMPLE_S16NE, kStreamRate, kStreamChannels};
    // The server's default buffer holds two seconds, so that a cue would sound that late. With
    // a twentieth of a second a cue sounds with the hit it goes with. Playback starts with the
    // first hundredth queued, so that even a cue shorter than the buffer starts at once.
    pa_buffer_attr buffer{};
    buffer.maxlength = UINT32_MAX;
    buffer.tlength = 50 * kBytesPerMillisecond;
    buffer.prebuf = 10 * kBytesPerMillisecond;
    buffer.minreq = UINT32_MAX;
    buffer.fragsize = UINT32_MAX;
    // Without a server this fails at once and says nothing; the library starts none either,
    // unless the user's client configuration asks it to.
    m_pStream = library.pNew(nullptr, "Mathwall2", PA_STREAM_PLAYBACK, nullptr, "cues", &format,
                             nullptr, &buffer, nullptr);
    return m_pStream != nullptr;
}

bool PulseDevice::Write(std::span<const std::int16_t> samples) {
    return Library().pWrite(m_pStream, samples.data(), samples.size_bytes(), nullptr) == 0;
}

void PulseDevice::Flush() {
    Library().pFlush(m_pStream, nullptr);
}

void PulseDevice::Close() {
    if (m_pStream != nullptr) {
        Library().pFree(m_pStream);
        m_pStream = nullptr;
    }
}

}  // namespace app
