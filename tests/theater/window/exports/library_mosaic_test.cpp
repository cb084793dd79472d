// The library's "folder.png" at close: nine thumbnails picked from the library's albums, or
// nothing at all.

#include "theater/window/exports/library_mosaic.h"

#include "covers/pictures/cover_mosaic.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Compares channel by channel with some slack, because the colours pass through JPEG and scaling
// and don't come back exactly.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24
        && std::abs(qBlue(a) - qBlue(b)) <= 24;
}

class LibraryMosaic : public testing::Test {
protected:
    void SetUp() override
    {
        // A static local runs the setup once per process; later tests only check its stored
        // result.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        // Thumbnails left by an earlier test would raise the number of usable covers, so each test
        // starts with an empty folder.
        QDir(gThumbsDir).removeRecursively();
        QDir().mkpath(gThumbsDir);
        target = zv::test::TempEnv::root() + QStringLiteral("/folder.png");
    }

    // `count` albums, the first `withThumbnails` with a thumbnail of a colour of their own.
    void makeLibrary(int count, int withThumbnails)
    {
        for (int i = 0; i < count; ++i) {
            albums.push_back(std::make_unique<TAlbum>(QStringLiteral("/music/Album %1").arg(i)));
            // The list gets a plain pointer while the vector owns the album. The vector is
            // declared before the list and so is destroyed after it; keep that order.
            list.AddAlbum(albums.back().get(), false);
            if (i >= withThumbnails)
                continue;
            QImage thumbnail(100, 100, QImage::Format_RGB32);
            // Album 0 gets (20, 230, 0), album 1 (45, 210, 110) and album 8 (220, 70, 220). Blue
            // differs by at least 110 unless the indexes are a multiple of three apart, and then
            // red differs by at least 75. With a slack of 24 a pixel can therefore match only one
            // album.
            colors.push_back(qRgb(20 + 25 * i, 230 - 20 * i, (i % 3) * 110));
            thumbnail.fill(colors.back());
            ASSERT_TRUE(thumbnail.save(albums.back()->GetThumbnailPath(), "JPG", 95));
        }
    }

    std::vector<std::unique_ptr<TAlbum>> albums;
    TAlbumList list;
    std::vector<QRgb> colors;
    QString target;
};

TEST_F(LibraryMosaic, NineThumbnailsMakeAMosaicOfAllNine)
{
    makeLibrary(9, 9);
    ASSERT_TRUE(SaveLibraryMosaic(list, target));
    const QImage mosaic(target);
    ASSERT_EQ(mosaic.size(), QSize(kLibraryMosaicSize, kLibraryMosaicSize));
    std::vector<bool> shown(colors.size(), false);
    for (const QRect& cell : MosaicCells(kLibraryMosaicCovers, kLibraryMosaicSize)) {
        // The centre lies farthest from the borders, where neighbouring covers could blend.
        const QRgb pixel = mosaic.pixel(cell.center());
        for (std::size_t c = 0; c < colors.size(); ++c)
            if (near(pixel, colors[c]))
                shown[c] = true;
    }
    // Nine cells can show nine colours only if no cover is repeated.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 9);
}

TEST_F(LibraryMosaic, FewerThanNineThumbnailsOrNoAlbumsWriteNothing)
{
    zv::test::writeAll(target, "the mosaic of an earlier run");
    // Twelve albums would be enough, but only eight have a thumbnail, so it is the thumbnails that
    // count. The old file must survive byte for byte.
    makeLibrary(12, 8);
    EXPECT_FALSE(SaveLibraryMosaic(list, target));
    EXPECT_EQ(zv::test::readFile(target), QByteArray("the mosaic of an earlier run"));

    QFile::remove(target);
    EXPECT_FALSE(SaveLibraryMosaic(TAlbumList(), target));
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
