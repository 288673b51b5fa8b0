#include <gtest/gtest.h>

#include "app/keypad_place.h"

namespace {

// A 1920 x 1080 screen with a 30-pixel panel at the top; a keypad 101 x 139; a frame 4 pixels
// wide on the right.
TEST(KeypadPlaceTest, HangsBesideTheWindowWhereItFitsAndInsideItWhereNot) {
    const QRect available(0, 30, 1920, 1050);
    const QSize keypad(101, 139);
    const struct {
        const char* what;
        QRect client;
        QPoint place;
    } cases[] = {
        {"room beside the frame", {100, 200, 684, 441}, {788, 200}},
        {"just room", {1131, 200, 684, 441}, {1819, 200}},
        {"a pixel short: inside the window's right edge", {1132, 200, 684, 441}, {1715, 200}},
        {"maximised", {0, 55, 1920, 1021}, {1819, 55}},
        {"reaching past the screen's right edge: inside the screen's",
         {1500, 200, 684, 441},
         {1819, 200}},
        {"past the screen's left edge", {-800, 200, 684, 441}, {0, 200}},
        {"above the available area: level with its top", {100, 0, 684, 441}, {788, 30}},
        {"low on the screen: as far up as it must", {100, 1000, 684, 441}, {788, 941}},
        {"a window narrower than the keypad, at the right edge", {1880, 200, 40, 20}, {1819, 200}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::KeypadPlace(c.client, 4, keypad, available), c.place) << c.what;
    }
}

TEST(KeypadPlaceTest, HangsBesideTheWindowWhenNoScreenIsKnown) {
    EXPECT_EQ(app::KeypadPlace({3000, -50, 684, 441}, 4, {101, 139}, {}), QPoint(3688, -50));
}

// A second screen to the right of the first: the keypad goes on the window's screen.
TEST(KeypadPlaceTest, StaysOnTheScreenItIsGiven) {
    EXPECT_EQ(app::KeypadPlace({2600, 200, 684, 441}, 4, {101, 139}, {1920, 0, 1280, 1024}),
              QPoint(3099, 200));
}

}  // namespace
