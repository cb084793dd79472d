/*
 * Checks cropping of plain borders and the resizing functions on small synthetic pictures whose
 * right answer is known in advance. Most sources have a content colour inside white bands, so one
 * corner pixel tells whether a cut was exact. Cropping is tested at three levels: the rectangle
 * found, the new bitmap, and an encoded stream replaced in place. The resizing tests look at size,
 * pixels, the carried file name and the filter left on the source, which differs between the
 * functions.
 */
#include "drawing/crop_resize.h"
#include "foundation/files/stream_base.h"
#include "tests/drawing/picture_fixtures.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

// Differs from white by far more than the tolerances used here (the channel sums are 306 and 765),
// so content is not taken for border.
constexpr TColor32 kContent = 0xFF336699;

// A content picture with white bands of the given widths on each side.
QImage framedPicture(int width, int height, int left, int top, int right, int bottom)
{
    QImage image = solidPicture(width, height, kWhite32);
    // The bounds are exclusive, so content spans left..width - right - 1. A 300 wide picture with
    // bands of 20 has content in columns 20..279, which is 260 pixels.
    for (int y = top; y < height - bottom; ++y) {
        for (int x = left; x < width - right; ++x) {
            image.setPixel(x, y, kContent);
        }
    }
    return image;
}

struct CropCase {
    const char* name;
    QImage picture;
    // The size after AutoCropBitmap; 0 x 0 when nothing is cropped.
    int width;
    int height;
};

class AutoCropFixtures : public testing::TestWithParam<CropCase> {};

// A null result means nothing was cropped, and the caller keeps its own bitmap. Otherwise pixel
// (0, 0) must be content: a cut one pixel short would leave white there. The file name is set by
// hand because the new bitmap has to carry it over.
TEST_P(AutoCropFixtures, CroppedSize)
{
    TBitmap32 bitmap;
    bitmap.SetImage(GetParam().picture);
    bitmap.SourceFileName = QStringLiteral("cover.jpg");
    const std::unique_ptr<TBitmap32> cropped = AutoCropBitmap(bitmap, kWhite32, 30, 0.6, true);
    if (GetParam().width == 0) {
        EXPECT_EQ(cropped, nullptr);
        return;
    }
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->Width(), GetParam().width);
    EXPECT_EQ(cropped->Height(), GetParam().height);
    EXPECT_EQ(cropped->Pixel(0, 0), kContent);
    EXPECT_EQ(cropped->SourceFileName, QStringLiteral("cover.jpg"));
}

// Row 150 is white in columns 0..104 and 195..299, 210 of 300 pixels, while the other rows are
// content up to the edges. A scan that trusted the middle row alone would cut real content.
QImage middleRowWhite()
{
    QImage image = solidPicture(300, 300, kContent);
    for (int x = 0; x < 105; ++x) {
        image.setPixel(x, 150, kWhite32);
        image.setPixel(299 - x, 150, kWhite32);
    }
    return image;
}

// A crop here needs bands on all four sides that match: 20 on the left against 2 on the right is
// refused. The smallest band that goes is 3, leaving 300 - 2 x 3 = 294, while 2 is left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoCropFixtures,
    testing::Values(CropCase {"frame_of_20", framedPicture(300, 300, 20, 20, 20, 20), 260, 260},
                    CropCase {"bars_above_and_below_only", framedPicture(300, 300, 0, 20, 0, 20), 0, 0},
                    CropCase {"uneven_sides_with_symmetric", framedPicture(300, 300, 20, 20, 2, 20), 0, 0},
                    CropCase {"middle_row_white_for_70_percent", middleRowWhite(), 0, 0},
                    CropCase {"small_frame_of_2", framedPicture(300, 300, 2, 2, 2, 2), 0, 0},
                    CropCase {"frame_of_3_goes", framedPicture(300, 300, 3, 3, 3, 3), 294, 294}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FindCropRect, ToleranceComparesChannelSums)
{
    TBitmap32 bitmap;
    bitmap.SetImage(framedPicture(100, 100, 10, 10, 10, 10));
    // Off-white (sum 735, 30 below white) is within 3 x 11 but not within 3 x 10.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (bitmap.Pixel(x, y) == kWhite32) {
                bitmap.SetPixel(x, y, 0xFFF5F5F5);
            }
        }
    }
    vcl::TRect rect;
    FindCropRect(bitmap, kWhite32, 11, rect, 0.6, true);
    EXPECT_EQ(rect, vcl::Rect(10, 10, 90, 90));
    // The difference of 30 equals 3 x 10 and is still refused, so the limit itself is exclusive.
    // When no border is found the rectangle is the whole bitmap, not an empty one.
    FindCropRect(bitmap, kWhite32, 10, rect, 0.6, true);
    EXPECT_EQ(rect, vcl::Rect(0, 0, 100, 100));
    FindCropRect(bitmap, kWhite32, 0, rect, 0.6, true);
    EXPECT_EQ(rect, vcl::Rect(0, 0, 100, 100));
}

QByteArray streamContent(TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), qsizetype(stream.Size()));
}

// JPEG is lossy, so the bands may not decode to exact white, and the tolerance of 30 has to absorb
// that for the size to come out as 260.
TEST(AutoCrop, ReplacesTheStreamWithTheCroppedJpeg)
{
    const QByteArray jpeg = encodePicture(framedPicture(300, 300, 20, 20, 20, 20), "JPEG", 95);
    TMemoryStream stream;
    stream.WriteBuffer(jpeg.constData(), jpeg.size());
    // The tolerance comes last here, whereas AutoCropBitmap takes it right after the border
    // colour.
    ASSERT_TRUE(AutoCrop(stream, QStringLiteral("jpeg"), kWhite32, 0.6, true, 30));
    const QImage cropped = QImage::fromData(streamContent(stream), "JPEG");
    EXPECT_EQ(cropped.size(), QSize(260, 260));
}

TEST(AutoCrop, StreamOf511BytesIsNeverDecoded)
{
    const QByteArray png = encodePicture(framedPicture(40, 40, 10, 10, 10, 10), "PNG");
    // Keeps the padding length below positive, so that the stream ends up at exactly 511 bytes.
    ASSERT_LT(png.size(), 511);
    TMemoryStream stream;
    stream.WriteBuffer(png.constData(), png.size());
    stream.WriteBuffer(QByteArray(511 - png.size(), '\0').constData(), 511 - png.size());
    // Has to exist before the call, or lines logged during it would be missed.
    zv::test::LogCapture log;
    EXPECT_FALSE(AutoCrop(stream, QStringLiteral("png"), kWhite32, 0.6, true, 30));
    EXPECT_EQ(stream.Size(), 511);
    // A decode would have been logged once the picture turned out uncroppable or damaged; none was.
    EXPECT_TRUE(log.takeLines().isEmpty());
}

TEST(AutoCrop, UndecodableStreamIsLeftAlone)
{
    TMemoryStream stream;
    // 600 bytes is longer than the stream refused for its size above, so the content is what has
    // to be rejected here.
    const QByteArray junk(600, 'j');
    stream.WriteBuffer(junk.constData(), junk.size());
    zv::test::LogCapture log;
    EXPECT_FALSE(AutoCrop(stream, QStringLiteral("jpeg"), kWhite32, 0.6, true, 30));
    EXPECT_EQ(streamContent(stream), junk);
}

struct ResizeSizeCase {
    int width, height, newWidth;
    bool square;
    int expectedW, expectedH;
};

class CreateResized2Sizes : public testing::TestWithParam<ResizeSizeCase> {};

// The filter passed in is used for this call alone: the source must still have sfLinear
// afterwards. CreateResized, tested below, leaves its filter set instead.
TEST_P(CreateResized2Sizes, Size)
{
    const ResizeSizeCase& c = GetParam();
    TBitmap32 bitmap;
    // A zero width leaves the bitmap without a picture; the result is then an empty bitmap, not
    // null.
    if (c.width > 0) {
        bitmap.SetImage(solidPicture(c.width, c.height, kContent));
    }
    bitmap.StretchFilter = sfLinear;
    const std::unique_ptr<TBitmap32> resized = CreateResized2(bitmap, c.newWidth, c.square, sfMitchell);
    EXPECT_EQ(resized->Width(), c.expectedW);
    EXPECT_EQ(resized->Height(), c.expectedH);
    EXPECT_EQ(bitmap.StretchFilter, sfLinear);
}

// The height follows the width, 300 x 200 / 400 = 150, unless square is set, which makes it equal
// to the new width and gives up the proportions.
INSTANTIATE_TEST_SUITE_P(Table, CreateResized2Sizes,
                         testing::Values(ResizeSizeCase {400, 300, 200, false, 200, 150},
                                         ResizeSizeCase {400, 300, 200, true, 200, 200},
                                         ResizeSizeCase {3, 2, 5, false, 5, 3},  // 3.33 + 0.5 truncated
                                         ResizeSizeCase {0, 0, 50, false, 0, 0}));

TEST(CreateResized2, RendersADeferredPictureFromItsBytes)
{
    const QString path = writePictureFile(QStringLiteral("resize2.png"),
                                          encodePicture(solidPicture(80, 40, kContent), "PNG"));
    TBitmap32 deferred;
    ASSERT_TRUE(deferred.LoadFromImageFile(path, -1, 0, true));
    const std::unique_ptr<TBitmap32> resized = CreateResized2(deferred, 20, false, sfDraft);
    // An assertion, because the pixel read below needs a picture at least 6 rows high. The
    // expected height is 40 x 20 / 80 = 10.
    ASSERT_EQ(resized->Height(), 10);
    EXPECT_EQ(resized->Pixel(10, 5), kContent);
    EXPECT_EQ(resized->SourceFileName, path);
}

// Both sides are taken as given, so 50 x 10 becomes 7 x 33 without regard to proportions.
TEST(CreateResized, ExactSizeAndFilterLeftSet)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(50, 10, kContent));
    const std::unique_ptr<TBitmap32> resized = CreateResized(bitmap, 7, 33, sfCosine);
    EXPECT_EQ(resized->Width(), 7);
    EXPECT_EQ(resized->Height(), 33);
    EXPECT_EQ(resized->Pixel(3, 16), kContent);
    EXPECT_EQ(bitmap.StretchFilter, sfCosine);
}

// Each margin is cut twice, once per side: 40 - 2 x 4 = 32 and 30 - 2 x 2 = 26. The two opposite
// corners would show white if either margin were cut short.
TEST(CreateCropped, CutsBothMargins)
{
    TBitmap32 bitmap;
    bitmap.SetImage(framedPicture(40, 30, 4, 2, 4, 2));
    const std::unique_ptr<TBitmap32> cropped = CreateCropped(bitmap, 4, 2);
    EXPECT_EQ(cropped->Width(), 32);
    EXPECT_EQ(cropped->Height(), 26);
    EXPECT_EQ(cropped->Pixel(0, 0), kContent);
    EXPECT_EQ(cropped->Pixel(31, 25), kContent);
}

TEST(StretchImageInto, LeavesOutTheMarginAndCarriesTheInformation)
{
    TBitmap32 source;
    source.SetImage(framedPicture(30, 30, 5, 5, 5, 5));
    source.SourceFileName = QStringLiteral("a.jpg");
    TBitmap32 target;
    target.SetImage(solidPicture(100, 100, kBlack32));
    // The margin of 5 removes the white band, so the inner 20 x 20 is stretched to 40 x 40 and
    // covers 10..49 in both directions. Pixel (50, 50) is the first one outside and must keep the
    // target's black.
    StretchImageInto(source, target, 10, 10, 40, 40, 5, sfLinear, 1.0);
    EXPECT_EQ(target.Pixel(10, 10), kContent);
    EXPECT_EQ(target.Pixel(49, 49), kContent);
    EXPECT_EQ(target.Pixel(50, 50), kBlack32);
    EXPECT_EQ(target.SourceFileName, QStringLiteral("a.jpg"));
}

// The edge at column 50 of 100 lands at 30 of 60, so columns 29 and 30 lie beside it. The greys 64
// and 192 leave room on both sides for sharpening to show without being clamped.
TEST(StretchImageInto, SharpenSteepensAnEdge)
{
    QImage halves = solidPicture(100, 100, 0xFF404040);
    for (int y = 0; y < 100; ++y) {
        for (int x = 50; x < 100; ++x) {
            halves.setPixel(x, y, 0xFFC0C0C0);
        }
    }
    TBitmap32 source;
    source.SetImage(halves);
    TBitmap32 plain;
    plain.SetSize(60, 60);
    StretchImageInto(source, plain, 0, 0, 60, 60, 0, sfLinear, 1.0);
    TBitmap32 sharp;
    sharp.SetSize(60, 60);
    StretchImageInto(source, sharp, 0, 0, 60, 60, 0, sfLinear, 4.0);
    // Beside the edge the dark side gets darker and the light side lighter.
    EXPECT_LT(RedComponent(sharp.Pixel(29, 30)), RedComponent(plain.Pixel(29, 30)));
    EXPECT_GT(RedComponent(sharp.Pixel(30, 30)), RedComponent(plain.Pixel(30, 30)));
    // Away from it nothing changes.
    EXPECT_EQ(sharp.Pixel(10, 30), plain.Pixel(10, 30));
}

// At the upper bound 1.0 no sharpening takes place, yet the target, empty until then, still
// receives the source picture.
TEST(SharpenBitmap, ActsOnlyForStrengthsBetweenZeroAndOne)
{
    TBitmap32 source;
    source.SetImage(framedPicture(10, 10, 5, 0, 0, 0));
    TBitmap32 target;
    SharpenBitmap(target, source, 1.0);
    EXPECT_EQ(target.Image(), source.Image());
}

// 200 x 100 shrinks to 100 x 50 and is centred vertically: 20 + (100 - 50) / 2 = 45. A null bitmap
// must empty the rectangle, which still holds the previous result at that point.
TEST(FitBitmapRect, CentresAndClipsToTheDestination)
{
    TBitmap32 bitmap;
    bitmap.SetSize(200, 100);
    vcl::TRect rect;
    FitBitmapRect(&bitmap, vcl::Rect(10, 20, 110, 120), rect, 1.0);
    EXPECT_EQ(rect, vcl::Rect(10, 45, 110, 95));
    FitBitmapRect(nullptr, vcl::Rect(10, 20, 110, 120), rect, 1.0);
    EXPECT_TRUE(rect.IsEmpty());
}

// The width lacks 5 of 100, within the tolerance of 0.1, so it is stretched to the full 100 even
// though the maximum zoom is 1.
TEST(FitRectToArea, ToleranceFillsTheArea)
{
    vcl::TRect rect;
    FitRectToArea(95, 100, vcl::Rect(0, 0, 100, 100), rect, 1.0, 0.1);
    EXPECT_EQ(rect.Width(), 100);
}

}  // namespace
