/*
 * Saves bitmaps to streams and files and checks the bytes that come out. The stream save takes its
 * format from a MIME type, the file save from the file name. Refused saves must leave their target
 * untouched, whether that is an empty stream or an existing file. Written pictures are decoded
 * again or recognised by their first bytes.
 */
#include "drawing/bitmap32.h"
#include "drawing/jpeg_codec.h"
#include "foundation/files/stream_base.h"
#include "tests/drawing/picture_fixtures.h"
#include "tests/support/files.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Copies from the start of the stream whatever its current position, so a test can look at the
// output straight after a save.
QByteArray streamBytes(TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), qsizetype(stream.Size()));
}

// JPEG has no alpha. The right half is transparent black, so dropping the alpha would turn it
// black; it must come out white instead. The samples lie well away from the edge at x = 16, where
// compression blurs the two halves.
TEST(SaveToPlusStream, JpegCompositesTransparentPixelsOverWhite)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(32, 32, 0x00000000));
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 32; ++y) {
            bitmap.SetPixel(x, y, 0xFF000000);
        }
    }
    TMemoryStream stream;
    ASSERT_TRUE(bitmap.SaveToPlusStream(stream, QStringLiteral("image/jpeg")));
    const QImage decoded = DecodeJpeg(streamBytes(stream), 0, 0);
    ASSERT_EQ(decoded.size(), QSize(32, 32));
    EXPECT_GT(qGray(decoded.pixel(28, 16)), 245);
    EXPECT_LT(qGray(decoded.pixel(3, 16)), 10);
}

TEST(SaveToPlusStream, PngKeepsThePixels)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(8, 8, 0x80112233));
    TMemoryStream stream;
    ASSERT_TRUE(bitmap.SaveToPlusStream(stream, QStringLiteral("image/png")));
    // The conversion to ARGB32, which is not premultiplied, lets the half-transparent pixel be
    // compared with its original value.
    const QImage decoded
        = QImage::fromData(streamBytes(stream), "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(decoded.pixel(4, 4), 0x80112233u);
}

// The stream is neither rewound nor cleared: the JPEG marker FF D8 FF must follow the 4 bytes
// already there.
TEST(SaveToPlusStream, WritesAtTheStreamPosition)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(8, 8, kWhite32));
    TMemoryStream stream;
    stream.WriteBuffer("head", 4);
    ASSERT_TRUE(bitmap.SaveToPlusStream(stream, QStringLiteral("image/jpeg")));
    EXPECT_EQ(streamBytes(stream).left(7), QByteArray("head\xFF\xD8\xFF"));
}

struct RefusedSave {
    const char* name;
    int width;
    int height;
    const char* mimeType;
};

class SaveToPlusStreamRefuses : public testing::TestWithParam<RefusedSave> {};

// The refusal has to come before the first byte is written, because a false result with a partly
// filled stream would leave the caller with broken data. A single pixel is refused just like an
// empty bitmap.
TEST_P(SaveToPlusStreamRefuses, WritesNothing)
{
    const RefusedSave& c = GetParam();
    TBitmap32 bitmap;
    bitmap.SetSize(c.width, c.height);
    TMemoryStream stream;
    EXPECT_FALSE(bitmap.SaveToPlusStream(stream, QString::fromUtf8(c.mimeType)));
    EXPECT_EQ(stream.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveToPlusStreamRefuses,
                         testing::Values(RefusedSave {"one_pixel", 1, 1, "image/jpeg"},
                                         RefusedSave {"no_pixels", 0, 0, "image/jpeg"},
                                         RefusedSave {"unknown_type", 8, 8, "image/x-nothing"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// An existing file makes the save return false, so a caller that wants to replace it must remove
// it first.
TEST(SaveToJPEGFile, NeverOverwritesAnExistingFile)
{
    const QString path = zv::test::writeFile(QStringLiteral("saved/existing.jpg"), QByteArray("keep me"));
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(8, 8, kWhite32));
    EXPECT_FALSE(bitmap.SaveToJPEGFile(path));
    EXPECT_EQ(zv::test::readFile(path), QByteArray("keep me"));
}

TEST(SaveToJPEGFile, BmpNameWritesAWindowsBitmap)
{
    // Writing the dummy file creates the folder. The path is then renamed in the string only, so
    // the save gets a name that does not exist yet. The upper-case extension shows that case does
    // not matter.
    const QString path = zv::test::writeFile(QStringLiteral("saved/dummy"), {})
                             .replace(QStringLiteral("dummy"), QStringLiteral("cover.BMP"));
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(8, 8, 0xFF204060));
    ASSERT_TRUE(bitmap.SaveToJPEGFile(path));
    EXPECT_TRUE(zv::test::readFile(path).startsWith("BM"));
}

// The extension .png does not select PNG: the content is JPEG, so the name cannot be relied on to
// tell the format.
TEST(SaveToJPEGFile, OtherNamesWriteJpeg)
{
    const QString path = zv::test::writeFile(QStringLiteral("saved/dummy2"), {})
                             .replace(QStringLiteral("dummy2"), QStringLiteral("cover.png"));
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(8, 8, 0xFF204060));
    ASSERT_TRUE(bitmap.SaveToJPEGFile(path));
    EXPECT_TRUE(zv::test::readFile(path).startsWith("\xFF\xD8\xFF"));
}

}  // namespace
