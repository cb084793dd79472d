/*
 * Checks which files LoadPictureList keeps and how large the results are. Good pictures come back
 * in the order of the input, reduced to fit a square of the given size; unreadable, missing or
 * tiny ones are dropped without an error.
 */
#include "covers/pictures/picture_list.h"
#include "drawing/bitmap32.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Returns an empty path if saving fails. The suffix in the name decides the image format.
QString picture(const QString& name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    return image.save(path) ? path : QString();
}

TEST(PictureList, KeepsThePicturesLargerThanTenPixelsFittedIntoTheSize)
{
    const QStringList files = {
        picture(QStringLiteral("wide.png"), 300, 150),
        picture(QStringLiteral("icon.png"), 10, 10),
        zv::test::writeFile(QStringLiteral("not-a-picture.jpg"), "text"),
        picture(QStringLiteral("small.png"), 40, 11),
        picture(QStringLiteral("thin.png"), 40, 10),
        zv::test::TempEnv::root() + QStringLiteral("/missing.png"),
    };
    const auto pictures = LoadPictureList(files, 100);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->SourceFileName, files[0]);
    // 300 x 150 is reduced to 100 x 50. Both sides must exceed 10 pixels, so 40 x 11 stays and 40
    // x 10 goes.
    EXPECT_EQ(QSize(pictures[0]->Width(), pictures[0]->Height()), QSize(100, 50));
    EXPECT_EQ(pictures[1]->SourceFileName, files[3]);
    EXPECT_EQ(QSize(pictures[1]->Width(), pictures[1]->Height()), QSize(40, 11)) << "never enlarged";

    EXPECT_TRUE(LoadPictureList({files[1], files[2]}, 100).empty());
    EXPECT_TRUE(LoadPictureList({}, 100).empty());
}

}  // namespace
