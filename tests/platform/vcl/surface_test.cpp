/*
 * Checks what the owner-drawn surface paints and presents, how a block of its front picture is
 * scrolled, and a whole slide made of both. The test pictures carry colours that depend on the
 * position, so a pixel tells where it came from. The slide runs on a fake clock, which must exist
 * before the first time is read; OnPresent gathers the frames and their times, and these are then
 * compared with pictures worked out without any scrolling.
 */
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/surface.h"
#include "tests/support/test_font.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <vector>

namespace {

using namespace vcl;

// Column x has the value 2x in green or in red, so a pixel names both its column and its picture.
// Widths up to 128 fit in a colour value: column 127 gives 254.
QImage columns(int width, int height, bool green)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, green ? QColor(0, x * 2, 0) : QColor(x * 2, 0, 0));
    return image;
}

TEST(Surface, WhatIsPresentedIsTheFrontPicture)
{
    ASSERT_FALSE(zv::test::loadTestFont().isEmpty());
    TOwnerDrawSurface surface;
    surface.resize(120, 60);
    surface.show();
    TCanvas& canvas = surface.Canvas();
    canvas.Brush.Color = clNavy;
    canvas.FillRect(Rect(0, 0, 120, 60));
    canvas.Brush.Color = clYellow;
    canvas.Rectangle(10, 10, 50, 30);
    canvas.Font.Color = clWhite;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(60, 20, QStringLiteral("Zorvane"));
    surface.PresentAll();
    // QImage compares formats too, hence the conversion of the grabbed picture.
    EXPECT_EQ(surface.grab().toImage().convertToFormat(QImage::Format_RGB32), surface.Front());
    EXPECT_EQ(surface.PresentCount(), 1);
}

TEST(Surface, ScrollBlockReturnsTheUncoveredStrip)
{
    TOwnerDrawSurface surface;
    surface.resize(100, 40);
    surface.Front() = columns(100, 40, false);
    // The block spans columns 10 to 59; moved left by 5 it leaves columns 55 to 59 uncovered.
    // Right edges are exclusive, hence the 60.
    EXPECT_EQ(surface.ScrollBlock(Rect(10, 0, 60, 40), -5, 0), Rect(55, 0, 60, 40));
    EXPECT_EQ(surface.Front().pixelColor(10, 0), QColor(30, 0, 0)) << "column 15 moved to 10";
    EXPECT_EQ(surface.Front().pixelColor(9, 0), QColor(18, 0, 0)) << "outside the block";
    EXPECT_EQ(surface.ScrollBlock(Rect(0, 0, 100, 40), 0, 7), Rect(0, 0, 100, 7));
    EXPECT_EQ(surface.ScrollBlock(Rect(0, 0, 100, 40), 0, -40), Rect(0, 0, 100, 40)) << "all uncovered";
}

// Every direction a slide takes, on pictures of 4 and 3 bytes a pixel: inside the block each
// pixel that stays covered comes from (x - dx, y - dy); nothing outside the block changes.
TEST(Surface, ScrollImageBlockMovesThePixelsOfTheBlockOnly)
{
    const TRect block = Rect(5, 4, 35, 26);
    const QPoint moves[] = {{-5, 0}, {5, 0}, {0, -7}, {0, 7}, {3, -4}, {-3, 4}};
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        QImage before(40, 30, format);
        // Red reaches 195 and green 203, both within a byte, so no two pixels look alike.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 30; ++y)
                before.setPixel(x, y, qRgb(x * 5, y * 7, 1));
        for (const QPoint move : moves) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << " move " << move.x() << "," << move.y());
            QImage image = before.copy();
            const TRect uncovered = ScrollImageBlock(image, block, move.x(), move.y());
            for (int x = 0; x < 40; ++x)
                for (int y = 0; y < 30; ++y) {
                    const QPoint from(x - move.x(), y - move.y());
                    // Pixels outside the block must be unchanged, and those with a source inside
                    // the block must hold it. The rest, such as the uncovered ones, are not
                    // compared.
                    if (!block.Contains(QPoint(x, y))) {
                        ASSERT_EQ(image.pixel(x, y), before.pixel(x, y)) << x << "," << y;
                    } else if (block.Contains(from) && !uncovered.Contains(QPoint(x, y))) {
                        ASSERT_EQ(image.pixel(x, y), before.pixel(from)) << x << "," << y;
                    }
                }
        }
    }
}

// A slide of the whole surface to the left in 20 steps of 5 pixels, 20 ms apart, as the
// transitions drive it: scroll, fill the uncovered strip from the new picture, present, sleep.
TEST(Surface, SlideOnTheFakeClockShowsEveryFrameInNoWallTime)
{
    constexpr int kWidth = 100, kHeight = 8, kSteps = 20, kStep = kWidth / kSteps;
    FakeClock clock(0xFFFFF000);
    TOwnerDrawSurface surface;
    surface.resize(kWidth, kHeight);
    surface.show();
    const QImage oldPicture = columns(kWidth, kHeight, false);
    const QImage newPicture = columns(kWidth, kHeight, true);
    surface.Front() = oldPicture;
    std::vector<QImage> frames;
    std::vector<std::int64_t> times;
    surface.OnPresent = [&](const QImage& front, const TRect&) {
        // The front picture goes on changing after this call, so the frame is kept as a copy with
        // its own pixels.
        frames.push_back(front.copy());
        times.push_back(vcl::ClockMs());
    };
    QElapsedTimer wall;
    wall.start();
    const std::int64_t start = vcl::ClockMs();
    for (int step = 1; step <= kSteps; ++step) {
        const TRect uncovered = surface.ScrollBlock(Rect(0, 0, kWidth, kHeight), -kStep, 0);
        const int shown = step * kStep;
        QImage& front = surface.Front();
        // The new picture enters with its left columns first. At step 3 shown is 15 and the strip
        // is columns 95 to 99, which take columns 10 to 14 of the new picture, since 95 - 85 = 10.
        for (int x = uncovered.Left; x < uncovered.Right; ++x)
            for (int y = 0; y < kHeight; ++y)
                front.setPixelColor(x, y, newPicture.pixelColor(x - (kWidth - shown), y));
        surface.Present(uncovered);
        // Sleeping after the present puts frame 1 at time 0 and frame 20 at 380, while the whole
        // slide ends at 400.
        vcl::ClockSleep(20);
    }
    EXPECT_LT(wall.elapsed(), kSteps * 20) << "the sleeps took no wall time";
    EXPECT_EQ(vcl::ClockMs() - start, kSteps * 20);
    ASSERT_EQ(frames.size(), size_t(kSteps));
    for (int step = 1; step <= kSteps; ++step) {
        const int shown = step * kStep;
        // After step 3, columns 0 to 84 show the old picture from its column 15 on, and columns 85
        // to 99 the first 15 columns of the new one.
        QImage expected(kWidth, kHeight, QImage::Format_RGB32);
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                expected.setPixelColor(x, y,
                                       x < kWidth - shown ? oldPicture.pixelColor(x + shown, y)
                                                          : newPicture.pixelColor(x - (kWidth - shown), y));
        EXPECT_EQ(frames[step - 1], expected) << "frame " << step;
        EXPECT_EQ(times[step - 1] - start, (step - 1) * 20) << "frame " << step;
    }
}

}  // namespace
