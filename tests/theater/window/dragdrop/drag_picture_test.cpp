#include "platform/vcl/drag.h"
#include "theater/window/dragdrop/drag_picture.h"

#include <QPainter>

#include <gtest/gtest.h>

// The picture a drag out of the theater shows, and that the drag seam hands it on.

namespace {

// Left half red, right half blue, the bottom quarter transparent.
QImage cover()
{
    QImage picture(200, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 100, 150, Qt::red);
    painter.fillRect(100, 0, 100, 150, Qt::blue);
    return picture;
}

TEST(DragPicture, ThePictureOnTheFramesColourTwoPixelsSmaller)
{
    const QColor frames(0x20, 0x40, 0x60);
    for (const int size : {dragpicture::kOneSong, dragpicture::kSongs, dragpicture::kFile}) {
        SCOPED_TRACE(size);
        const QImage image = MakeDragPicture(cover(), size, frames);
        ASSERT_EQ(image.size(), QSize(size - 2, size - 2));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(size - 3, 0), QColor(Qt::blue));
        // Where the picture is transparent, the frames colour.
        EXPECT_EQ(image.pixelColor(0, size - 3), frames);
        EXPECT_EQ(image.pixelColor(size - 3, size - 3), frames);
    }
    EXPECT_TRUE(MakeDragPicture(QImage(), dragpicture::kFile, frames).isNull());
}

TEST(DragPicture, TheDragSeamCarriesThePicture)
{
    vcl::FakeDragSource drag;
    const QImage picture = MakeDragPicture(cover(), dragpicture::kSongs, Qt::black);
    EXPECT_EQ(vcl::DragFiles(nullptr, {QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")},
                             Qt::CopyAction, picture),
              Qt::CopyAction);
    EXPECT_EQ(drag.Picture.size(), QSize(62, 62));
    EXPECT_EQ(drag.Files.size(), 2);
    vcl::DragFiles(nullptr, {QStringLiteral("/music/a.mp3")});
    EXPECT_TRUE(drag.Picture.isNull());
}

}  // namespace
