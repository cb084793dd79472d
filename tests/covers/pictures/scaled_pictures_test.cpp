/*
 * Checks how a bitmap is fitted into a square: CreateScaledPicture returns a new bitmap, while
 * DrawFittedInto fills a target the caller has already sized. Sources are plain one-colour
 * bitmaps, so a single pixel tells picture from background. The table of cases fixes the size,
 * margin and fitted-size arithmetic, and the tests after it look at the pixels, the copied file
 * fields and the sources that give no result.
 */
#include "covers/pictures/scaled_pictures.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kPictureColour = 0xff2080c0;
constexpr vcl::TColor kBack = 0x00ff00;

// The recorded picture size is twice the bitmap size, so a test can tell whether the scaler copied
// these fields or filled in the bitmap's own measurements.
std::unique_ptr<TBitmap32> solid(int width, int height, TColor32 colour = kPictureColour)
{
    auto bitmap = std::make_unique<TBitmap32>();
    bitmap->SetSize(width, height);
    bitmap->Clear(colour);
    bitmap->SourceFileName = QStringLiteral("/m/a/front.jpg");
    bitmap->PictureWidth = width * 2;
    bitmap->PictureHeight = height * 2;
    bitmap->FileSize = 1234;
    return bitmap;
}

// One source size with its two options, then the expected result for a 200 by 200 request. For 300
// by 150 the width sets the scale: 150 * 200 / 300 gives height 100, and the 100 free rows split
// into margins of 50. For 300 by 260 the height is 173, leaving 27 rows free, under a fifth of
// 200. Without fitSquare the margins and fitted sizes are expected to stay 0.
struct ScaleCase {
    int sourceWidth;
    int sourceHeight;
    bool fillSmallMargins;
    bool fitSquare;
    int width;
    int height;
    int marginLeft;
    int marginTop;
    int fittedWidth;
    int fittedHeight;
};

class ScaledPicture : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledPicture, SizeAndFit)
{
    const ScaleCase& c = GetParam();
    auto source = solid(c.sourceWidth, c.sourceHeight);
    auto scaled
        = CreateScaledPicture(*source, 200, 200, 0, sfDefault, c.fillSmallMargins, c.fitSquare, kBack);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->Width(), c.width);
    EXPECT_EQ(scaled->Height(), c.height);
    EXPECT_EQ(scaled->MarginLeft, c.marginLeft);
    EXPECT_EQ(scaled->MarginTop, c.marginTop);
    EXPECT_EQ(scaled->FittedWidth, c.fittedWidth);
    EXPECT_EQ(scaled->FittedHeight, c.fittedHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledPicture,
                         testing::Values(
                             // A small vertical margin is closed: the square is filled.
                             ScaleCase {300, 280, false, true, 200, 200, 0, 0, 200, 200},
                             // A wide picture keeps its bands.
                             ScaleCase {300, 150, false, true, 200, 200, 0, 50, 200, 100},
                             // Without the square the picture is the fitted size.
                             ScaleCase {300, 150, false, false, 200, 100, 0, 0, 0, 0},
                             // Margins under a fifth are closed when asked.
                             ScaleCase {300, 260, true, false, 200, 200, 0, 0, 0, 0},
                             ScaleCase {300, 260, false, false, 200, 173, 0, 0, 0, 0},
                             // Enlarged at most twice; the odd free space rounds the margin up.
                             ScaleCase {50, 50, false, true, 200, 200, 50, 50, 100, 100},
                             ScaleCase {61, 61, false, true, 200, 200, 39, 39, 122, 122}));

TEST(ScaledPictures, BandsTakeTheBackgroundColour)
{
    auto source = solid(300, 150);
    auto scaled = CreateScaledPicture(*source, 200, 200, 0, sfDefault, false, true, kBack);
    // The picture fills rows 50 to 149, so rows 10 and 190 lie well inside the bands and row 100
    // inside the picture.
    EXPECT_EQ(scaled->Pixel(100, 10), Color32FromWindow(kBack));
    EXPECT_EQ(scaled->Pixel(100, 100), kPictureColour);
    EXPECT_EQ(scaled->Pixel(100, 190), Color32FromWindow(kBack));
}

TEST(ScaledPictures, ClosedMarginsLeaveNoBackground)
{
    auto source = solid(300, 280);
    auto scaled = CreateScaledPicture(*source, 200, 200, 0, sfDefault, false, true, kBack);
    // The first and last rows are read because a leftover margin would show there first.
    EXPECT_EQ(scaled->Pixel(100, 0), kPictureColour);
    EXPECT_EQ(scaled->Pixel(100, 199), kPictureColour);
}

TEST(ScaledPictures, InsetCutsTheFrame)
{
    // A red frame four pixels wide surrounds the picture colour, which fills 4 to 95 on both axes.
    auto source = solid(100, 100, 0xffff0000);
    for (int y = 4; y < 96; ++y) {
        for (int x = 4; x < 96; ++x)
            source->SetPixel(x, y, kPictureColour);
    }
    // The inset of 4 matches the frame. Nearest sampling mixes no neighbouring pixels, so the
    // corners must equal the picture colour exactly.
    auto scaled = CreateScaledPicture(*source, 50, 50, 4, sfNearest, false, true, kBack);
    EXPECT_EQ(scaled->Pixel(0, 0), kPictureColour);
    EXPECT_EQ(scaled->Pixel(49, 49), kPictureColour);
}

TEST(ScaledPictures, CarriesThePictureFileFieldsAndFilter)
{
    auto source = solid(300, 150);
    auto scaled = CreateScaledPicture(*source, 90, 90, 0, sfLanczos, false, true, kBack);
    EXPECT_EQ(scaled->SourceFileName, source->SourceFileName);
    // These are the doubled sizes set by solid, not the bitmap's 300 by 150.
    EXPECT_EQ(scaled->PictureWidth, 600);
    EXPECT_EQ(scaled->PictureHeight, 300);
    EXPECT_EQ(scaled->FileSize, 1234);
    EXPECT_EQ(scaled->StretchFilter, sfLanczos);
    // The call also sets the filter on the source bitmap, a side effect that callers sharing that
    // bitmap will see.
    EXPECT_EQ(source->StretchFilter, sfLanczos);
}

TEST(ScaledPictures, EmptySourceGivesNothing)
{
    TBitmap32 empty;
    EXPECT_EQ(CreateScaledPicture(empty, 90, 90, 0, sfDefault, false, true, kBack), nullptr);
    // An inset of 4 on both sides of an 8 pixel bitmap leaves 8 - 4 - 4 = 0 pixels to scale, so
    // the result is null just as for an empty bitmap.
    auto framed = solid(8, 8);
    EXPECT_EQ(CreateScaledPicture(*framed, 90, 90, 4, sfDefault, false, true, kBack), nullptr);
}

TEST(FittedDrawing, MarginsFilledAndRecorded)
{
    auto source = solid(100, 50);
    TBitmap32 target;
    target.SetSize(80, 80);
    // 100 by 50 fits into 80 by 80 as 80 by 40, which leaves 40 rows free and a top margin of 20.
    DrawFittedInto(*source, target, kBack, 0);
    EXPECT_EQ(target.Pixel(40, 5), Color32FromWindow(kBack));
    EXPECT_EQ(target.Pixel(40, 40), kPictureColour);
    EXPECT_EQ(target.MarginTop, 20);
    EXPECT_EQ(target.FittedWidth, 80);
    EXPECT_EQ(target.FittedHeight, 40);
    EXPECT_EQ(target.SourceFileName, source->SourceFileName);
}

TEST(FittedDrawing, ZoomLimitKeepsASmallPictureSmall)
{
    auto source = solid(20, 20);
    TBitmap32 target;
    target.SetSize(200, 200);
    // The limit of 4 stops the 20 pixel square at 80 although the target has room for 200; the
    // margin is (200 - 80) / 2 = 60.
    DrawFittedInto(*source, target, kBack, 4);
    EXPECT_EQ(target.FittedWidth, 80);
    EXPECT_EQ(target.MarginLeft, 60);
}

}  // namespace
