#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/status_dlg.h"

namespace {

// Run on a screen of two device pixels per pixel. The status line's shape follows the letters
// to the device pixel: no key-coloured pixel shows inside it, and no pixel of a letter falls
// outside it. Qt's own mask, in whole pixels of the window, covers the shape.
TEST(StatusDlgScaledTest, TheShapeFollowsTheLettersToTheDevicePixel) {
    app::CStatusDlg status;
    status.Create(nullptr);
    status.m_nStatusStage = 12;
    status.m_nStatusLevel = 3;
    status.m_nCorrect = 45;
    status.m_nWrong = 6;
    status.UpdateStatusText();
    status.show();
    QApplication::processEvents();
    ASSERT_EQ(status.devicePixelRatioF(), 2.0);

    // What the window paints, mask or not.
    const QImage look = status.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(look.size(), status.size() * 2);
    const QRegion& shape = status.ScreenShape();
    const QRegion mask = status.mask();
    int nLetterPixels = 0;
    int nMismatches = 0;
    for (int y = 0; y < look.height(); ++y) {
        for (int x = 0; x < look.width(); ++x) {
            const bool bLetter = look.pixel(x, y) != status.m_crKey.rgb();
            nLetterPixels += bLetter ? 1 : 0;
            nMismatches += shape.contains(QPoint(x, y)) != bLetter ? 1 : 0;
            if (bLetter) {
                EXPECT_TRUE(mask.contains(QPoint(x / 2, y / 2))) << x << "," << y;
            }
        }
    }
    EXPECT_GT(nLetterPixels, 200);
    EXPECT_EQ(nMismatches, 0);
}

}  // namespace
