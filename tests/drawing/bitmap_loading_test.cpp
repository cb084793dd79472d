/*
 * Loads pictures from files and streams into TBitmap32 and checks the pixels, the sizes and the
 * exact log lines. A file load checks the file, passes on to the stream load, and each level that
 * fails adds its own line. Pictures can be cropped by a margin, fitted into a box, or kept
 * undecoded until they are drawn. The later cases cover sharing such deferred pictures between
 * copies and threads, reading sizes from headers alone, and writing a picture out as a Windows
 * bitmap.
 */
#include "drawing/bitmap32.h"
#include "drawing/bitmap_loading.h"
#include "drawing/jpeg_codec.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/streams.h"
#include "tests/drawing/picture_fixtures.h"
#include "tests/support/log_capture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The name serves as the file name and, with its dashes replaced, as the test name, so it must be
// unique in the table. A box side of -1 means no box.
struct LoadCase {
    const char* name;
    QByteArray bytes;
    int boxW;
    int boxH;
    int margin;
    bool loaded;
    // Log lines after the file name is put in for %1.
    QStringList lines;
};

// The list is taken by value, so filling in the path does not alter the shared table. A plain
// replace leaves lines without %1 alone, where QString::arg would print a warning about a missing
// argument.
QStringList expectedLines(QStringList lines, const QString& path)
{
    for (QString& line : lines) {
        line.replace(QStringLiteral("%1"), path);
    }
    return lines;
}

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

class BitmapLoadCases : public testing::TestWithParam<LoadCase> {};

// The box width and height are far apart in the argument list: the width is second, the height
// last. The capture starts after the file is written, and the whole list is compared, so an extra
// or reordered line fails the case. SourceFileName must be set exactly when the load succeeded.
TEST_P(BitmapLoadCases, ResultAndLogLines)
{
    const LoadCase& c = GetParam();
    const QString path = writePictureFile(QString::fromUtf8(c.name), c.bytes);
    zv::test::LogCapture log;
    TBitmap32 bitmap;
    EXPECT_EQ(bitmap.LoadFromImageFile(path, c.boxW, c.margin, false, 2.0, 0.0, c.boxH), c.loaded);
    EXPECT_EQ(log.takeLines(), expectedLines(c.lines, path));
    EXPECT_EQ(bitmap.SourceFileName.isEmpty(), !c.loaded);
}

// These two lines close a failure report, the inner stream level first. A file refused before its
// stream is read gets only the file line.
const QString kFailedFile = s("Warning: failed to load image: %1");
const QString kFailedStream = s("Warning: failed to load image from stream!");

// The bad header is logged as hex without leading zeros: 01 02 0A AB CD 00 FF 10 becomes
// 12aabcd0ff10. Its byte array needs an explicit length because of the zero byte inside. A width
// of 4 is refused without a specific message, while 5x5 loads. The same 5x5 picture fails once a
// 3x3 box would shrink it. A margin of 4 leaves 12 - 2 x 4 = 4 pixels of a 12x12 picture, which is
// too small as well.
INSTANTIATE_TEST_SUITE_P(
    Table, BitmapLoadCases,
    testing::Values(LoadCase {"49-bytes",
                              QByteArray(49, '\xFF'),
                              -1,
                              -1,
                              0,
                              false,
                              {s("ERROR: Imagefile too small:%1"), kFailedFile}},
                    LoadCase {
                        "bad-signature",
                        QByteArray("\x01\x02\x0A\xAB\xCD\x00\xFF\x10", 8) + QByteArray(60, 'x'),
                        -1,
                        -1,
                        0,
                        false,
                        {s("ERROR: Invalid image stream header:12aabcd0ff10"), kFailedStream, kFailedFile}},
                    LoadCase {"bmp-signature-garbage",
                              QByteArray("BM") + QByteArray(60, '\x07'),
                              -1,
                              -1,
                              0,
                              false,
                              {s("ERROR: Error creating image file:"), kFailedStream, kFailedFile}},
                    LoadCase {"jpeg-signature-garbage",
                              QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(60, '\x07'),
                              -1,
                              -1,
                              0,
                              false,
                              {s("ERROR: Error creating image file:"), kFailedStream, kFailedFile}},
                    LoadCase {"4x100",
                              encodePicture(solidPicture(4, 100, kWhite32), "PNG"),
                              -1,
                              -1,
                              0,
                              false,
                              {kFailedStream, kFailedFile}},
                    LoadCase {"5x5", encodePicture(solidPicture(5, 5, kWhite32), "PNG"), -1, -1, 0, true, {}},
                    LoadCase {"5x5-box-3x3",
                              encodePicture(solidPicture(5, 5, kWhite32), "PNG"),
                              3,
                              3,
                              0,
                              false,
                              {s("ERROR: image too small2"), kFailedStream, kFailedFile}},
                    LoadCase {"12x12-margin-4",
                              encodePicture(solidPicture(12, 12, kWhite32), "PNG"),
                              -1,
                              -1,
                              4,
                              false,
                              {s("ERROR: Image too small1"), kFailedStream, kFailedFile}},
                    LoadCase {"20000x6000",
                              pngHeaderOnly(20000, 6000),
                              -1,
                              -1,
                              0,
                              false,
                              {s("ERROR: image too big"), kFailedStream, kFailedFile}}),
    [](const testing::TestParamInfo<LoadCase>& testInfo) {
        std::string name = testInfo.param.name;
        // GoogleTest allows only letters, digits and underscores in parameter names.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(BitmapLoading, TooBigPictureIsRefusedBeforeItsPixelsExist)
{
    const QString path = writePictureFile(s("huge.png"), pngHeaderOnly(20000, 6000));
    TBitmap32 bitmap;
    // Starts as true so that the check below proves the load ran and returned false.
    bool loaded = true;
    // At 4 bytes a pixel, 20000 x 6000 would need 480 million bytes. Peak growth under 10 MiB
    // therefore shows that the refusal came from the header, before any pixel buffer was filled.
    const qint64 growth = peakMemoryGrowth([&] { loaded = bitmap.LoadFromImageFile(path); });
    EXPECT_FALSE(loaded);
    // A negative growth means the peak could not be measured. The refusal itself has already been
    // checked by then.
    if (growth < 0) {
        GTEST_SKIP() << "the system does not let the peak memory be reset";
    }
    EXPECT_LT(growth, 10 * 1024 * 1024);
}

// A picture whose decode alone would pass the pixel limit is refused by its header even when
// the box it is fitted into is small.
TEST(BitmapLoading, DecodeAboveThePixelLimitIsTooBigEvenForASmallBox)
{
    const QString path = writePictureFile(s("huge-boxed.png"), pngHeaderOnly(20000, 6000));
    zv::test::LogCapture log;
    TBitmap32 bitmap;
    EXPECT_FALSE(bitmap.LoadFromImageFile(path, 200, 0, false, 2.0, 0.0, 200));
    EXPECT_TRUE(log.takeLines().contains(s("ERROR: image too big")));
}

// With no box and no margin, the loaded size and the picture size are equal. FileSize counts the
// encoded bytes, not the pixels.
TEST(BitmapLoading, RemembersFileAndSizes)
{
    const QByteArray bytes = encodePicture(solidPicture(40, 30, 0xFF336699), "PNG");
    const QString path = writePictureFile(s("40x30.png"), bytes);
    TBitmap32 bitmap;
    ASSERT_TRUE(bitmap.LoadFromImageFile(path));
    EXPECT_EQ(bitmap.SourceFileName, path);
    EXPECT_EQ(bitmap.Width(), 40);
    EXPECT_EQ(bitmap.Height(), 30);
    EXPECT_EQ(bitmap.PictureWidth, 40);
    EXPECT_EQ(bitmap.PictureHeight, 30);
    EXPECT_EQ(bitmap.FileSize, bytes.size());
    EXPECT_EQ(bitmap.Pixel(20, 15), 0xFF336699u);
}

// A failed load does not fall back to the earlier picture: pixels, file size and file name are all
// cleared. A caller that wants to keep the old picture has to load into another bitmap.
TEST(BitmapLoading, FailedLoadEmptiesWhatWasLoadedBefore)
{
    TBitmap32 bitmap;
    ASSERT_TRUE(bitmap.LoadFromImageFile(
        writePictureFile(s("ok.png"), encodePicture(solidPicture(9, 9, kWhite32), "PNG"))));
    EXPECT_FALSE(bitmap.LoadFromImageFile(writePictureFile(s("short.png"), QByteArray(10, 'x'))));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.FileSize, 0);
    EXPECT_TRUE(bitmap.SourceFileName.isEmpty());
}

struct BoxCase {
    int pictureW;
    int pictureH;
    int boxW;
    int boxH;
    int expectedW;
    int expectedH;
};

class BitmapBoxFit : public testing::TestWithParam<BoxCase> {};

// Width and Height give the size after fitting, while PictureWidth keeps the width of the picture
// in the file.
TEST_P(BitmapBoxFit, FitsIntoTheBoxAndNeverEnlarges)
{
    const BoxCase& c = GetParam();
    const QString path
        = writePictureFile(QStringLiteral("box-%1x%2.png").arg(c.pictureW).arg(c.pictureH),
                           encodePicture(solidPicture(c.pictureW, c.pictureH, kWhite32), "PNG"));
    TBitmap32 bitmap;
    ASSERT_TRUE(bitmap.LoadFromImageFile(path, c.boxW, 0, false, 2.0, 0.0, c.boxH));
    EXPECT_EQ(bitmap.Width(), c.expectedW);
    EXPECT_EQ(bitmap.Height(), c.expectedH);
    EXPECT_EQ(bitmap.PictureWidth, c.pictureW);
}

// One scale serves both sides, chosen by the tighter one: 80x300 shrinks by 100/300, and 80 / 3 =
// 26.7 rounds to 27. The 50x40 picture already fits and keeps its size.
INSTANTIATE_TEST_SUITE_P(Table, BitmapBoxFit,
                         testing::Values(BoxCase {400, 200, 100, 100, 100, 50},
                                         BoxCase {200, 400, 100, 100, 50, 100},
                                         BoxCase {50, 40, 100, 100, 50, 40},
                                         BoxCase {120, 60, 100, 100, 100, 50},
                                         BoxCase {80, 300, 100, 100, 27, 100}));

// The margin is cut from every side, 40 - 2 x 4 = 32. PictureWidth reports the cropped width too,
// unlike fitting into a box, which leaves it alone. Checking all four corners for blue catches a
// crop that is off by one pixel, since red would show.
TEST(BitmapLoading, MarginCropsTheFrame)
{
    QImage framed = solidPicture(40, 40, 0xFFFF0000);
    for (int y = 4; y < 36; ++y) {
        for (int x = 4; x < 36; ++x) {
            framed.setPixel(x, y, 0xFF0000FF);
        }
    }
    const QString path = writePictureFile(s("framed.png"), encodePicture(framed, "PNG"));
    TBitmap32 bitmap;
    ASSERT_TRUE(bitmap.LoadFromImageFile(path, -1, 4));
    EXPECT_EQ(bitmap.Width(), 32);
    EXPECT_EQ(bitmap.PictureWidth, 32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
        EXPECT_EQ(bitmap.Pixel(corner.x(), corner.y()), 0xFF0000FFu) << corner.x() << "," << corner.y();
    }
}

// A JPEG can be decoded directly at a fraction of its size. One eighth of 1500 is 187.5, rounded
// up to 188, which still covers the 150 box; the load then scales down to exactly 150.
// PictureWidth must still report the full 1500.
TEST(BitmapLoading, JpegDecodesAtAReducedScaleForASmallBox)
{
    QImage quadrants = solidPicture(1500, 1500, 0xFFFF0000);
    for (int y = 750; y < 1500; ++y) {
        for (int x = 0; x < 1500; ++x) {
            quadrants.setPixel(x, y, 0xFF0000FF);
        }
    }
    const QByteArray jpeg = encodePicture(quadrants, "JPEG", 90);
    TJpegHeader header;
    ASSERT_TRUE(ReadJpegHeader(jpeg, header));
    EXPECT_EQ(JpegDecodeSize(header, 150, 150), QSize(188, 188));
    EXPECT_EQ(DecodeJpeg(jpeg, 150, 150).size(), QSize(188, 188));

    TBitmap32 bitmap;
    ASSERT_TRUE(
        bitmap.LoadFromImageFile(writePictureFile(s("quadrants.jpg"), jpeg), 150, 0, false, 2.0, 0.0, 150));
    EXPECT_EQ(bitmap.Width(), 150);
    EXPECT_EQ(bitmap.PictureWidth, 1500);
    // One sample from the red upper half and one from the blue lower half show that the reduced
    // decode kept the picture upright. The limits leave room for JPEG loss.
    EXPECT_GT(RedComponent(bitmap.Pixel(75, 20)), 240);
    EXPECT_GT(BlueComponent(bitmap.Pixel(75, 130)), 240);
}

TEST(BitmapLoading, DamagedPicturesFailOrLoadButNeverCrash)
{
    const QByteArray sources[] = {
        encodePicture(solidPicture(64, 48, 0xFF808080), "JPEG", 90),
        encodePicture(solidPicture(64, 48, 0xFF808080), "PNG"),
        gifPicture(64, 48, 0xFF808080),
        encodePicture(solidPicture(64, 48, 0xFF808080), "BMP"),
    };
    zv::test::LogCapture log;
    for (const QByteArray& source : sources) {
        // Each source is cut off at 50 bytes and then every 37 bytes further, so the cuts fall in
        // headers as well as in pixel data.
        for (qsizetype cut = 50; cut < source.size(); cut += 37) {
            QByteArray damaged = source.left(cut);
            TMemoryStream stream;
            stream.WriteBuffer(damaged.constData(), damaged.size());
            TBitmap32 bitmap;
            // Here the 0.0 comes before the 2.0 and the box sides stand together at the end,
            // whereas LoadFromImageFile takes 2.0 first. A shortened picture may load or fail, but
            // if it loads its width must be right.
            if (bitmap.LoadFromStream(stream, false, 0, 0.0, 2.0, -1, -1)) {
                EXPECT_EQ(bitmap.Width(), 64);
            }
            // XOR with a value other than zero is sure to change the byte. The result of the
            // second load is not checked, because the changed byte may lie in the size fields and
            // give another valid picture.
            damaged[cut / 2] = char(damaged[cut / 2] ^ 0x5A);
            TBitmap32 flipped;
            // Emptying the stream makes the changed bytes replace the first copy instead of
            // following it.
            stream.SetSize(0);
            stream.WriteBuffer(damaged.constData(), damaged.size());
            flipped.LoadFromStream(stream, false, 0, 0.0, 2.0, -1, -1);
        }
    }
}

TEST(BitmapLoading, EveryAcceptedFormatLoads)
{
    for (const char* format : {"JPEG", "PNG", "BMP", "GIF", "TIFF"}) {
        // Qt reads GIF but cannot write it, so that sample comes from a separate helper.
        const QByteArray bytes = qstrcmp(format, "GIF") == 0
            ? gifPicture(24, 16, 0xFF000000)
            : encodePicture(solidPicture(24, 16, 0xFF000000), format);
        // Stops when there was nothing to load, so that a missing encoder is not reported as a
        // loading fault.
        ASSERT_FALSE(bytes.isEmpty()) << format;
        TMemoryStream stream;
        stream.WriteBuffer(bytes.constData(), bytes.size());
        TBitmap32 bitmap;
        EXPECT_TRUE(bitmap.LoadFromStream(stream, false, 0, 0.0, 2.0, -1, -1)) << format;
        EXPECT_EQ(bitmap.Width(), 24) << format;
    }
}

// Both threads read the same undecoded picture, each drawing into a target of its own. The 20
// rounds give the two drawing paths time to overlap.
TEST(BitmapLoading, TwoThreadsDrawOneDeferredPicture)
{
    const QString path
        = writePictureFile(s("threads.jpg"), encodePicture(solidPicture(600, 600, 0xFF3366CC), "JPEG", 90));
    TBitmap32 shared;
    ASSERT_TRUE(shared.LoadFromImageFile(path, -1, 0, true));
    // 100 x 100 from a 600 x 600 picture takes the cached-rendering road; 300 x 300 renders straight.
    auto draw = [&shared](int size) {
        TBitmap32 target;
        target.SetSize(size, size);
        for (int i = 0; i < 20; ++i) {
            shared.DrawTo(target, QRect(0, 0, size, size));
        }
        return target.Pixel(size / 2, size / 2);
    };
    TColor32 small = 0;
    TColor32 large = 0;
    std::thread first([&] { small = draw(100); });
    std::thread second([&] { large = draw(300); });
    // Both results may be read only after the joins, which make the threads' writes visible here.
    first.join();
    second.join();
    EXPECT_NEAR(BlueComponent(small), 0xCC, 3);
    EXPECT_NEAR(BlueComponent(large), 0xCC, 3);
}

// The stream level knows no path, so its message has none, and the file-level warning is absent
// because no file load was involved.
TEST(BitmapLoading, StreamTooSmallCarriesNoFileName)
{
    TMemoryStream stream;
    stream.WriteBuffer("0123456789", 10);
    zv::test::LogCapture log;
    TBitmap32 bitmap;
    EXPECT_FALSE(bitmap.LoadFromStream(stream, false, 0, 0.0, 2.0, -1, -1));
    EXPECT_EQ(log.takeLines(), QStringList({s("ERROR: Stream too small"), kFailedStream}));
}

// The fitted size, 400x200 into 100x100 giving 100x50, is known from the header before any pixel
// exists. Image() stays null for a deferred picture, so code that needs pixels has to go through
// DrawTo, which renders them.
TEST(BitmapLoading, DeferredLoadKeepsThePictureUndecoded)
{
    const QString path
        = writePictureFile(s("deferred.png"), encodePicture(solidPicture(400, 200, 0xFF00FF00), "PNG"));
    TBitmap32 bitmap;
    ASSERT_TRUE(bitmap.LoadFromImageFile(path, 100, 0, true, 2.0, 0.0, 100));
    EXPECT_TRUE(bitmap.Deferred());
    EXPECT_TRUE(bitmap.Image().isNull());
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 50);
    EXPECT_EQ(bitmap.PictureWidth, 400);

    TBitmap32 target;
    target.SetSize(100, 50);
    bitmap.DrawTo(target, 0, 0);
    EXPECT_EQ(target.Pixel(50, 25), 0xFF00FF00u);
}

// Both bitmaps point to the same picture object. The original is destroyed before the copy is
// drawn, so the copy must hold a share in the picture and not merely a pointer to it.
TEST(BitmapLoading, DeferredCopySharesThePictureAndOutlivesTheOriginal)
{
    const QString path
        = writePictureFile(s("shared.png"), encodePicture(solidPicture(60, 60, 0xFF123456), "PNG"));
    auto original = std::make_unique<TBitmap32>();
    ASSERT_TRUE(original->LoadFromImageFile(path, -1, 0, true));
    std::unique_ptr<TBitmap32> copy = CopyBitmap(*original, true);
    EXPECT_TRUE(copy->SharedPicture());
    EXPECT_EQ(copy->GdiImage(), original->GdiImage());
    EXPECT_EQ(copy->SourceFileName, path);
    original.reset();
    TBitmap32 target;
    target.SetSize(60, 60);
    copy->DrawTo(target, 0, 0);
    EXPECT_EQ(target.Pixel(30, 30), 0xFF123456u);
}

TEST(BitmapLoading, EmptyingASharedCopyLeavesTheOwnerDrawable)
{
    const QString path
        = writePictureFile(s("owner.png"), encodePicture(solidPicture(30, 30, 0xFF654321), "PNG"));
    TBitmap32 owner;
    ASSERT_TRUE(owner.LoadFromImageFile(path, -1, 0, true));
    // The temporary copy is emptied and then destroyed at the end of this statement; neither may
    // release the picture the owner still uses.
    CopyBitmap(owner, true)->Empty();
    TBitmap32 target;
    target.SetSize(30, 30);
    owner.DrawTo(target, 0, 0);
    EXPECT_EQ(target.Pixel(15, 15), 0xFF654321u);
}

// Only the header is needed, and the pixel limit does not apply: the same 20000x6000 picture that
// a load refuses is measured here.
TEST(ImageFileInfo, ReadsTheSizeFromTheHeader)
{
    const QByteArray bytes = pngHeaderOnly(20000, 6000);
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileSize = 0;
    ASSERT_TRUE(GetImageFileInfo(writePictureFile(s("info.png"), bytes), width, height, fileSize));
    EXPECT_EQ(width, 20000);
    EXPECT_EQ(height, 6000);
    EXPECT_EQ(fileSize, bytes.size());
}

TEST(ImageFileInfo, EmptyFileIsNoPicture)
{
    qint64 width = 0;
    qint64 height = 0;
    // Starts at -1 so that the 0 below proves the size is filled in even when the call returns
    // false.
    qint64 fileSize = -1;
    EXPECT_FALSE(GetImageFileInfo(writePictureFile(s("empty.png"), {}), width, height, fileSize));
    EXPECT_EQ(fileSize, 0);
}

}  // namespace

namespace {

TEST(SaveGraphicAsBitmap, WritesAWindowsBitmapThatReadsBackTheSamePixels)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    // A single odd pixel in the last row, with three different components, would expose flipped
    // rows or swapped colour channels.
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    TMemoryStreamW stream;
    SaveGraphicAsBitmap(picture, stream);
    const QByteArray bytes(stream.Memory(), stream.ContentSize());
    ASSERT_TRUE(bytes.startsWith("BM"));
    // QImage treats pictures of different formats as unequal, so the decoded one is brought to
    // RGB32 before comparing.
    const QImage back = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back, picture);
}

// An empty picture does not throw; the caller sees only the log line and a stream with no content.
TEST(SaveGraphicAsBitmap, AnEmptyPictureIsLoggedAndWritesNothing)
{
    zv::test::LogCapture log;
    TMemoryStreamW stream;
    SaveGraphicAsBitmap(QImage(), stream);
    EXPECT_EQ(stream.ContentSize(), 0);
    EXPECT_EQ(log.takeLines(), QStringList {QStringLiteral("ERROR: Bitmap: Error saving from stream")});
}

}  // namespace
