/*
 * Models an output with room for one cue: starting or stopping first moves the cue still playing
 * to the cut-off list. One mutex guards the lists, the current cue and the log pointer.
 */
#include "platform/fakes/fake_sound_output.h"

#include <string>

namespace platform {

FakeSoundOutput::FakeSoundOutput() {
    InstallSoundOutput(this);
}

FakeSoundOutput::~FakeSoundOutput() {
    InstallSoundOutput(nullptr);
}

void FakeSoundOutput::Play(int nResource) {
    std::lock_guard lock(m_mutex);
    if (m_playing) {
        m_cutOff.push_back(*m_playing);
    }
    m_started.push_back(nResource);
    m_playing = nResource;
    // Logged with the mutex still held, which keeps the log in the same order as m_started. A log
    // hook must therefore not call back into this object.
    if (m_pLog != nullptr) {
        m_pLog->Add("play " + std::to_string(nResource));
    }
}

void FakeSoundOutput::StopAll() {
    std::lock_guard lock(m_mutex);
    if (m_playing) {
        m_cutOff.push_back(*m_playing);
    }
    m_playing.reset();
    if (m_pLog != nullptr) {
        m_pLog->Add("stop");
    }
}

void FakeSoundOutput::SetEventLog(FakeEventLog* pLog) {
    std::lock_guard lock(m_mutex);
    m_pLog = pLog;
}

std::vector<int> FakeSoundOutput::Started() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

std::vector<int> FakeSoundOutput::CutOff() const {
    std::lock_guard lock(m_mutex);
    return m_cutOff;
}

std::optional<int> FakeSoundOutput::Playing() const {
    std::lock_guard lock(m_mutex);
    return m_playing;
}

// The current cue is dropped without counting as cut off, and the event log stays attached.
void FakeSoundOutput::Clear() {
    std::lock_guard lock(m_mutex);
    m_started.clear();
    m_cutOff.clear();
    m_playing.reset();
}

}  // namespace platform
