#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/resources.h"

int main(int argc, char** argv) {
    // Real widgets, but no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    app::InitResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
