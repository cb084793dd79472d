/*
 * Tests a pool that hands out shared, reference-counted pictures read from disk. A picture is
 * found by file name and kind; each successful GetImage adds a holder and has to be matched by a
 * Release with the same kind. Holders keep a stable TPooledPicture pointer and ask it for the
 * current bitmap, so a refresh can swap the bitmap beneath them while another thread is still
 * drawing the old one.
 */
#include "covers/pictures/image_pool.h"
#include "drawing/bitmap32.h"
#include "foundation/files/wide_paths.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QImage>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Writes a one-colour PNG and returns its path. The format is lossless, so the tests can compare
// exact colours. Calling it again with the same name overwrites the file, which the refresh test
// uses to change a picture on disk. The folder must be made first because QImage::save does not
// create it.
QString pictureFile(const char* name, int width, int height, QRgb colour)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/pool");
    QDir().mkpath(folder);
    const QString path = JoinPath(folder, QString::fromUtf8(name));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

TEST(ImagePool, SharedByHoldersUntilTheLastRelease)
{
    TImagePool pool;
    const QString file = pictureFile("shared.png", 120, 120, 0xff336699);
    TPooledPicture* first = pool.GetImage(file, 1, 0, 60, 2.0, 100, 100);
    ASSERT_NE(first, nullptr);
    TPooledPicture* second = pool.GetImage(file, 1, 0, 60, 2.0, 100, 100);
    // Equal arguments give the same object, not an equal copy, and the second call counts as a
    // second holder that needs its own release.
    EXPECT_EQ(first, second);
    EXPECT_EQ(pool.HolderCount(file, 1), 2);
    pool.Release(first, 1);
    EXPECT_EQ(pool.HolderCount(file, 1), 1);
    pool.Release(second, 1);
    EXPECT_EQ(pool.HolderCount(file, 1), 0);
}

TEST(ImagePool, ReleaseListGivesEveryPictureBack)
{
    TImagePool pool;
    const QString file = pictureFile("listed.png", 120, 120, 0xff010101);
    std::vector<TPooledPicture*> held {pool.GetImage(file, 5, 0, 60, 2.0, 90, 90),
                                       pool.GetImage(file, 5, 0, 60, 2.0, 90, 90)};
    // The same pointer is in the list twice and is released twice, once per GetImage. The list is
    // emptied too, so the caller keeps no pointers it has already given back.
    pool.ReleaseList(held, 5);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(pool.HolderCount(file, 5), 0);
}

TEST(ImagePool, KindsAndCaseMakeSeparateEntries)
{
    TImagePool pool;
    const QString file = pictureFile("Kinds.png", 120, 120, 0xff112233);
    const QString lower = pictureFile("kinds.png", 120, 120, 0xff445566);
    TPooledPicture* cover = pool.GetImage(file, 1, 0, 60, 2.0, 100, 100);
    TPooledPicture* main = pool.GetImage(file, 2, 0, 60, 2.0, 100, 100);
    TPooledPicture* other = pool.GetImage(lower, 1, 0, 60, 2.0, 100, 100);
    EXPECT_NE(cover, main);
    EXPECT_NE(cover, other);
    // Still one holder: neither the other kind nor the name differing only in case was counted on
    // this entry.
    EXPECT_EQ(pool.HolderCount(file, 1), 1);
}

TEST(ImagePool, CoversAreFramedMainPicturesKeepTheirSize)
{
    TImagePool pool;
    const QString file = pictureFile("wide.png", 200, 100, 0xffffffff);
    TPooledPicture* framed = pool.GetImage(file, 1, 0, 40, 1.0, 100, 100);
    ASSERT_NE(framed, nullptr);
    const auto cover = framed->Picture();
    EXPECT_EQ(cover->Width(), 100);
    EXPECT_EQ(cover->Height(), 100);
    // A 200 x 100 picture fits into 100 x 100 as 100 x 50, leaving 25 rows of frame above it, so
    // row 2 is black.
    EXPECT_EQ(cover->Pixel(50, 2), 0xff000000u);  // the frame above the fitted picture
    TPooledPicture* kept = pool.GetImage(file, 2, 0, 40, 1.0, 100, 100);
    ASSERT_NE(kept, nullptr);
    const auto main = kept->Picture();
    EXPECT_EQ(main->Width(), 100);
    // Kind 2 gets the same scaling but no frame, so the bitmap has the fitted height.
    EXPECT_EQ(main->Height(), 50);
}

TEST(ImagePool, TooSmallOrMissingGivesNothing)
{
    TImagePool pool;
    EXPECT_EQ(pool.GetImage(pictureFile("small.png", 50, 50, 0xff000000), 1, 0, 60, 2.0, 100, 100), nullptr);
    EXPECT_EQ(pool.GetImage(QStringLiteral("/nowhere/x.png"), 1, 0, 60, 2.0, 100, 100), nullptr);
    const QString file = pictureFile("lookup.png", 120, 120, 0xff000000);
    // The file exists and is large enough, but a target size of 0 x 0 only searches the pool, and
    // this picture was never loaded into it.
    EXPECT_EQ(pool.GetImage(file, 1, 0, 60, 2.0, 0, 0), nullptr);  // lookup only
}

TEST(ImagePool, RefreshReplacesThePictureForEveryHolder)
{
    TImagePool pool;
    const QString file = pictureFile("refresh.png", 120, 120, 0xffff0000);
    TPooledPicture* held = pool.GetImage(file, 1, 0, 60, 1.0, 100, 100);
    const auto before = held->Picture();
    pictureFile("refresh.png", 120, 120, 0xff0000ff);
    // The file is rewritten before the entry is invalidated, so the next GetImage reads the new
    // colour. It returns the same pointer, and earlier holders see the new picture without asking
    // the pool again.
    pool.Invalidate(held, 1);
    EXPECT_EQ(pool.GetImage(file, 1, 0, 60, 1.0, 100, 100), held);
    EXPECT_EQ(held->Picture()->Pixel(50, 50), 0xff0000ffu);
    EXPECT_EQ(before->Pixel(50, 50), 0xffff0000u);  // a picture being drawn is never written
}

TEST(ImagePool, RenameMovesTheEntry)
{
    TImagePool pool;
    const QString file = pictureFile("old.png", 120, 120, 0xff000000);
    TPooledPicture* held = pool.GetImage(file, 1, 0, 60, 1.0, 100, 100);
    const QString renamed = ExtractFileDirW(file) + QStringLiteral("/new.png");
    // The entry moves to a new key while the holder's pointer and count stay as they were; only
    // the name it reports changes.
    ASSERT_TRUE(pool.Rename(held, renamed, 1));
    EXPECT_EQ(pool.HolderCount(file, 1), 0);
    EXPECT_EQ(pool.HolderCount(renamed, 1), 1);
    EXPECT_EQ(held->FileName(), renamed);
}

// Run under ThreadSanitizer: the window thread draws the shared picture while a loader
// refreshes it again and again.
TEST(ImagePool, RefreshWhileAnotherThreadDraws)
{
    TImagePool pool;
    const QString file = pictureFile("busy.png", 120, 120, 0xff808080);
    TPooledPicture* held = pool.GetImage(file, 1, 0, 60, 1.0, 64, 64);
    ASSERT_NE(held, nullptr);
    std::atomic<bool> stop {false};
    std::atomic<quint64> drawn {0};
    std::thread window([&] {
        while (!stop.load()) {
            // Taken afresh on each pass and held until the pass ends, so a refresh in between
            // cannot free or change the pixels being summed.
            const auto picture = held->Picture();
            quint64 sum = 0;
            for (int y = 0; y < picture->Height(); ++y)
                for (int x = 0; x < picture->Width(); ++x)
                    sum += picture->Pixel(x, y);
            drawn.fetch_add(sum != 0 ? 1 : 0);
        }
    });
    for (int i = 0; i < 20; ++i) {
        pool.Invalidate(held, 1);
        // Only EXPECT is used while the thread runs. A failing ASSERT would return from the test
        // and destroy a joinable std::thread, which terminates the program.
        EXPECT_EQ(pool.GetImage(file, 1, 0, 60, 1.0, 64, 64), held);
        // Gives back the holder added by the GetImage above, so after 20 rounds only the first one
        // is left.
        pool.Release(held, 1);
    }
    // Must come before join, since the thread leaves its loop only on this flag.
    stop = true;
    window.join();
    EXPECT_GT(drawn.load(), 0u);
    EXPECT_EQ(pool.HolderCount(file, 1), 1);
}

}  // namespace
