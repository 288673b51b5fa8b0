/*
 * Tests a stretcher that scales a frame to an output size, remembers it, and on the next call
 * redraws just what changed, returning the region it touched. Small helpers build flat, noisy or
 * one-pixel-thick images and count stray pixels. One group of tests checks single stretches
 * against rules that can be worked out by hand: flat colours, exact weights, ramps, means and
 * corners. The other keeps one stretcher alive over several updates and compares its image with
 * that of a new stretcher given the same frame. That comparison only means something if a first
 * stretch is itself right, so the two groups lean on each other. Random content comes from
 * generators with fixed seeds, each local to its test.
 */
#include "render/frame_stretcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace render {
namespace {

// The frame size used by nearly all the tests. The height is odd, so halving it to 220 gives a
// ratio slightly over two and output rows whose edges fall inside source rows.
constexpr QSize kField(684, 441);

QImage Filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Takes the low 24 bits of one draw and forces the top byte to 0xFF. Format_RGB32 expects that
// byte in memory, and the helpers that compare raw 32-bit words rely on it.
QRgb RandomColour(std::mt19937& random) {
    return 0xFF000000u | (static_cast<QRgb>(random()) & 0xFFFFFFu);
}

// Every pixel is drawn on its own, so neighbours rarely match and a sample taken from the wrong
// place shows up as a wrong colour.
QImage Noise(QSize size, std::mt19937& random) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = RandomColour(random);
        }
    }
    return image;
}

// A row, or a column, of pixels with the given reds.
QImage Line(const std::vector<int>& reds, bool bColumn) {
    const int length = static_cast<int>(reds.size());
    // The other axis is one pixel long, so a stretch along the line has nothing to blend across
    // it.
    QImage image(bColumn ? QSize(1, length) : QSize(length, 1), QImage::Format_RGB32);
    for (int i = 0; i < length; ++i) {
        image.setPixel(bColumn ? QPoint(0, i) : QPoint(i, 0),
                       qRgb(reds[static_cast<std::size_t>(i)], 0, 0));
    }
    return image;
}

// Uses a stretcher with no earlier frame, so the whole output is computed at once. This makes it
// the reference that updated stretchers are compared with.
QImage Stretch(const QImage& frame, QSize size) {
    FrameStretcher stretcher;
    stretcher.Update(frame, size);
    return stretcher.Stretched();
}

// Counts the pixels of `image` that are not `colour`, row by row so that 8K images stay quick.
long long CountOtherThan(const QImage& image, QRgb colour) {
    // One row of the wanted colour, for comparing whole rows with memcmp. Only a row that differs
    // somewhere is walked pixel by pixel.
    const std::vector<QRgb> flat(static_cast<std::size_t>(image.width()), colour);
    long long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::memcmp(row, flat.data(), flat.size() * sizeof(QRgb)) == 0) {
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            count += row[x] != colour ? 1 : 0;
        }
    }
    return count;
}

// The pixels that differ between two images of one size and lie outside `region`.
long long CountChangedOutside(const QImage& before, const QImage& after, const QRegion& region) {
    // Both images must have 32-bit pixels, and `before` must be at least as large as `after`,
    // whose width and height bound the loops.
    long long count = 0;
    for (int y = 0; y < after.height(); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* is = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        if (std::memcmp(was, is, static_cast<std::size_t>(after.width()) * sizeof(QRgb)) == 0) {
            continue;
        }
        for (int x = 0; x < after.width(); ++x) {
            // The conditional covers the whole && expression, and the region lookup, the costly
            // part, runs only for pixels that really differ.
            count += was[x] != is[x] && !region.contains(QPoint(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// With one axis kept, no pixel may take colour from its neighbours along that axis. A row cut out
// and stretched alone must therefore equal the same row of the full stretch.
TEST(FrameStretcher, CopiesAnAxisKeptAtItsLengthExactly) {
    std::mt19937 random(1);
    const QImage frame = Noise(kField, random);
    EXPECT_EQ(Stretch(frame, kField), frame);

    // Each row, or each column, comes out as it would stretched on its own.
    const QImage wide = Stretch(frame, {1368, 441});
    // Steps of 40 give rows 0 to 440, so the first and the last row are both among those compared.
    for (int y = 0; y < frame.height(); y += 40) {
        EXPECT_EQ(wide.copy(0, y, 1368, 1), Stretch(frame.copy(0, y, 684, 1), {1368, 1})) << y;
    }
    const QImage tall = Stretch(frame, {684, 1000});
    for (int x = 0; x < frame.width(); x += 60) {
        EXPECT_EQ(tall.copy(x, 0, 1, 1000), Stretch(frame.copy(x, 0, 1, 441), {1, 1000})) << x;
    }
}

// Blending equal values must give that value back, so the weights of each output pixel have to add
// up to exactly one after any rounding. A drift of a single level, 201 becoming 200, fails here.
TEST(FrameStretcher, KeepsAFlatColourExactlyFlat) {
    struct Case {
        QSize source;
        QSize output;
    };
    const Case cases[] = {
        {kField, {1, 1}},      {kField, {2, 3}},       {kField, {500, 300}},
        {kField, kField},      {kField, {1368, 882}},  {kField, {1920, 1080}},
        {kField, {2000, 200}}, {kField, {3840, 2160}}, {kField, {7680, 4320}},
        {kField, {1, 4320}},   {kField, {7680, 1}},    {{1, 1}, {333, 77}},
        {{1, 1}, {1, 1}},      {{3, 5}, {1, 1}},       {{3, 5}, {7, 2}},
    };
    // Three different channel values, so that swapped channels would show as well.
    const QRgb colour = qRgb(201, 77, 13);
    for (const Case& c : cases) {
        const QImage stretched = Stretch(Filled(c.source, colour), c.output);
        // Stops here on a wrong size, because the count below walks the image's own width and
        // height and would find nothing wrong in an empty one.
        ASSERT_EQ(stretched.size(), c.output);
        EXPECT_EQ(stretched.format(), QImage::Format_RGB32);
        EXPECT_EQ(CountOtherThan(stretched, colour), 0)
            << c.source.width() << "x" << c.source.height() << " -> " << c.output.width() << "x"
            << c.output.height();
    }
}

TEST(FrameStretcher, BlendsSourcePixelsWithTheirExactWeights) {
    struct Case {
        std::vector<int> source;
        int nOutput;
        std::vector<int> expected;
    };
    // Shrinking three pixels to two makes each footprint 1.5 pixels: (0 + 90/2) / 1.5 = 30 and
    // (90/2 + 255) / 1.5 = 200. Five to two gives 2.5 pixels: (10 + 20 + 30/2) / 2.5 = 18. The
    // mean of 0 and 255 is 127.5 and has to come out as 128, so halves round up.
    const Case cases[] = {
        // Growing: sample points at -0.25, 0.25, 0.75 and 1.25 source pixels, clamped.
        {{0, 200}, 4, {0, 50, 150, 200}},
        // And at -0.2, 0.4, 1, 1.6 and 2.2.
        {{0, 90, 255}, 5, {0, 36, 90, 189, 255}},
        // Shrinking: the mean over each output pixel's footprint, part pixels weighed in part.
        {{0, 90, 255}, 2, {30, 200}},
        {{10, 20, 30, 40, 50}, 2, {18, 42}},
        {{0, 255}, 1, {128}},
        {{17}, 1, {17}},
    };
    for (const Case& c : cases) {
        // The same numbers are expected across and down, so both axes must weigh and round alike.
        for (const bool bColumn : {false, true}) {
            const QSize size = bColumn ? QSize(1, c.nOutput) : QSize(c.nOutput, 1);
            const QImage stretched = Stretch(Line(c.source, bColumn), size);
            ASSERT_EQ(stretched.size(), size);
            std::vector<int> reds;
            reds.reserve(static_cast<std::size_t>(c.nOutput));
            for (int i = 0; i < c.nOutput; ++i) {
                reds.push_back(qRed(stretched.pixel(bColumn ? QPoint(0, i) : QPoint(i, 0))));
            }
            EXPECT_EQ(reds, c.expected)
                << c.source.size() << " -> " << c.nOutput << (bColumn ? " down" : " across");
        }
    }
}

// The colours meet between source columns 341 and 342. Only output pixels whose sample point lies
// strictly between those two may be a mixture; all others must keep their side's colour exactly.
TEST(FrameStretcher, GrowsAnEdgeIntoARampOnlyNearIt) {
    const QRgb left = qRgb(200, 40, 10);
    const QRgb right = qRgb(10, 90, 250);
    QImage frame = Filled(kField, left);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 342; x < frame.width(); ++x) {
            frame.setPixel(x, y, right);
        }
    }
    for (const int nWidth : {1368, 1920, 2052, 3840}) {
        SCOPED_TRACE(nWidth);
        const QImage stretched = Stretch(frame, {nWidth, 882});
        const double scale = nWidth / 684.0;
        int nRamp = 0;
        for (int x = 0; x < nWidth; ++x) {
            const QRgb pixel = stretched.pixel(x, 0);
            // The frame is the same in every row, so each output column must be of one colour.
            // That lets the rest of the loop look at row 0 alone.
            ASSERT_EQ(stretched.copy(x, 0, 1, 882), Filled({1, 882}, pixel)) << x;
            // Maps the centre of an output pixel back to source pixels. At width 1368 the scale is
            // 2, so x = 683 lands on 341.25 and x = 684 on 341.75, the only two ramp pixels.
            const double at = (x + 0.5) / scale - 0.5;
            if (at <= 341) {
                ASSERT_EQ(pixel, left) << x;
            } else if (at >= 342) {
                ASSERT_EQ(pixel, right) << x;
            } else {
                ++nRamp;
                // There is always a pixel to the left, since a ramp pixel lies beyond source
                // column 341. From left to right red falls while green and blue rise, so a step
                // the other way would be ringing or a misplaced sample.
                const QRgb before = stretched.pixel(x - 1, 0);
                EXPECT_LE(qRed(pixel), qRed(before)) << x;
                EXPECT_GE(qGreen(pixel), qGreen(before)) << x;
                EXPECT_GE(qBlue(pixel), qBlue(before)) << x;
            }
        }
        // The sample points are 1/scale apart, so at most scale of them, rounded up, fit between
        // two neighbouring source pixels.
        EXPECT_LE(nRamp, std::ceil(scale));
    }
}

// Each output pixel covers two black and two white pixels, a mean of 127.5, and either rounding is
// accepted. Picking single source pixels instead of averaging would give pure black or white.
TEST(FrameStretcher, ShrinksACheckerToGrey) {
    for (const QSize source : {QSize(2, 2), QSize(64, 48)}) {
        QImage checker(source, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                checker.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
        const QImage stretched = Stretch(checker, source / 2);
        for (int y = 0; y < stretched.height(); ++y) {
            for (int x = 0; x < stretched.width(); ++x) {
                const QRgb pixel = stretched.pixel(x, y);
                ASSERT_THAT(qRed(pixel), testing::AnyOf(127, 128)) << x << "," << y;
                ASSERT_EQ(qGreen(pixel), qRed(pixel));
                ASSERT_EQ(qBlue(pixel), qRed(pixel));
            }
        }
    }
}

// In an area mean every source pixel carries the same total weight, so the average of the whole
// image must survive. Rounding errors of single pixels cancel out over thousands of them, while
// always rounding down would shift the mean by about half a level, ten times the tolerance.
TEST(FrameStretcher, ShrinkingKeepsTheMeanColour) {
    const auto mean = [](const QImage& image, int shift) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                sum += (image.pixel(x, y) >> shift) & 0xFF;
            }
        }
        // The leading double makes the product, and so the division, floating point.
        return sum / (double{1} * image.width() * image.height());
    };
    std::mt19937 random(2);
    const QImage frame = Noise(kField, random);
    for (const QSize size : {QSize(500, 300), QSize(123, 97), QSize(683, 440), QSize(61, 37)}) {
        const QImage stretched = Stretch(frame, size);
        for (const int shift : {0, 8, 16}) {
            EXPECT_NEAR(mean(stretched, shift), mean(frame, shift), 0.05)
                << size.width() << "x" << size.height() << " channel at bit " << shift;
        }
    }
}

// When growing, the outermost sample points fall just outside the centres of the outermost source
// pixels and are clamped to them. Even at width 685 the first one is 0.5 * 684 / 685 - 0.5,
// slightly below zero, so no neighbour may mix in.
TEST(FrameStretcher, GrowsCornersToTheCornerColours) {
    std::mt19937 random(3);
    const QImage frame = Noise(kField, random);
    for (const QSize size : {QSize(685, 442), QSize(1368, 882), QSize(1920, 1080),
                             QSize(3840, 2160), QSize(7000, 500)}) {
        const QImage stretched = Stretch(frame, size);
        const int right = size.width() - 1;
        const int bottom = size.height() - 1;
        EXPECT_EQ(stretched.pixel(0, 0), frame.pixel(0, 0)) << size.width();
        EXPECT_EQ(stretched.pixel(right, 0), frame.pixel(683, 0)) << size.width();
        EXPECT_EQ(stretched.pixel(0, bottom), frame.pixel(0, 440)) << size.width();
        EXPECT_EQ(stretched.pixel(right, bottom), frame.pixel(683, 440)) << size.width();
    }
}

// The key promise: however a frame changes, updating gives the same bits as starting afresh,
// and every output pixel that changed lies in the returned region.
TEST(FrameStretcher, UpdatesMatchAStretchFromScratch) {
    struct Case {
        QSize source;
        QSize output;
    };
    const Case cases[] = {
        {kField, {1368, 882}}, {kField, {1920, 1080}}, {kField, {3840, 2160}},
        {kField, {500, 300}},  {kField, {1, 1}},       {kField, kField},
        {kField, {2000, 200}}, {kField, {301, 1777}},  {{37, 23}, {101, 7}},
        {{1, 1}, {5, 3}},
    };
    std::mt19937 random(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height() << " -> "
                                        << c.output.width() << "x" << c.output.height());
        QImage frame = Noise(c.source, random);
        FrameStretcher stretcher;
        // With nothing to compare against, the first update has to report the whole output as
        // changed.
        EXPECT_EQ(stretcher.Update(frame, c.output), QRegion(QRect(QPoint(), c.output)));
        // The frame carries over from round to round, so changes pile up. Round 4 makes small
        // changes right after a completely new frame, and round 6 right after the scattered dots,
        // which checks the state those larger updates leave behind.
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(round);
            const auto any = [&](int below) {
                return std::uniform_int_distribution<int>(0, below - 1)(random);
            };
            if (round == 3) {
                frame = Noise(c.source, random);
            } else if (round == 5) {
                // Scattered dots, more than are worth tracking one by one.
                for (int i = 0; i < 300; ++i) {
                    frame.setPixel(any(frame.width()), any(frame.height()), RandomColour(random));
                }
            } else {
                // A ball, a paddle and a line of text: a few small patches anywhere, borders
                // included.
                for (int i = 0, n = 1 + any(3); i < n; ++i) {
                    // The corner is picked inside the frame, so clipping can shorten the patch but
                    // never empty it.
                    const QRect patch =
                        QRect(any(frame.width()), any(frame.height()), 1 + any(40), 1 + any(25))
                            .intersected(frame.rect());
                    const QRgb colour = RandomColour(random);
                    // QRect's bottom() and right() are the last row and column inside the
                    // rectangle, hence <= in both loops.
                    for (int y = patch.top(); y <= patch.bottom(); ++y) {
                        for (int x = patch.left(); x <= patch.right(); ++x) {
                            frame.setPixel(x, y, colour);
                        }
                    }
                }
            }
            // A copy by value keeps the old pixels: QImage shares its data until one side writes,
            // and the update's writing then separates the two.
            const QImage before = stretcher.Stretched();
            const QRegion region = stretcher.Update(frame, c.output);
            // Ends the test at the first mismatch, as later rounds would build on an image already
            // wrong.
            ASSERT_EQ(stretcher.Stretched(), Stretch(frame, c.output));
            // The region may hold pixels that did not change, but it must stay inside the output
            // and miss none that did.
            EXPECT_TRUE((region - QRegion(QRect(QPoint(), c.output))).isEmpty());
            EXPECT_EQ(CountChangedOutside(before, stretcher.Stretched(), region), 0);
        }
    }
}

// A caller that knows where the frame may have changed names it, and only those pixels are
// compared; the result is the same as comparing everything. The patches change, and the hint is
// the patches a pixel wider, as the game gives it: one patch, a ball's two places side by side in
// the same rows, patches in different rows that share a band of tiles, and a patch over the edges.
TEST(FrameStretcher, AHintOfWhereTheFrameMayDifferGivesTheSameStretch) {
    struct Case {
        const char* what;
        std::vector<QRect> patches;
    };
    const std::vector<Case> cases = {
        {"one patch", {QRect(100, 200, 30, 12)}},
        {"side by side", {QRect(100, 200, 20, 20), QRect(300, 205, 20, 20)}},
        {"one band of tiles", {QRect(40, 3, 20, 5), QRect(200, 9, 20, 20), QRect(600, 30, 9, 9)}},
        {"over the edges", {QRect(-5, -5, 20, 20), QRect(670, 430, 20, 20)}},
    };
    std::mt19937 random(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage frame = Noise(kField, random);
        FrameStretcher stretcher;
        stretcher.Update(frame, {1368, 882});
        // The frame is unchanged here, so an empty hint is truthful and nothing may be reported.
        EXPECT_TRUE(stretcher.Update(frame, {1368, 882}, QRegion()).isEmpty());
        QRegion hint;
        for (const QRect& patch : c.patches) {
            // Keeps setPixel within the frame: the patch at (-5, -5) of 20 by 20 becomes (0, 0) to
            // (14, 14).
            const QRect inside = patch.intersected(frame.rect());
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    frame.setPixel(x, y, RandomColour(random));
                }
            }
            // The hint is built from the unclipped patch, so it can reach past the frame. For the
            // patch at (-5, -5) it starts at (-6, -6), and the update has to cope with that.
            hint += patch.adjusted(-1, -1, 1, 1);
        }
        EXPECT_FALSE(stretcher.Update(frame, {1368, 882}, hint).isEmpty());
        EXPECT_EQ(stretcher.Stretched(), Stretch(frame, {1368, 882}));
        // The new frame is taken in whole: compared all over, nothing differs from it.
        EXPECT_TRUE(stretcher.Update(frame, {1368, 882}).isEmpty());
    }
}

// Dots changed and changed back make updates only a few pixels wide, which work through
// the pixels one by one where a whole frame goes several at a time; both must agree.
TEST(FrameStretcher, RestoringAFrameRestoresItsStretchExactly) {
    std::mt19937 random(9);
    // One size near half, one equal, one shrinking unevenly, one exactly three times as large, and
    // one that grows across while it shrinks down.
    for (const QSize size :
         {QSize(342, 220), kField, QSize(500, 300), QSize(2052, 1323), QSize(1000, 150)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage frame = Noise(kField, random);
        FrameStretcher stretcher;
        stretcher.Update(frame, size);
        // A deep copy, so that the reference shares no pixels with the image the stretcher goes on
        // drawing into.
        const QImage whole = stretcher.Stretched().copy();
        for (int round = 0; round < 50; ++round) {
            QImage dotted = frame.copy();
            for (int i = 0; i < 20; ++i) {
                const QPoint at(std::uniform_int_distribution<int>(0, kField.width() - 1)(random),
                                std::uniform_int_distribution<int>(0, kField.height() - 1)(random));
                // Inverts the three channels and keeps the top byte. No channel value equals its
                // own inverse, since v = 255 - v has no whole solution, so each inversion is a
                // real change.
                dotted.setPixel(at, dotted.pixel(at) ^ 0x00FFFFFFu);
            }
            // Two partial updates in a row: the first draws the dots, the second has to take them
            // out again without a trace of rounding left over.
            stretcher.Update(dotted, size);
            stretcher.Update(frame, size);
            ASSERT_EQ(stretcher.Stretched(), whole) << round;
        }
    }
}

// Here the region must match exactly; one that is merely large enough fails.
TEST(FrameStretcher, RewritesOnlyWhatAChangedPixelDecides) {
    struct Case {
        QSize output;
        QPoint changed;
        QRect reach;  // the output pixels whose taps include the changed source pixel
    };
    // At three times the size, output x samples source (x + 0.5) / 3 - 0.5. For source column 100,
    // x = 299 gives 99.33 and x = 303 gives 100.67, both less than one pixel away, while 298 and
    // 304 land exactly on 99 and 101 and give column 100 no weight. When halving, output row 25
    // covers source rows 50.1 to 52.1, which takes in all of row 51.
    const Case cases[] = {
        // Three times wider and taller: samples within one source pixel of the changed one.
        {{2052, 1323}, {100, 200}, QRect(QPoint(299, 599), QPoint(303, 603))},
        {{2052, 1323}, {0, 0}, QRect(QPoint(0, 0), QPoint(3, 3))},
        {{2052, 1323}, {683, 440}, QRect(QPoint(2048, 1319), QPoint(2051, 1322))},
        // Half as wide and tall: only the one output pixel covering it.
        {{342, 220}, {101, 51}, QRect(50, 25, 1, 1)},
        {kField, {7, 9}, QRect(7, 9, 1, 1)},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        QImage frame = Noise(kField, random);
        FrameStretcher stretcher;
        stretcher.Update(frame, c.output);
        // Flipping the top bit moves each channel by 128, enough to alter even the output pixels
        // that give this source pixel a small weight.
        frame.setPixel(c.changed, frame.pixel(c.changed) ^ 0x808080u);
        EXPECT_EQ(stretcher.Update(frame, c.output), QRegion(c.reach))
            << c.output.width() << " " << c.changed.x() << "," << c.changed.y();
    }
}

TEST(FrameStretcher, LeavesAnUnchangedFrameAlone) {
    std::mt19937 random(6);
    QImage frame = Noise(kField, random);
    FrameStretcher stretcher;
    stretcher.Update(frame, {1920, 1080});
    // Only the address is kept. Holding a QImage copy would share the pixels, and the next write
    // would then move the stretcher's image to new memory and defeat the check at the end.
    // constBits() does not detach, unlike bits().
    const uchar* bits = stretcher.Stretched().constBits();
    EXPECT_TRUE(stretcher.Update(frame, {1920, 1080}).isEmpty());
    // The copy has its own pixel memory, so finding it unchanged takes a comparison of contents,
    // not of image identity.
    EXPECT_TRUE(stretcher.Update(frame.copy(), {1920, 1080}).isEmpty());

    // Changes are drawn into the same image, not a new one.
    frame.setPixel(300, 200, qRgb(1, 2, 3));
    EXPECT_FALSE(stretcher.Update(frame, {1920, 1080}).isEmpty());
    EXPECT_EQ(stretcher.Stretched().constBits(), bits);
}

TEST(FrameStretcher, RedoesEverythingForANewSizeOrAfterReset) {
    std::mt19937 random(7);
    const QImage frame = Noise(kField, random);
    const QImage other = Noise({600, 400}, random);
    FrameStretcher stretcher;
    struct Step {
        const char* what = nullptr;
        const QImage* frame = nullptr;
        QSize output;
        bool reset = false;
    };
    // The order matters, as one stretcher goes through all the steps. Each of the middle steps
    // changes a single thing from the one before, and the reset step repeats the previous frame
    // and size, so only Reset can account for its full region.
    const Step steps[] = {
        {"first frame", &frame, {1920, 1080}, false},
        {"new output width", &frame, {1921, 1080}, false},
        {"new output height", &frame, {1921, 1000}, false},
        {"new frame size", &other, {1921, 1000}, false},
        {"reset", &other, {1921, 1000}, true},
        {"back to the first", &frame, {1920, 1080}, false},
    };
    for (const Step& step : steps) {
        if (step.reset) {
            stretcher.Reset();
        }
        EXPECT_EQ(stretcher.Update(*step.frame, step.output), QRegion(QRect(QPoint(), step.output)))
            << step.what;
        EXPECT_EQ(stretcher.Stretched(), Stretch(*step.frame, step.output)) << step.what;
    }
}

// Input that cannot be stretched must clear the result instead of leaving the previous image in
// place. Sides one past kMaxSide count as such input, for the output and for the frame alike.
TEST(FrameStretcher, GivesANullImageForNothingToStretch) {
    struct Case {
        const char* what;
        QImage frame;
        QSize output;
    };
    const Case cases[] = {
        {"null frame", QImage(), {100, 100}},
        {"invalid size", Filled(kField, qRgb(1, 2, 3)), QSize()},
        {"no width", Filled(kField, qRgb(1, 2, 3)), {0, 10}},
        {"no height", Filled(kField, qRgb(1, 2, 3)), {10, 0}},
        {"negative", Filled(kField, qRgb(1, 2, 3)), {-5, 5}},
        {"too wide", Filled(kField, qRgb(1, 2, 3)), {FrameStretcher::kMaxSide + 1, 10}},
        {"too tall", Filled(kField, qRgb(1, 2, 3)), {10, FrameStretcher::kMaxSide + 1}},
        {"frame too wide", Filled({FrameStretcher::kMaxSide + 1, 1}, qRgb(1, 2, 3)), {10, 10}},
    };
    const QImage frame = Filled(kField, qRgb(9, 8, 7));
    for (const Case& c : cases) {
        FrameStretcher stretcher;
        // Starts from a good stretch, so that there is an old image and an old frame to drop.
        stretcher.Update(frame, {800, 600});
        EXPECT_TRUE(stretcher.Update(c.frame, c.output).isEmpty()) << c.what;
        EXPECT_TRUE(stretcher.Stretched().isNull()) << c.what;
        // The same frame and size as before the rejected call, yet the whole output is reported:
        // the rejected call must also have made the stretcher forget the frame it was comparing
        // with.
        EXPECT_EQ(stretcher.Update(frame, {800, 600}), QRegion(0, 0, 800, 600)) << c.what;
        EXPECT_EQ(stretcher.Stretched(), Filled({800, 600}, qRgb(9, 8, 7))) << c.what;
    }
}

// Small enough a frame that Qt converts it on this thread: its conversion threads are not
// visible to ThreadSanitizer.
TEST(FrameStretcher, ConvertsFramesOfOtherFormats) {
    std::mt19937 random(8);
    QImage frame = Noise({300, 200}, random);
    const QImage::Format formats[] = {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGB888, QImage::Format_RGB16};
    for (const QImage::Format format : formats) {
        SCOPED_TRACE(format);
        FrameStretcher stretcher;
        // The first round stretches from nothing. The second changes one pixel and updates a
        // stretcher that already holds a converted frame, so conversion is tried together with
        // comparison.
        for (int round = 0; round < 2; ++round) {
            frame.setPixel(10 * round, 5, RandomColour(random));
            const QImage converted = frame.convertToFormat(format);
            stretcher.Update(converted, {1000, 700});
            // The reference is made from the converted image, not from the original frame, because
            // Format_RGB16 keeps only 5 or 6 bits of a channel and the lost bits cannot come back.
            EXPECT_EQ(stretcher.Stretched(),
                      Stretch(converted.convertToFormat(QImage::Format_RGB32), {1000, 700}));
        }
    }
}

}  // namespace
}  // namespace render
