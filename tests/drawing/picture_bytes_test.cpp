/*
 * Checks that picture data read from files and streams stays intact while the same thread loads
 * other pictures. TPictureBytes reuses a block per thread, so the tests read files of different
 * sizes in turn and keep earlier bytes or deferred bitmaps alive across those reads. Colours are
 * compared through a real draw, and whole files byte by byte.
 */
#include "drawing/bitmap32.h"
#include "drawing/picture_bytes.h"
#include "foundation/files/file_handles.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/streams.h"
#include "tests/drawing/picture_fixtures.h"

#include <QString>

#include <gtest/gtest.h>

namespace picture_bytes_test {

QString name(const char* text)
{
    return QString::fromUtf8(text);
}

QString solidPngFile(const char* file, int side, TColor32 color)
{
    return writePictureFile(name(file), encodePicture(solidPicture(side, side, color), "PNG"));
}

// Draws into a second bitmap and reads the colour there, so a picture whose loading was deferred
// has to deliver its pixels from the bytes it kept.
TColor32 drawnCentre(TBitmap32& bitmap)
{
    TBitmap32 target;
    target.SetSize(bitmap.Width(), bitmap.Height());
    bitmap.DrawTo(target, 0, 0);
    return target.Pixel(bitmap.Width() / 2, bitmap.Height() / 2);
}

// The thread's reused block must never be written while a picture still holds it.
TEST(PictureBytes, HeldBytesStayWhileTheThreadReadsOtherFiles)
{
    const QString small = solidPngFile("held-small.png", 20, 0xFF102030);
    const QString large = solidPngFile("held-large.png", 300, 0xFF405060);
    QByteArray held;
    QByteArray expected;
    {
        TPictureBytes first;
        ASSERT_TRUE(first.ReadFile(small));
        // held is what the reader handed out and outlives it, while expected is a separate copy.
        // If a later read wrote into the held block, the two would differ.
        held = first.Bytes();
        expected = first.OwnedCopy();
    }
    for (const QString& path : {large, small, large}) {
        TPictureBytes next;
        ASSERT_TRUE(next.ReadFile(path));
        EXPECT_FALSE(next.Bytes().isEmpty());
    }
    EXPECT_EQ(held, expected);
}

TEST(PictureBytes, MissingFileAnswersFalseWithNoBytes)
{
    TPictureBytes bytes;
    EXPECT_FALSE(bytes.ReadFile(name("/nonexistent/folder/cover.jpg")));
    EXPECT_TRUE(bytes.Bytes().isEmpty());
}

TEST(PictureBytes, ReadsEachFileWhole)
{
    // Larger, then smaller, then larger again: the reused block must not keep stale tails.
    for (const int side : {200, 10, 120}) {
        // The side is mixed into the colour, so the three files differ in content as well as in
        // size.
        const QByteArray png = encodePicture(solidPicture(side, side, 0xFF000000u | quint32(side)), "PNG");
        const QString path = writePictureFile(name("whole.png"), png);
        TPictureBytes bytes;
        ASSERT_TRUE(bytes.ReadFile(path));
        EXPECT_EQ(bytes.Bytes(), png) << side;
    }
}

TEST(PictureBytes, DeferredFilePictureSurvivesLaterLoadsOnItsThread)
{
    TBitmap32 deferred;
    // The last argument defers the loading, so the two later files are read before this picture is
    // first drawn.
    ASSERT_TRUE(deferred.LoadFromImageFile(solidPngFile("deferred-first.png", 64, 0xFFAA0000), -1, 0, true));
    for (const char* file : {"later-1.png", "later-2.png"}) {
        TBitmap32 later;
        ASSERT_TRUE(later.LoadFromImageFile(solidPngFile(file, 64, 0xFF00BB00)));
        EXPECT_EQ(drawnCentre(later), 0xFF00BB00u);
    }
    EXPECT_EQ(drawnCentre(deferred), 0xFFAA0000u);
}

TEST(PictureBytes, DeferredStreamPictureKeepsItsOwnBytes)
{
    const QByteArray red = encodePicture(solidPicture(64, 64, 0xFFAA0000), "PNG");
    const QByteArray blue = encodePicture(solidPicture(64, 64, 0xFF0000CC), "PNG");
    TMemoryStream stream;
    stream.WriteBuffer(red.constData(), red.size());
    TBitmap32 deferred;
    ASSERT_TRUE(deferred.LoadFromStream(stream, true, 0, 0.0, 2.0, -1, -1));
    // The caller reuses its stream: the picture must not read through to it.
    stream.SetPosition(0);
    // Writes over the red file from the start of the stream. A picture that still read from the
    // stream would now come out blue or fail, and after Clear it would find nothing.
    stream.WriteBuffer(blue.constData(), blue.size());
    EXPECT_EQ(drawnCentre(deferred), 0xFFAA0000u);
    stream.Clear();
    EXPECT_EQ(drawnCentre(deferred), 0xFFAA0000u);
}

TEST(PictureBytes, FileStreamsLoadOneAfterAnother)
{
    const TColor32 colors[] = {0xFF112233, 0xFF445566};
    const int sides[] = {90, 30};
    for (int i = 0; i < 2; ++i) {
        // Both rounds write the same file name. The stream is local to the round, so the file is
        // closed before it is replaced.
        const QString path = writePictureFile(
            name("stream.png"), encodePicture(solidPicture(sides[i], sides[i], colors[i]), "PNG"));
        TFileStreamW stream(path, fmOpenRead);
        TBitmap32 bitmap;
        ASSERT_TRUE(bitmap.LoadFromStream(stream, false, 0, 0.0, 2.0, -1, -1));
        EXPECT_EQ(bitmap.Width(), sides[i]);
        EXPECT_EQ(drawnCentre(bitmap), colors[i]);
    }
}

}  // namespace picture_bytes_test
