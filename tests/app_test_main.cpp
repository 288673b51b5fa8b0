/*
 * Runs the GoogleTest suite inside one QApplication; the platform variable must be set before that
 * object is made.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/resources.h"

int main(int argc, char** argv) {
    // Real widgets, but no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    app::InitResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
