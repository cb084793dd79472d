/*
 * Opens the full-screen view over lists of small generated pictures and reads the result back from
 * the view's own bitmap, with no window involved. Each picture has one flat colour, so a single
 * pixel tells which file is shown. The tests cover stepping round the ends of the list, dropping
 * files that cannot be used, and dimming the screenshot behind the picture.
 */
#include "theater/window/picture/full_screen_picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QString writePicture(const QTemporaryDir& dir, const QString& name, QRgb color, int side = 200)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Sizes and fills the bitmap anew at each call and hands back the same object, so it can be
// written inside the Open call.
TBitmap32& screen(TBitmap32& bitmap)
{
    bitmap.SetSize(800, 600);
    bitmap.Clear(0xFF6496C8);  // r 100, g 150, b 200
    return bitmap;
}

// Needs an open view. A pixel of 0xFF1E0000 shifted by 16 gives 0xFF1E, and the mask leaves 0x1E,
// which is 30.
int centreRed(const TFullScreenPictureView& view)
{
    const QRect r = view.PictureRect();
    return int((view.Bitmap()->Pixel(r.center().x(), r.center().y()) >> 16) & 0xFF);
}

}  // namespace

TEST(FullScreenPicture, ThreePicturesWrapBothWays)
{
    QTemporaryDir dir;
    const QStringList files {writePicture(dir, QStringLiteral("a.png"), qRgb(10, 0, 0)),
                             writePicture(dir, QStringLiteral("b.png"), qRgb(20, 0, 0)),
                             writePicture(dir, QStringLiteral("c.png"), qRgb(30, 0, 0))};
    TBitmap32 shot;
    TFullScreenPictureView view;
    // Starts on the last of three, so one step forward must wrap to 0 and one step back must wrap
    // to 2.
    ASSERT_TRUE(view.Open(files, 2, screen(shot), 0.15));
    EXPECT_EQ(centreRed(view), 30);
    ASSERT_TRUE(view.Step(true));
    EXPECT_EQ(view.Index(), 0);
    EXPECT_EQ(centreRed(view), 10);
    ASSERT_TRUE(view.Step(false));
    EXPECT_EQ(view.Index(), 2);
    EXPECT_TRUE(view.PictureRect().width() <= 800 - 47 && view.PictureRect().center().x() >= 399);
}

TEST(FullScreenPicture, UnreadablePicturesLeaveTheListAndNoneLeftDoesNotOpen)
{
    QTemporaryDir dir;
    const QString broken = writeBytes(dir, QStringLiteral("broken.jpg"), QByteArray(500, 'x'));
    const QString tiny = writeBytes(dir, QStringLiteral("tiny.jpg"), QByteArray(10, 'x'));
    const QString small = writePicture(dir, QStringLiteral("small.png"), qRgb(1, 2, 3), 40);
    const QString good = writePicture(dir, QStringLiteral("good.png"), qRgb(77, 0, 0));
    TBitmap32 shot;
    TFullScreenPictureView view;
    // The start index names a file that is dropped, yet the view opens on the one that remains.
    // The 40 by 40 picture is a valid PNG and still leaves the list.
    ASSERT_TRUE(view.Open({broken, tiny, small, good}, 0, screen(shot), 0.15));
    EXPECT_EQ(view.Files(), QStringList {good});
    EXPECT_EQ(centreRed(view), 77);

    TFullScreenPictureView none;
    EXPECT_FALSE(none.Open({broken}, 0, screen(shot), 0.15));
    EXPECT_FALSE(none.IsOpen());
}

TEST(FullScreenPicture, TheWindowBehindIsDimmedToHalfSaturationAndBrightness)
{
    QTemporaryDir dir;
    TBitmap32 shot;
    TFullScreenPictureView view;
    // The picture is black, so a pixel taken from it instead of the dimmed background would read 0
    // and fail.
    ASSERT_TRUE(view.Open({writePicture(dir, QStringLiteral("a.png"), qRgb(0, 0, 0))}, 0, screen(shot), 0));
    // gray 150: r 150 + 0.5 (100 - 150) = 125, times 0.5 = 62.5; g 150 -> 75; b 175 -> 87.5.
    const TColor32 corner = view.Bitmap()->Pixel(2, 2);
    // The tolerance of 1 accepts 62.5 whether it is cut to 62 or rounded to 63.
    EXPECT_NEAR(int((corner >> 16) & 0xFF), 63, 1);
    EXPECT_NEAR(int((corner >> 8) & 0xFF), 75, 1);
    EXPECT_NEAR(int(corner & 0xFF), 88, 1);
}
