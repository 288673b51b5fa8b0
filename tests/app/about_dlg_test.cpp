/*
 * Checks the about box from the bottom up: first the version text and the dialog-unit arithmetic
 * on plain values, then the icon images, then a real CAboutDlg. The dialog tests find their
 * controls by object name, so renaming a control breaks them. Control rectangles are kept in
 * dialog units in one table and turned into pixels through the metrics of the dialog's own font,
 * so the expected layout follows the font that is installed.
 */
#include "app/about_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "app/dialog_units.h"
#include "app/program_icon.h"
#include "app/strings.h"
#include "tests/support/template_layout.h"

namespace app {
namespace {

TEST(AboutVersionLine, TurnsCommasIntoDashesAndSemicolonsIntoFullStops) {
    struct Case {
        const char* pszVersion;
        QString expected;
    };
    // Each separator is replaced on its own, so runs of them stay as long as they were, and an
    // empty version still leaves the name with its trailing space. Markup, ampersands and
    // full-width digits pass through untouched.
    const Case cases[] = {
        {"Ver.:2, 0, 1, 113", QStringLiteral("Mathwall Ver.:2- 0- 1- 113")},
        {"", QStringLiteral("Mathwall ")},
        {"Ver.:1;2,3;;,", QStringLiteral("Mathwall Ver.:1.2-3..-")},
        {"Ver.:&A <b>２</b>", QStringLiteral("Mathwall Ver.:&A <b>２</b>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AboutVersionLine(c.pszVersion), c.expected) << c.pszVersion;
    }
}

TEST(ScaleDialogUnits, RoundsHalvesAwayFromZero) {
    struct Case {
        int nValue, nUnit, nDivisor, nExpected;
    };
    // 3 * 6 / 4 is 4.5 and gives 5, while 5 * 13 / 8 is 8.125 and gives 8. The negative case tells
    // rounding away from zero from rounding up: -1.5 has to become -2, not -1.
    const Case cases[] = {
        {1, 6, 4, 2}, {3, 6, 4, 5}, {5, 13, 8, 8}, {3, 13, 8, 5}, {0, 7, 4, 0}, {-1, 6, 4, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleDialogUnits(c.nValue, c.nUnit, c.nDivisor), c.nExpected)
            << c.nValue << " * " << c.nUnit << " / " << c.nDivisor;
    }
}

TEST(DialogRect, ConvertsTheCornersSoThatTouchingRectanglesStillTouch) {
    struct Case {
        DialogBaseUnits units{};
        QRect dialog;  // in dialog units
        QRect expected;
    };
    // With 7 by 16 units the left edge 178 lands on 311.5, so 312, and the right edge 228 on 399,
    // which makes 87 pixels. Scaling the width of 50 by itself would give 87.5, so 88, and overlap
    // a neighbour by a pixel. The - 1 is there because QRect's two-point constructor takes the
    // last pixel inside.
    const Case cases[] = {
        {{4, 8}, QRect(11, 17, 20, 20), QRect(11, 17, 20, 20)},
        {{6, 13}, QRect(11, 17, 20, 20), QRect(QPoint(17, 28), QPoint(47 - 1, 60 - 1))},
        {{7, 16}, QRect(178, 7, 50, 14), QRect(QPoint(312, 14), QPoint(399 - 1, 42 - 1))},
    };
    for (const Case& c : cases) {
        const QRect& d = c.dialog;
        EXPECT_EQ(DialogRect(c.units, d.x(), d.y(), d.width(), d.height()), c.expected)
            << c.units.cx << "x" << c.units.cy;
    }
    // Side by side, one dialog unit wide each: with 7 pixels to 4 units some are 2 pixels wide
    // and some 1, and none leaves a gap or overlaps its neighbour.
    const DialogBaseUnits units{7, 13};
    // The edges fall on 0, 2, 4, 5, 7 and so on. QRect::right() is the last pixel inside, hence
    // the + 1.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(DialogRect(units, x, 0, 1, 1).right() + 1, DialogRect(units, x + 1, 0, 1, 1).x())
            << x;
    }
    EXPECT_EQ(DialogSize(units, 235, 55), QSize(411, 89));
}

TEST(ProgramIcon, HasEveryDrawnSize) {
    for (const int nSize : kIconSizes) {
        const QImage image(IconResourcePath(nSize));
        EXPECT_EQ(image.size(), QSize(nSize, nSize)) << nSize;
        EXPECT_TRUE(ProgramIcon().availableSizes().contains(QSize(nSize, nSize))) << nSize;
    }
}

// Where a control of the box belongs, in dialog units.
struct Placement {
    // The object name that findChild looks for.
    const char* pszName = nullptr;
    QRect dialog;
};
const Placement kPlacements[] = {
    {"icon", QRect(11, 17, 20, 20)},
    {"version", QRect(40, 10, 119, 8)},
    {"notice", QRect(40, 25, 119, 8)},
    {"ok", QRect(178, 7, 50, 14)},
};

TEST(CAboutDlg, ShowsTheCaptionTheVersionAndTheNotice) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Mathwall2のﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_TRUE(dlg.isModal());

    const auto* pVersion = dlg.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(pVersion, nullptr);
    // This literal has to change together with the project version, since the check below compares
    // the same label with the build's numbers.
    EXPECT_EQ(pVersion->text(), QStringLiteral("Mathwall Ver.:2- 0- 1- 113"));
    // The numbers are the ones the build was given, the version of the program that runs.
    const QStringList numbers = QString::fromLatin1(MW_PROJECT_VERSION).split(u'.');
    EXPECT_EQ(pVersion->text(), QStringLiteral("Mathwall Ver.:") + numbers.join(u"- "));
    // As plain text, a < or & in the version is shown as it stands.
    EXPECT_EQ(pVersion->textFormat(), Qt::PlainText);

    const auto* pNotice = dlg.findChild<QLabel*>(QStringLiteral("notice"));
    ASSERT_NE(pNotice, nullptr);
    EXPECT_EQ(pNotice->text(), Text(kszLegalNotice));

    // The lines are cut where their labels end.
    const QFontMetrics fm(dlg.font());
    for (const QLabel* pLine : {pVersion, pNotice}) {
        EXPECT_LE(fm.horizontalAdvance(pLine->text()), pLine->width())
            << pLine->text().toStdString();
    }

    const auto* pIcon = dlg.findChild<QLabel*>(QStringLiteral("icon"));
    ASSERT_NE(pIcon, nullptr);
    const QPixmap pixmap = pIcon->pixmap();
    EXPECT_FALSE(pixmap.isNull());
    EXPECT_TRUE(QRect(QPoint(), pIcon->size()).contains(QRect(QPoint(), pixmap.size())));
    // Shown at a size it was drawn at, not scaled.
    EXPECT_NE(std::find(kIconSizes.begin(), kIconSizes.end(), pixmap.width()), kIconSizes.end())
        << pixmap.width();

    const auto* pOk = dlg.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(pOk, nullptr);
    EXPECT_EQ(pOk->text(), QStringLiteral("OK"));
    EXPECT_TRUE(pOk->isDefault());
}

TEST(CAboutDlg, IsLaidOutInDialogUnitsOfAJapaneseNinePointFont) {
    CAboutDlg dlg;
    // QFontInfo tells which font was really matched, not the one asked for, so this needs a
    // Japanese font on the system.
    const QFontInfo fontInfo(dlg.font());
    EXPECT_EQ(fontInfo.pointSize(), 9);
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Japanese).contains(fontInfo.family()))
        << fontInfo.family().toStdString();

    const QFontMetrics fm(dlg.font());
    EXPECT_EQ(dlg.size(), test::TemplateSize(fm, 235, 55));
    // Equal limits keep the user from resizing the box.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    std::vector<QRect> placed;
    for (const Placement& p : kPlacements) {
        const auto* pControl = dlg.findChild<QWidget*>(QLatin1String(p.pszName));
        ASSERT_NE(pControl, nullptr) << p.pszName;
        const QRect& d = p.dialog;
        EXPECT_EQ(pControl->geometry(), test::TemplateRect(fm, d.x(), d.y(), d.width(), d.height()))
            << p.pszName;
        EXPECT_TRUE(dlg.rect().contains(pControl->geometry())) << p.pszName;
        // Comparing with the controls already placed covers each pair once.
        for (const QRect& other : placed) {
            EXPECT_FALSE(other.intersects(pControl->geometry())) << p.pszName;
        }
        placed.push_back(pControl->geometry());
    }
}

TEST(CAboutDlg, ClosesOnOkEnterAndEscape) {
    struct Case {
        const char* name;
        int nKey;  // 0: the OK button is clicked
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {"OK", 0, QDialog::Accepted},
        {"Return", Qt::Key_Return, QDialog::Accepted},
        {"Enter", Qt::Key_Enter, QDialog::Accepted},
        {"Escape", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        CAboutDlg dlg;
        // Rejected is 0, which is also a new dialog's result, so without this the Escape case
        // could not tell a set result from an untouched one.
        dlg.setResult(-1);
        // Unlike exec(), show() returns at once, which lets the test send the input itself.
        dlg.show();
        ASSERT_TRUE(dlg.isVisible()) << c.name;
        if (c.nKey == 0) {
            dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        } else {
            // Keys go where the keyboard focus is, and up from there.
            QWidget* pTarget = dlg.focusWidget() != nullptr ? dlg.focusWidget() : &dlg;
            QKeyEvent press(QEvent::KeyPress, c.nKey, Qt::NoModifier);
            // sendEvent delivers before it returns, so the outcome can be checked straight away.
            QCoreApplication::sendEvent(pTarget, &press);
        }
        EXPECT_FALSE(dlg.isVisible()) << c.name;
        EXPECT_EQ(dlg.result(), c.result) << c.name;
    }
}

}  // namespace
}  // namespace app
