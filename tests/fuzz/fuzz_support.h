#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

namespace fuzz {

// Ends the run with a report when a property the target checks does not hold. libFuzzer takes
// the abort for a crash and keeps the input; the replay fails the test.
[[noreturn]] void Fail(const char* pszWhat, const char* pszFile, int nLine);

#define FUZZ_CHECK(condition)                             \
    do {                                                  \
        if (!(condition)) {                               \
            ::fuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                 \
    } while (false)

// A QGuiApplication on the offscreen platform for the whole run: fonts and images need one.
void StartGuiApplication();

// Reads values off the front of a fuzz input; past its end every value is zero.
class InputReader {
  public:
    explicit InputReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[nodiscard]] bool AtEnd() const { return m_nPos >= m_bytes.size(); }

    template <typename T>
    T Take() {
        static_assert(std::is_unsigned_v<T>);
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value = static_cast<T>((value << 8) | Byte());
        }
        return value;
    }

    // A value from 0 to nCount - 1.
    unsigned Choose(unsigned nCount) { return Take<std::uint8_t>() % nCount; }

    // A value from nLow to nHigh.
    int InRange(int nLow, int nHigh) {
        const auto nSpan = static_cast<std::uint32_t>(static_cast<std::int64_t>(nHigh) - nLow);
        const std::uint32_t nValue = Take<std::uint32_t>();
        const std::uint32_t nOffset =
            nSpan == std::numeric_limits<std::uint32_t>::max() ? nValue : nValue % (nSpan + 1);
        return static_cast<int>(static_cast<std::int64_t>(nLow) + nOffset);
    }

  private:
    std::uint8_t Byte() { return AtEnd() ? 0 : m_bytes[m_nPos++]; }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_nPos = 0;
};

}  // namespace fuzz
