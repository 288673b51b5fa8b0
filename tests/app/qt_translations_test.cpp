/*
 * Checks in which language the quit question shows its Yes and No buttons, for several settings of
 * the desktop's language. The parent test starts this same program once per row, with the language
 * and a marker variable in its environment and a filter that picks the child test. The child opens
 * the real question, prints both labels and answers No; the parent then looks for them in the
 * child's output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/main_dlg.h"
#include "app/qt_translations.h"
#include "tests/support/child_language.h"
#include "tests/support/main_dlg_access.h"

namespace {

// Qt reads the desktop's language once, when the application starts, so each language is
// tried in a process of its own: this test program again, running only the child below.
constexpr const char* kChildSwitch = "MW_QUIT_BUTTONS_CHILD";

// Prints the buttons of the quit question, as start-up sets up the program, then answers No.
TEST(QuitButtonsChild, PrintsTheButtons) {
    // In an ordinary run of the whole program the variable is unset and the child is skipped.
    if (!qEnvironmentVariableIsSet(kChildSwitch)) {
        GTEST_SKIP() << "run by QtTranslationsTest in a process of its own";
    }
    test::TakeChildLanguage();
    const app::QtTranslations translations;
    app::CMathwall2Dlg dlg;
    dlg.show();
    // Queued before OnCancel(), which blocks in the question's own event loop; the timer fires
    // inside that loop, where the box is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        std::printf("buttons:%s|%s\n", qUtf8Printable(pBox->button(QMessageBox::Yes)->text()),
                    qUtf8Printable(pBox->button(QMessageBox::No)->text()));
        std::fflush(stdout);
        pBox->button(QMessageBox::No)->click();
    });
    app::MainDlgTestAccess(dlg).OnCancel();
}

TEST(QtTranslationsTest, TheQuitQuestionsButtonsFollowTheDesktopsLanguage) {
    struct Row {
        const char* pszLang;
        const char* pszLcAll;
        const char* pszButtons;
    };
    // LC_ALL outranks LANG, so the second row expects Japanese although LANG is C.UTF-8.
    for (const Row& row : {
             Row{"ja_JP.UTF-8", "", "はい(&Y)|いいえ(&N)"},
             Row{"C.UTF-8", "ja_JP.UTF-8", "はい(&Y)|いいえ(&N)"},
             Row{"C.UTF-8", "", "&Yes|&No"},
             Row{"C", "", "&Yes|&No"},
             Row{"en_US.UTF-8", "", "&Yes|&No"},
         }) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildSwitch), QStringLiteral("1"));
        test::GiveChildLanguage(environment, row.pszLang, row.pszLcAll);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=QuitButtonsChild.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        // A skipped child exits with 0 as well, so only the label check shows that the question
        // really came up.
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_THAT(output.toStdString(),
                    testing::HasSubstr(std::string("buttons:") + row.pszButtons))
            << "LANG=" << row.pszLang << " LC_ALL=" << row.pszLcAll;
    }
}

}  // namespace
