/*
 * Checks how the "Ver.:" line is made from a version block in INI form, where the first
 * translation picks the section whose ProductVersion is shown. The tests cover the program's own
 * text, then the parser on good and bad blocks, then the object that keeps the text between calls.
 * The parser has three kinds of outcome: no value for a block it can't read, "Ver.:" with nothing
 * after it where the version is absent or empty, and an empty text for a value that doesn't fit.
 * Only the first makes the keeping object read again.
 */
#include "app/version_text.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

// A resource that does not open gives an empty block, which the parser rejects, so the case that
// uses it fails by an ordinary mismatch.
QByteArray EmbeddedBlock() {
    QFile file(QStringLiteral(":/version/version.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A block with the one translation 0x0411, 0x04B0 and the given lines before it.
QByteArray Japanese(const QByteArray& lines) {
    // The newline in front ends a last line that has no end of its own. Lines given without a
    // section header stand before any section, which is how a case fills the fixed part.
    return lines + "\n[VarFileInfo]\nTranslation=0x0411, 0x04B0\n";
}

// The text names the version the build gives the program (project(VERSION) in CMake), in the
// notation of the version resource: 2.0.1.113 reads "Ver.:2, 0, 1, 113".
TEST(GetVersionText, IsTheProductVersionOfOurOwnBuild) {
    // The literal pins the notation and the check below ties the text to the build, so a new
    // project version means changing this line and the "our own block" case.
    EXPECT_STREQ(GetVersionText(), "Ver.:2, 0, 1, 113");
    const QString strBuilt = QString::fromLatin1(MW_PROJECT_VERSION);
    EXPECT_EQ(QString::fromUtf8(GetVersionText()),
              QStringLiteral("Ver.:") + strBuilt.split(u'.').join(QStringLiteral(", ")));
}

TEST(VersionTextFromBlock, ReadsTheProductVersionOfTheFirstTranslation) {
    struct Case {
        const char* name;
        QByteArray block;
        std::optional<std::string> expected;
    };
    // One byte goes to the closing zero and 5 to "Ver.:", so prefix and value together make
    // kVersionTextSize - 1 characters; the last case adds one more and expects an empty text.
    const std::string strLongest(kVersionTextSize - 1 - 5, 'x');
    // The section name is the two numbers of the translation, each as four hex digits: 0x411,0x4b0
    // leads to 041104b0. With two translations, 0x0409 comes first in the list, so "en" is
    // expected although the "ja" section stands first in the block.
    const Case cases[] = {
        {"our own block", EmbeddedBlock(), "Ver.:2, 0, 1, 113"},
        {"only the fixed part and the string table",
         "ProductVersion=2.0.1.113\n[StringFileInfo\\041104b0]\nProductVersion=2, 0, 1, 113\n",
         std::nullopt},
        {"empty", "", std::nullopt},
        {"no translations",
         "[StringFileInfo\\041104b0]\nProductVersion=1\n[VarFileInfo]\nTranslation=\n",
         std::nullopt},
        {"half a translation", "[VarFileInfo]\nTranslation=0x0411, 0x04B0, 0x0409\n", std::nullopt},
        {"translation without 0x", "[VarFileInfo]\nTranslation=0411, 04b0\n", std::nullopt},
        {"translation not a number", "[VarFileInfo]\nTranslation=0x0411, 0xJP\n", std::nullopt},
        {"translation out of range", "[VarFileInfo]\nTranslation=0x10411, 0x04B0\n", std::nullopt},
        {"a line that is no entry", Japanese("[StringFileInfo\\041104b0]\nProductVersion 1\n"),
         std::nullopt},
        {"a section without a name", Japanese("[ ]\nProductVersion=1\n"), std::nullopt},
        {"an entry without a name", Japanese("=1\n"), std::nullopt},
        {"a path given twice",
         Japanese("[StringFileInfo\\041104b0]\nProductVersion=1\nproductversion=2\n"),
         std::nullopt},
        {"no strings", Japanese(""), "Ver.:"},
        {"no ProductVersion", Japanese("[StringFileInfo\\041104b0]\nFileVersion=1\n"), "Ver.:"},
        {"strings of another translation only",
         Japanese("[StringFileInfo\\040904b0]\nProductVersion=1\n"), "Ver.:"},
        {"ProductVersion in the fixed part only", Japanese("ProductVersion=2.0.1.113\n"), "Ver.:"},
        {"empty ProductVersion", Japanese("[StringFileInfo\\041104b0]\nProductVersion=\n"),
         "Ver.:"},
        {"the first of two translations",
         "[StringFileInfo\\041104b0]\nProductVersion=ja\n"
         "[StringFileInfo\\040904b0]\nProductVersion=en\n"
         "[VarFileInfo]\nTranslation=0x0409, 0x04B0, 0x0411, 0x04B0\n",
         "Ver.:en"},
        {"short numbers are padded to four digits",
         "[StringFileInfo\\041104b0]\nProductVersion=1\n[VarFileInfo]\nTranslation=0x411,0x4b0\n",
         "Ver.:1"},
        {"paths ignore case", Japanese("[STRINGFILEINFO\\041104B0]\nPRODUCTVERSION=1\n"), "Ver.:1"},
        {"CRLF lines, spaces and comments",
         "; comment\r\n [ StringFileInfo\\041104b0 ] \r\n\r\n  ProductVersion = 1; 2 \r\n"
         "[VarFileInfo]\r\nTranslation = 0x0411 , 0x04b0\r\n",
         "Ver.:1; 2"},
        {"a value that just fits",
         Japanese("[StringFileInfo\\041104b0]\nProductVersion=" +
                  QByteArray::fromStdString(strLongest) + "\n"),
         "Ver.:" + strLongest},
        {"a value one byte too long",
         Japanese("[StringFileInfo\\041104b0]\nProductVersion=" +
                  QByteArray::fromStdString(strLongest) + "x\n"),
         ""},
    };
    for (const Case& c : cases) {
        // Comparing the optionals keeps a rejected block apart from an empty text, since nullopt
        // does not equal "".
        EXPECT_EQ(VersionTextFromBlock(c.block), c.expected) << c.name;
    }
}

TEST(CVersionText, ReadsTheBlockUntilItReadsAndThenNeverAgain) {
    const QByteArray good = Japanese("[StringFileInfo\\041104b0]\nProductVersion=3, 1\n");
    // The value alone has kVersionTextSize characters, so it is too long even before the prefix.
    const QByteArray tooLong = Japanese(
        "[StringFileInfo\\041104b0]\nProductVersion=" + QByteArray(kVersionTextSize, '9') + "\n");
    struct Case {
        const char* name;
        // What the reader gives at each read; the last again after the list runs out.
        std::vector<QByteArray> blocks;
        std::vector<std::string> texts;  // of successive calls
        int nReads;
    };
    // In the second case the empty block and the broken one are each read once and give "", the
    // third read succeeds, and the fourth call is answered without a read, which makes 3.
    const Case cases[] = {
        {"a good block", {good}, {"Ver.:3, 1", "Ver.:3, 1", "Ver.:3, 1"}, 1},
        {"no block, then a good one", {"", "[broken", good}, {"", "", "Ver.:3, 1", "Ver.:3, 1"}, 3},
        {"never a block", {""}, {"", "", ""}, 3},
        // The block did read; its text is empty for good.
        {"a value too long", {tooLong, good}, {"", ""}, 1},
    };
    for (const Case& c : cases) {
        int nReads = 0;
        CVersionText versionText([&] {
            // With the single block {""} the index stays 0 through all three reads. A case needs
            // at least one block, or size() - 1 would wrap round.
            const std::size_t i = std::min(static_cast<std::size_t>(nReads), c.blocks.size() - 1);
            ++nReads;
            return c.blocks[i];
        });
        for (const std::string& text : c.texts) {
            EXPECT_EQ(versionText.Get(), text) << c.name;
        }
        // The texts alone can't show that reading has stopped, as a good block read again would
        // give the same text; the count does.
        EXPECT_EQ(nReads, c.nReads) << c.name;
    }
}

}  // namespace
}  // namespace app
