// What the program reads from its own executable on Windows: the version resource, the About
// item's label and the icon. The test program carries the same resources as the game.
#include <windows.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/windows_version.h"
#include "res/resource_ids.h"
#include "res/version.h"

namespace {

std::wstring NativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// The running executable's version is read from its resource; files with no version resource,
// or no file at all, give no version, and no error.
TEST(WindowsVersionTest, OnlyAFileWithAVersionResourceHasAVersion) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain.exe")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("MZ not a program");
    plain.close();
    EXPECT_EQ(app::ReadVersionText(NativePath(plain.fileName())), std::nullopt);
    EXPECT_EQ(app::ReadVersionText(NativePath(dir.filePath(QStringLiteral("missing.exe")))),
              std::nullopt);
    EXPECT_EQ(app::ReadVersionText(NativePath(QCoreApplication::applicationFilePath())),
              std::optional<std::string>("Ver.:" MW_VERSION_STRING));
}

// The text comes from the file's own resource: a copy of this program whose version strings
// read otherwise gives the other version.
TEST(WindowsVersionTest, TheVersionIsTheResourcesOwn) {
    QFile self(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    QByteArray bytes = self.readAll();
    const auto utf16 = [](const char* pszText) {
        const QString text = QString::fromLatin1(pszText);
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const QByteArray ours = utf16(MW_VERSION_STRING);
    const QByteArray other = utf16("9, 8, 7, 654");
    ASSERT_EQ(ours.size(), other.size());
    ASSERT_TRUE(bytes.contains(ours));
    bytes.replace(ours, other);

    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile copy(dir.filePath(QStringLiteral("other.exe")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    copy.close();
    EXPECT_EQ(app::ReadVersionText(NativePath(copy.fileName())),
              std::optional<std::string>("Ver.:9, 8, 7, 654"));
}

TEST(WindowsResourcesTest, TheAboutItemsLabelAndTheIconAreThere) {
    wchar_t szLabel[64]{};  // NOLINT(*-avoid-c-arrays)
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, szLabel, 64), 0);
    EXPECT_EQ(QString::fromWCharArray(szLabel), QStringLiteral("Mathwall2 のﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    // The icon's directory: a header of three words, then an entry of 14 bytes per picture,
    // whose first byte is its width (0 for 256).
    const HMODULE hModule = GetModuleHandleW(nullptr);
    const HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(hInfo, nullptr);
    const auto* pDirectory =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(hModule, hInfo)));
    ASSERT_NE(pDirectory, nullptr);
    std::vector<int> sides;
    const int nCount = pDirectory[4] | (pDirectory[5] << 8);
    for (int i = 0; i < nCount; ++i) {
        const int nWidth = pDirectory[6 + 14 * i];
        sides.push_back(nWidth == 0 ? 256 : nWidth);
    }
    EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 256}));
}

}  // namespace
