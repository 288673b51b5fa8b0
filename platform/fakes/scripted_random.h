#pragma once

#include <cstddef>
#include <vector>

#include "platform/random.h"

namespace platform {

// Feeds a fixed script of draws to the thread that made it, for its lifetime. Draws past the
// end of the script yield 0 and are counted as overruns.
class ScriptedRandom final : public IRandomSource {
  public:
    explicit ScriptedRandom(std::vector<int> draws);
    ~ScriptedRandom() override;
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    int Next() override;

    [[nodiscard]] std::size_t Used() const { return m_nNext; }
    [[nodiscard]] std::size_t Overruns() const { return m_nOverruns; }

  private:
    std::vector<int> m_draws;
    std::size_t m_nNext = 0;
    std::size_t m_nOverruns = 0;
};

}  // namespace platform
