#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace app {

// The version text lives in a buffer of this many bytes, its terminating zero included.
inline constexpr std::size_t kVersionTextSize = 256;

// The version text of a version block: "Ver.:" and the ProductVersion string of the block's
// first translation, "Ver.:" alone when that translation has no ProductVersion, and the empty
// text when the result would not fit kVersionTextSize. Gives nothing when the block cannot
// be read: empty, a line that is neither a section, an entry nor a comment, a path given twice,
// or a translation list that is missing, empty or not pairs of 0xNNNN numbers.
//
// The block is text, our stand-in for a Windows version resource (res/version/version.ini):
//   ; a comment
//   FileVersion=2.0.1.113              the fixed part, before any section: path \FileVersion
//   [StringFileInfo\041104b0]          strings of language 0x0411, code page 0x04B0
//   ProductVersion=2, 0, 1, 113        path \StringFileInfo\041104b0\ProductVersion
//   [VarFileInfo]
//   Translation=0x0411, 0x04B0         language, code page pairs
// Spaces around names and values are ignored, and paths ignore case.
std::optional<std::string> VersionTextFromBlock(const QByteArray& block);

// The version text of a version block that is read only once it reads: until then each Get()
// asks the reader again, and a block that cannot be read gives the empty text. A block that
// reads is kept for good, even when its text is empty because the value does not fit, since
// the same block would give the same text again. An empty block from the reader means there is
// none.
class CVersionText {
  public:
    using Reader = std::function<QByteArray()>;

    explicit CVersionText(Reader reader);

    // Valid for the life of this object.
    [[nodiscard]] const char* Get();

  private:
    Reader m_reader;
    bool m_bRead = false;
    std::array<char, kVersionTextSize> m_szText{};
};

// The version text of this program, "Ver.:2, 0, 1, 113", from the version block built into it
// (":/version/version.ini"); see CVersionText. Window thread only, so it needs no lock.
const char* GetVersionText();

}  // namespace app
