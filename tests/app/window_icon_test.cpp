// The main window's icon as Qt shows it, at each size as it was drawn for that size. On Windows
// the window takes the executable's icon resource instead, at the sizes the system asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <chrono>

#include "app/main_dlg.h"
#include "game/globals.h"
#include "tests/support/main_dlg_access.h"

namespace {

QImage Shown(const QIcon& icon, int nSize) {
    return icon.pixmap(QSize(nSize, nSize)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Title bars and task bars have the icon's smaller sizes from the start, before the first
// frame brings the largest.
TEST(MainDlgStartTest, TheWindowShowsWithTheIconsSmallerSizes) {
    game::g_bUserPause = 0;
    game::g_bQuitPause = 0;
    app::CMathwall2Dlg dlg;
    dlg.show();
    const QList<QSize> sizes = dlg.windowIcon().availableSizes();
    for (const int nSize : {16, 24, 32, 48}) {
        EXPECT_TRUE(sizes.contains(QSize(nSize, nSize))) << nSize;
    }
}

// The sizes title bars and task bars show from the first showing on, the largest from the
// first frame on, which the companions follow.
TEST(WindowIconTest, TheWindowCarriesTheProgramsIconAtEveryDrawnSize) {
    game::g_bUserPause = 0;
    game::g_bQuitPause = 0;
    app::CMathwall2Dlg dlg;
    const QIcon firstIcon = dlg.windowIcon();
    dlg.show();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!app::MainDlgTestAccess(dlg).Keypad().isVisible() &&
           std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
    }
    const QIcon icon = dlg.windowIcon();
    for (const int nSize : {16, 24, 32, 48, 256}) {
        const QImage drawn = QImage(QStringLiteral(":/icons/mathwall2-%1.png").arg(nSize))
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(nSize, nSize));
        EXPECT_EQ(Shown(icon, nSize), drawn) << nSize;
        if (nSize <= 48) {
            EXPECT_EQ(Shown(firstIcon, nSize), drawn) << nSize << " at the first showing";
        }
    }
}

}  // namespace
