/*
 * Checks the pictures that stand in for an album's missing artwork: blank squares from
 * CreateBlankPicture and the finished placeholders from BuildPlaceholder. The fixture builds on
 * MainPictureTest, which supplies the album and the manager, and clears the global artwork so that
 * a test begins with flat colour unless it loads a skin itself. Tests build a TPicInfo of the kind
 * under test, pass it to BuildPlaceholder, then read back pixels and the flags left on the record.
 * Whether the album's own cover shows through depends on the manager's separate pkCover record,
 * which loadedCover prepares.
 */
#include "covers/manager/pic_info.h"
#include "covers/pictures/cover_picture_services.h"
#include "covers/pictures/placeholder_style.h"
#include "covers/pictures/placeholder_texts.h"
#include "covers/pictures/placeholders.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "library/model/album.h"
#include "tests/covers/recording_theater.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kCoverColour = 0xff10c020;

std::shared_ptr<TBitmap32> solidSquare(int side, TColor32 colour)
{
    auto bitmap = std::make_shared<TBitmap32>();
    bitmap->SetSize(side, side);
    bitmap->Clear(colour);
    bitmap->SourceFileName = QStringLiteral("/thumbs/cover.jpg");
    return bitmap;
}

class Placeholders : public MainPictureTest {
protected:
    // The sizes 200, 500 and 90 are the sides BlankPictures expects for kinds 1, 2 and 5. The
    // three pictures are globals that outlive a test, so without the resets a skin loaded by one
    // test would be drawn over the flat colours the next one checks.
    Placeholders()
    {
        SetPictureSizes(200, 500, 90);
        gEmptyCDPicture.reset();
        gEmptyCDThumb.reset();
        gSilhouettePicture.reset();
    }

    TColor32 artistColour() { return Color32FromWindow(ArtistColor(album_.GetArtistText())); }

    // The manager's cover record of the album, loaded with one picture.
    TPicInfo* loadedCover()
    {
        // The manager keeps the record; callers borrow the pointer and may change its state
        // further, as the pending-load and search tests do.
        TPicInfo* cover = manager_->GetRecord(&album_, pkCover);
        cover->AddPicture(std::make_unique<TRecordPicture>(solidSquare(60, kCoverColour)));
        // No load runs here, so the flags that mark the record as loaded are set by hand.
        cover->Loaded = true;
        cover->Unloaded = false;
        return cover;
    }
};

// The arguments of CreateBlankPicture and the expected side. Kind 5 with just one of useSize and
// size at 64 still gives 90, while kind 3 with both at 64 gives 64.
struct BlankCase {
    int kind;
    bool fill;
    int useSize;
    int size;
    int side;
};

class BlankPictures : public Placeholders, public testing::WithParamInterface<BlankCase> {};

TEST_P(BlankPictures, Side)
{
    const BlankCase& c = GetParam();
    const std::unique_ptr<TBitmap32> blank = CreateBlankPicture(c.kind, c.fill, c.useSize, c.size);
    EXPECT_EQ(blank->Width(), c.side);
    EXPECT_EQ(blank->Height(), c.side);
    EXPECT_EQ(blank->StretchFilter, sfDefault);
    // An unfilled blank must be zero in the alpha channel as well as in the colours, so the
    // comparison is with 0 and not with opaque black.
    EXPECT_EQ(blank->Pixel(0, 0), c.fill ? Color32FromWindow(gPlaceholderBackColor) : TColor32(0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlankPictures,
                         testing::Values(BlankCase {1, false, 0, 0, 200}, BlankCase {2, true, 0, 0, 500},
                                         BlankCase {5, false, 0, 64, 90}, BlankCase {5, true, 64, 0, 90},
                                         BlankCase {3, false, 64, 64, 64}));

TEST_F(Placeholders, AlbumPlaceholderInTheArtistsColour)
{
    TPicInfo record(&album_, 0, pkCover);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, false, false, 200, 200);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 200);
    // The centre shows the bare artist colour because the fixture cleared the disc picture that
    // would otherwise cover it.
    EXPECT_EQ(picture->Pixel(100, 100), artistColour());
    EXPECT_TRUE(record.IsPlaceholder);
    EXPECT_FALSE(record.Unloaded);
    EXPECT_EQ(record.Count(), 1);
}

TEST_F(Placeholders, EmptyDiscBlendsOverTheColour)
{
    ASSERT_TRUE(LoadPlaceholderPictures(zv::test::sourcePath("resources/skins/Default"), 200));
    TPicInfo record(&album_, 0, pkCover);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, false, false, 200, 200);
    int differing = 0;
    // Samples 40 points of the middle row, x from 0 to 195. One differing point is enough: the
    // test asks whether the disc was drawn, not how it looks.
    for (int x = 0; x < 200; x += 5)
        differing += picture->Pixel(x, 100) != artistColour() ? 1 : 0;
    EXPECT_GT(differing, 0);
}

TEST_F(Placeholders, ArtistStyleShowsTheSilhouette)
{
    ASSERT_TRUE(LoadPlaceholderPictures(zv::test::sourcePath("resources/skins/Default"), 200));
    TPicInfo record(&album_, 0, pkArtist);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, true, false, 120, 120);
    TBitmap32 expected;
    expected.SetSize(120, 120);
    // Draws the same silhouette at the same size, so the whole image can be compared exactly
    // instead of at a few points.
    gSilhouettePicture->DrawTo(expected, QRect(0, 0, 120, 120));
    EXPECT_EQ(picture->Image(), expected.Image());
}

TEST_F(Placeholders, CompilationGetsTheMosaicBackground)
{
    TPicInfo record(&album_, 0, pkCompilation);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, false, false, 90, 90);
    EXPECT_EQ(picture->Pixel(0, 45), Color32FromWindow(gMosaicColor));
    EXPECT_FALSE(record.PlaceholderHasCover);
}

TEST_F(Placeholders, MainPictureOverTheLoadedCover)
{
    loadedCover();
    TPicInfo record(&album_, 0, pkAlbum);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, false, true, 500, 500);
    EXPECT_TRUE(record.PlaceholderHasCover);
    EXPECT_EQ(picture->Pixel(250, 250), kCoverColour);
    // The cover bitmap carries a source file name from solidSquare, so an empty name here shows
    // that it was not passed on to the placeholder.
    EXPECT_TRUE(picture->SourceFileName.isEmpty());
}

TEST_F(Placeholders, CoverStillLoadingShowsTheArtistColour)
{
    // The record still holds its picture and is marked loaded; the queued load alone must keep the
    // cover out.
    loadedCover()->AddPendingLoad(-1, QString());
    TPicInfo record(&album_, 0, pkAlbum);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, false, true, 500, 500);
    EXPECT_FALSE(record.PlaceholderHasCover);
    EXPECT_EQ(picture->Pixel(250, 250), artistColour());
}

TEST_F(Placeholders, CoverBeingSearchedShowsTheArtistColour)
{
    loadedCover()->SearchState = 2;
    TPicInfo record(&album_, 0, pkAlbum);
    BuildPlaceholder(record, false, true, 500, 500);
    EXPECT_FALSE(record.PlaceholderHasCover);
}

TEST_F(Placeholders, UnloadedCoverIsTriedFromItsThumbnail)
{
    QImage thumbnail(200, 200, QImage::Format_RGB32);
    thumbnail.fill(kCoverColour);
    ASSERT_TRUE(thumbnail.save(album_.GetThumbnailPath(), "JPG"));
    TPicInfo record(&album_, 0, pkAlbum);
    const std::shared_ptr<TBitmap32> picture = BuildPlaceholder(record, false, true, 500, 500);
    EXPECT_TRUE(record.PlaceholderHasCover);
    const TColor32 centre = picture->Pixel(250, 250);
    // JPEG is lossy, so the components are compared with a tolerance of 6 and not exactly.
    EXPECT_NEAR(GreenComponent(centre), GreenComponent(kCoverColour), 6);
    EXPECT_NEAR(RedComponent(centre), RedComponent(kCoverColour), 6);
    // Reading the thumbnail must not leave a cover record behind in the manager.
    EXPECT_EQ(manager_->FindRecord(&album_, pkCover), nullptr);
}

TEST_F(Placeholders, OnlyTheMainAlbumPictureUsesTheCover)
{
    loadedCover();
    // The cover is as ready as in MainPictureOverTheLoadedCover; the kind, pkSmallCover in place
    // of pkAlbum, is what rules it out.
    TPicInfo record(&album_, 0, pkSmallCover);
    BuildPlaceholder(record, false, true, 90, 90);
    EXPECT_FALSE(record.PlaceholderHasCover);
}

TEST_F(Placeholders, TheRecordsMakeTheirPlaceholdersHere)
{
    // Not named again, but constructed before MakePlaceholder is called and alive until the test
    // ends.
    const TCoverPictureServices services;
    TPicInfo record(&album_, 0, pkCover);
    const std::shared_ptr<TBitmap32> picture = MakePlaceholder(record, false, false, 200, 200);
    EXPECT_EQ(picture->Pixel(100, 100), artistColour());
}

}  // namespace
