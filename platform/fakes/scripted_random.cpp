/*
 * Replays its draws through the calling thread's random source, so it must be destroyed on the
 * thread that constructed it.
 */
#include "platform/fakes/scripted_random.h"

#include <utility>

namespace platform {

ScriptedRandom::ScriptedRandom(std::vector<int> draws) : m_draws(std::move(draws)) {
    SetThreadRandomSource(this);
}

ScriptedRandom::~ScriptedRandom() {
    SetThreadRandomSource(nullptr);
}

int ScriptedRandom::Next() {
    if (m_nNext < m_draws.size()) {
        return m_draws[m_nNext++];
    }
    ++m_nOverruns;
    return 0;
}

}  // namespace platform
