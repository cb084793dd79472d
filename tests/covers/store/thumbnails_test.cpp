/*
 * These tests follow a thumbnail through its life: it is loaded if its size fits, deleted if it
 * does not, written again by the cover's next full load, and dropped on a refresh. The fixture
 * supplies albums with a picture each, a manager that holds records, and services that name the
 * picture files and count how they are used. Most tests pass a record of their own straight to the
 * load and save functions. The refresh test uses the manager's records instead and has to wait for
 * their loads to settle.
 */
#include "covers/manager/picture_loader.h"
#include "covers/store/thumbnails.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "tests/covers/album_bitmaps_fixture.h"
#include "tests/support/log_capture.h"

#include <QFileInfo>

namespace {

using ThumbnailsTest = AlbumBitmapsTest;

// Which thumbnail files a cover record keeps, and at what size it shows them.
TEST_F(ThumbnailsTest, ThumbnailKeepAndDeleteRules)
{
    // One side within 7 pixels of 200 is enough to keep the file: 196 is 4 off and 207 is 7 off,
    // while 208 by 192 misses by 8 on both sides and is deleted. A kept file is shown at the
    // record's full size. A small cover accepts 150 by 150 and shows it at 90, without deleting a
    // file that the cover record would reject.
    const struct {
        const char* title;
        int kind;
        QSize file;  // invalid: bytes that are no picture
        bool expectedKept;
        QSize expectedPicture;
    } cases[] = {
        {"exact cover size", pkCover, QSize(200, 200), true, QSize(200, 200)},
        {"width within 7 pixels", pkCover, QSize(196, 150), true, QSize(200, 200)},
        {"height within 7 pixels", pkCover, QSize(120, 207), true, QSize(200, 200)},
        {"both sides off by 8", pkCover, QSize(208, 192), false, QSize()},
        {"both sides far off", pkCover, QSize(150, 150), false, QSize()},
        {"small cover of another size", pkSmallCover, QSize(150, 150), true, QSize(90, 90)},
        {"no picture", pkCover, QSize(), false, QSize()},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case has an album of its own and so its own thumbnail path; a file kept or deleted
        // in one case cannot affect the next.
        TAlbum* album = addAlbum(QStringLiteral("Rules %1").arg(i++));
        const QString path = album->GetThumbnailPath();
        if (c.file.isValid()) {
            writePicture(path, c.file.width(), c.file.height());
        } else {
            // The file object is local to this block, so it is closed and its bytes are written
            // out before LoadThumb reads the path.
            QFile bytes(path);
            ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
            bytes.write("not a picture at all");
        }
        TPicInfo record(album, 0, c.kind);
        const int count = LoadThumb(*album, record);
        EXPECT_EQ(QFileInfo::exists(path), c.expectedKept);
        EXPECT_EQ(count, c.expectedKept ? 1 : 0);
        if (c.expectedKept) {
            // Checked with an assertion that ends the test, since the next line uses the pointer.
            ASSERT_NE(record.BitmapAt(0), nullptr);
            EXPECT_EQ(QSize(record.BitmapAt(0)->Width(), record.BitmapAt(0)->Height()), c.expectedPicture);
            EXPECT_TRUE(record.Loaded);
        }
    }
}

// A bitmap handed to the manager is used up by the first load: the manager no longer has it
// afterwards. The test writes no thumbnail file, so the count of 1 and the plain green pixel can
// only come from that bitmap.
TEST_F(ThumbnailsTest, PreloadedThumbnailIsTakenInsteadOfTheFile)
{
    TAlbum* album = addAlbum(QStringLiteral("Preloaded"));
    auto preloaded = std::make_unique<TBitmap32>();
    preloaded->SetSize(gDefaultCoverSize, gDefaultCoverSize);
    preloaded->Clear(0xFF00FF00u);
    manager_->SetPreloadedThumb(album, std::move(preloaded));
    TPicInfo record(album, 0, pkCover);
    EXPECT_EQ(LoadThumb(*album, record), 1);
    EXPECT_EQ(record.BitmapAt(0)->Pixel(5, 5), 0xFF00FF00u);
    EXPECT_FALSE(manager_->HasPreloadedThumb(album));
}

TEST_F(ThumbnailsTest, SaveReplacesTheOldThumbnailThroughATemporaryFile)
{
    TAlbum* album = addAlbum(QStringLiteral("Saved"));
    const QString path = album->GetThumbnailPath();
    writePicture(path, 40, 40);
    // Stands for the remains of an interrupted save. The next save has to replace it without a log
    // line and leave no temporary file behind.
    QFile leftover(path + QStringLiteral(".xxx"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a save");
    leftover.close();

    TPicInfo record(album, 0, pkCover);
    TBitmap32 picture;
    picture.SetSize(400, 300);
    picture.Clear(0xFFC00000u);
    zv::test::LogCapture log;
    ASSERT_TRUE(SaveThumbnail(record, picture));
    EXPECT_TRUE(log.takeLines().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".xxx")));
    const QImage saved(path);
    // A 400 by 300 picture ends up in a square file of the cover size, which is the size that
    // loading accepts.
    EXPECT_EQ(saved.size(), QSize(gDefaultCoverSize, gDefaultCoverSize));
    // The red that was painted is 192. The limit of 150 leaves room for loss in the encoder but
    // still tells the new picture from a dark or empty one.
    EXPECT_GT(qRed(saved.pixel(100, 100)), 150);
}

// A thumbnail much smaller than its source picture is sharpened; one from a picture of about
// its own size is not. The edge between two halves shows the difference.
TEST_F(ThumbnailsTest, MuchReducedThumbnailIsSharpened)
{
    // Saves a picture of two grey halves, 64 on the left and 176 on the right, and returns the
    // mean step between the two columns that meet at the middle. The result is cut to whole grey
    // levels by the integer division.
    const auto edgeContrast = [this](int pictureWidth) {
        TAlbum* album = addAlbum(QStringLiteral("Sharp %1").arg(pictureWidth));
        TPicInfo record(album, 0, pkCover);
        TBitmap32 picture;
        picture.SetSize(gDefaultCoverSize, gDefaultCoverSize);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, x < picture.Width() / 2 ? 0xFF404040u : 0xFFB0B0B0u);
        }
        // Only the stated size of the source changes between the two runs; the pixels are
        // identical and already have the thumbnail's size. Any reduction is therefore seen through
        // these two fields alone.
        picture.PictureWidth = pictureWidth;
        picture.PictureHeight = pictureWidth;
        EXPECT_TRUE(SaveThumbnail(record, picture));
        // Summed along the edge, so that the encoder's noise averages out.
        const QImage saved(album->GetThumbnailPath());
        const int middle = gDefaultCoverSize / 2;
        int contrast = 0;
        // Ten rows are left out at the top and at the bottom, which is why the sum is divided by
        // the size less 20. With a size of 200, rows 10 to 189 are added up, 180 in all.
        for (int y = 10; y < gDefaultCoverSize - 10; ++y)
            contrast += qGray(saved.pixel(middle, y)) - qGray(saved.pixel(middle - 1, y));
        return contrast / (gDefaultCoverSize - 20);
    };
    const int plain = edgeContrast(gDefaultCoverSize);
    const int sharpened = edgeContrast(gDefaultCoverSize * 3);
    // The amount is small (0.08 of each pixel's distance from its neighbours' mean), but the
    // encoder treats both pictures alike, so any difference is the sharpening's.
    EXPECT_GT(sharpened, plain);
}

TEST_F(ThumbnailsTest, SaveFailsWhenTheTemporaryNameCannotBeCleared)
{
    TAlbum* album = addAlbum(QStringLiteral("Blocked"));
    const QString temporary = album->GetThumbnailPath() + QStringLiteral(".xxx");
    // Makes the temporary name a folder with another folder inside, which cannot be deleted like a
    // leftover file. The save has to stop there, log the name and write no thumbnail.
    QDir().mkpath(JoinPath(temporary, QStringLiteral("inside")));
    TPicInfo record(album, 0, pkCover);
    TBitmap32 picture;
    picture.SetSize(gDefaultCoverSize, gDefaultCoverSize);
    zv::test::LogCapture log;
    EXPECT_FALSE(SaveThumbnail(record, picture));
    EXPECT_TRUE(
        log.takeLines().contains(QStringLiteral("ERROR: unable to delete thumbnail image:") + temporary));
    EXPECT_FALSE(QFileInfo::exists(album->GetThumbnailPath()));
}

// A file asked for by name that does not decode counts as no picture, and the record gets a
// placeholder at once, while Loaded stays false. The call count shows that the services were asked
// for it exactly once.
TEST_F(ThumbnailsTest, NamedFileThatDoesNotDecodeLeavesAPlaceholder)
{
    TAlbum* album = addAlbum(QStringLiteral("Broken"));
    const QString broken = JoinPath(album->Folder, QStringLiteral("broken.jpg"));
    QFile bytes(broken);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("JFIF but not really");
    bytes.close();
    TPicInfo result(album, 0, pkAlbum);
    EXPECT_EQ(LoadPictures(result, broken, false), 0);
    EXPECT_TRUE(result.IsPlaceholder);
    EXPECT_FALSE(result.Loaded);
    EXPECT_EQ(services_.placeholderCalls, 1);
    EXPECT_TRUE(services_.lastFromCover) << "an album picture's placeholder shows the faded cover";
}

// Only the cover record writes the thumbnail, when it is missing or when a reload is forced. An
// album picture load that finds none sets RefreshCovers, which leaves the writing to the cover.
// Small covers and artist pictures do neither, even when the small cover is forced to reload.
TEST_F(ThumbnailsTest, FullLoadsAndTheThumbnailTheyOwe)
{
    const struct {
        const char* title;
        int kind;
        bool thumbnailBefore;
        bool forceReload;
        bool expectedThumbnailWritten;
        bool expectedRefreshCovers;
    } cases[] = {
        {"cover without thumbnail writes one", pkCover, false, false, true, false},
        {"cover forced to reload rewrites it", pkCover, true, true, true, false},
        {"album pictures without thumbnail reload the covers", pkAlbum, false, false, false, true},
        {"album pictures with a thumbnail owe nothing", pkAlbum, true, false, false, false},
        {"small cover writes nothing", pkSmallCover, false, true, false, false},
        {"artist pictures owe no thumbnail", pkArtist, false, false, false, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TAlbum* album = addAlbum(QStringLiteral("Full %1").arg(i++), 480, 400);
        const QString thumbnail = album->GetThumbnailPath();
        if (c.thumbnailBefore)
            writePicture(thumbnail, 12, 12);
        // A missing file has size 0, and the 12 by 12 file is much smaller than a real thumbnail,
        // so a changed size shows that the file was written.
        const qint64 before = QFileInfo(thumbnail).size();
        TPicInfo record(album, 0, c.kind);
        record.ForceReload = c.forceReload;
        // Artist pictures are looked up by kind and not by album, so the artist case needs this
        // entry to find the album's picture.
        services_.files.insert(pkArtist, services_.itemFiles.value(album));
        EXPECT_EQ(LoadPictures(record, QString(), false), 1);
        EXPECT_TRUE(record.Loaded);
        const bool written = QFileInfo::exists(thumbnail) && QFileInfo(thumbnail).size() != before;
        EXPECT_EQ(written, c.expectedThumbnailWritten);
        EXPECT_EQ(record.RefreshCovers, c.expectedRefreshCovers);
        record.Release();
    }
}

// With true as the last argument a load ends at the thumbnail. The file list is not even asked
// for, so a missing thumbnail does not turn into a full load.
TEST_F(ThumbnailsTest, ThumbnailOnlyLoadStopsWithoutOne)
{
    TAlbum* album = addAlbum(QStringLiteral("Only"));
    TPicInfo record(album, 0, pkCover);
    EXPECT_EQ(LoadPictures(record, QString(), true), 0);
    EXPECT_EQ(services_.fileListCalls, 0);
    EXPECT_FALSE(record.HasPictures());
}

TEST_F(ThumbnailsTest, PicturesBelowFiftyPixelsAreRefused)
{
    // One short side is enough for a refusal: the picture is 40 wide but 400 high.
    TAlbum* album = addAlbum(QStringLiteral("Tiny"), 40, 400);
    TPicInfo record(album, 0, pkAlbum);
    EXPECT_EQ(LoadPictures(record, QString(), false), 0);
    EXPECT_FALSE(record.Loaded);
    EXPECT_EQ(services_.placeholderCalls, 0) << "a full load leaves the placeholder to the merge";
}

TEST_F(ThumbnailsTest, CompilationPictureOfTheWrongWidthIsRebuilt)
{
    TCompilation compilation(QStringLiteral("Mix"), JoinPath(root_, QStringLiteral("Mix.m3u")));
    const QString picture = compilation.GetThumbnailName();
    writePicture(picture, 60, 60);
    TAlbum* member = addAlbum(QStringLiteral("Member"));
    // The compilation borrows the member's picture file, which gives the mosaic exactly one cover
    // to draw.
    services_.itemFiles.insert(&compilation, services_.itemFiles.value(member));

    TPicInfo record(&compilation, 0, pkCompilation);
    EXPECT_EQ(LoadCompilationThumb(compilation, record), 0);
    EXPECT_FALSE(QFileInfo::exists(picture));
    // Written again because the call above deleted it: the full load has to deal with a file of
    // the wrong width by itself and replace it.
    writePicture(picture, 60, 60);
    EXPECT_EQ(LoadPictures(record, QString(), false), 1);
    EXPECT_EQ(services_.mosaicCovers, 1);
    EXPECT_EQ(QImage(picture).width(), gSmallPictureSize);
    EXPECT_FALSE(QFileInfo::exists(picture + QStringLiteral(".tmp")));

    // A fresh record, so that the count of 1 comes from the file on disk and not from the picture
    // the first record already holds.
    TPicInfo again(&compilation, 0, pkCompilation);
    EXPECT_EQ(LoadCompilationThumb(compilation, again), 1) << "the rebuilt picture has the kind's width";
}

TEST_F(ThumbnailsTest, RefreshDeletesTheThumbnailAndReloadsTheCovers)
{
    TAlbum* album = addAlbum(QStringLiteral("Refresh"));
    writePicture(album->GetThumbnailPath(), 200, 200);
    // Both records are fetched before the refresh, because it reloads the records that exist and
    // adds none. The album picture record, which was not fetched, stays absent.
    TPicInfo* cover = manager_->GetRecord(album, pkCover);
    TPicInfo* small = manager_->GetRecord(album, pkSmallCover);
    EXPECT_TRUE(RefreshThumbnails(album));
    EXPECT_TRUE(cover->IsLoading());
    EXPECT_TRUE(small->IsLoading());
    EXPECT_EQ(manager_->FindRecord(album, pkAlbum), nullptr) << "no record is created";
    // The loads run on after RefreshThumbnails has returned, so the results can only be checked
    // once both kinds have settled.
    ASSERT_TRUE(settle(pkCover));
    ASSERT_TRUE(settle(pkSmallCover));
    EXPECT_TRUE(cover->Loaded);
    EXPECT_TRUE(QFileInfo::exists(album->GetThumbnailPath())) << "the cover's full load wrote a new one";
    EXPECT_FALSE(RefreshThumbnails(nullptr));
}

TEST_F(ThumbnailsTest, RefreshByStoreFolderFindsTheLibraryAlbum)
{
    TAlbum* other = addAlbum(QStringLiteral("Other"));
    TAlbum* album = addAlbum(QStringLiteral("Stored"));
    writePicture(album->GetThumbnailPath(), 200, 200);
    writePicture(other->GetThumbnailPath(), 200, 200);
    TCompilation library(QStringLiteral("Library"), QString());
    // The other album comes first, so a search that simply took the first member would delete the
    // wrong thumbnail.
    library.Members->Append(other);
    library.Members->Append(album);
    TCompilation* saved = gLibraryCompilation;
    gLibraryCompilation = &library;
    // These checks let the test go on after a failure. One that ended it here would skip the next
    // lines and leave the global pointing at a local object that no longer exists.
    EXPECT_TRUE(RefreshThumbnailsOfFolder(album->GetImageStoreFolder()));
    EXPECT_FALSE(RefreshThumbnailsOfFolder(JoinPath(root_, QStringLiteral("nowhere"))));
    gLibraryCompilation = saved;
    library.Members->Clear();
    // Only the album whose store folder was named loses its thumbnail. No record was fetched for
    // it, so no reload writes the file again before this check.
    EXPECT_FALSE(QFileInfo::exists(album->GetThumbnailPath()));
    EXPECT_TRUE(QFileInfo::exists(other->GetThumbnailPath()));
}

}  // namespace
