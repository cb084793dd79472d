/*
 * Tests drawing an item's picture into a bitmap or onto a canvas, together with the changes that
 * drawing makes to the main window's state. A draw finds or creates the manager's record for the
 * item and kind, may move the record's current index and the shown album or artist record, and
 * then paints the picture or a placeholder. Painting is checked by sampling pixels, and
 * placeholder texts by reading the log of a canvas recorder. Records made by withPictures stand in
 * for finished loads.
 */
#include "covers/pictures/item_pictures.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/colors.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/canvas_recorder.h"
#include "tests/covers/recording_theater.h"

#include <QImage>

namespace {

constexpr TColor32 kRed = 0xffff0000;
constexpr TColor32 kWhite = 0xffffffff;

class ItemPicturesTest : public MainPictureTest {
protected:
    // A kind's record holding one picture of `side` pixels, left half opaque red, right half
    // transparent red.
    TPicInfo* withHalfTransparent(int kind, int side)
    {
        TPicInfo* record = withPictures(&album_, kind, {QStringLiteral("/m/Jazz/folder.jpg")});
        auto picture = std::const_pointer_cast<TBitmap32>(record->BitmapAt(0));
        picture->SetSize(side, side);
        picture->Clear(kRed);
        for (int y = 0; y < side; ++y) {
            for (int x = side / 2; x < side; ++x)
                picture->SetPixel(x, y, 0x00ff0000);
        }
        return record;
    }

    static std::unique_ptr<TBitmap32> whiteTarget(int side)
    {
        auto target = std::make_unique<TBitmap32>();
        target->SetSize(side, side);
        target->Clear(kWhite);
        return target;
    }
};

// After the rectangle come pick only, draft, the picture index, no draw, the alpha and the focus
// flag. Several are neighbouring bools, so a swapped pair still compiles. An empty target is
// enough for tests that only look at the records.
TEST_F(ItemPicturesTest, NothingWithoutAnItem)
{
    EXPECT_EQ(DrawItemPicture(*main_, {}, vcl::Rect(0, 0, 10, 10), false, false, -1, false, 255, false,
                              pkCover, nullptr),
              nullptr);
}

TEST_F(ItemPicturesTest, FirstDrawShowsAPlaceholderAndQueuesOneLoad)
{
    const std::unique_ptr<TBitmap32> target = whiteTarget(200);
    TPicInfo* record = DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 200, 200), false,
                                       false, -1, false, 255, false, pkCover, &album_);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsPlaceholder);
    EXPECT_EQ(record->PendingLoads.size(), 1u);
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 200, 200), false, false, -1, false, 255,
                    false, pkCover, &album_);
    // The second draw finds the record already waiting and must not queue the load again,
    // otherwise each repaint would add one.
    EXPECT_EQ(record->PendingLoads.size(), 1u);
    EXPECT_EQ(manager_->GetLoadedCount(pkCover), 1);
}

TEST_F(ItemPicturesTest, APlaceholderCarriesTheNamesAndTheLoadingStatus)
{
    const std::unique_ptr<TBitmap32> target = whiteTarget(200);
    vcl::TCanvasRecorder recorder;
    // The draw makes its own canvas for the bitmap, so only the global recorder can log it. It has
    // to be cleared again before the local recorder goes out of scope.
    vcl::SetGlobalCanvasRecorder(&recorder);
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 200, 200), false, false, -1, false, 255,
                    false, pkCover, &album_);
    vcl::SetGlobalCanvasRecorder(nullptr);
    const QString all = recorder.LinesOf(QStringLiteral("TextOut")).join(QLatin1Char('\n'));
    // The log puts written texts in quotes, so searching with the quotes demands the whole text
    // and not just a part of a longer one.
    EXPECT_TRUE(all.contains(QStringLiteral("\"") + album_.GetTitleText() + QStringLiteral("\"")));
    EXPECT_TRUE(all.contains(QStringLiteral("\"") + album_.GetArtistText() + QStringLiteral("\"")));
    EXPECT_TRUE(all.contains(QStringLiteral("\"") + kLoadingText + QStringLiteral("\"")));
}

TEST_F(ItemPicturesTest, ARealPictureCarriesNoNames)
{
    // The record already holds a picture when the draw looks it up, so no placeholder texts are
    // due.
    withPictures(&album_, pkCover, {QStringLiteral("/m/a.jpg")});
    const std::unique_ptr<TBitmap32> target = whiteTarget(200);
    vcl::TCanvasRecorder recorder;
    vcl::SetGlobalCanvasRecorder(&recorder);
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 200, 200), false, false, -1, false, 255,
                    false, pkCover, &album_);
    vcl::SetGlobalCanvasRecorder(nullptr);
    EXPECT_TRUE(recorder.LinesOf(QStringLiteral("TextOut")).isEmpty());
}

TEST_F(ItemPicturesTest, WithoutFocusTheFirstPictureIsShown)
{
    TPicInfo* record
        = withPictures(&album_, pkSmallCover, {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg")});
    // The record stands on the second picture and the call also passes index 1, yet without focus
    // the index goes back to 0.
    record->Index = 1;
    DrawItemPicture(*main_, {}, vcl::Rect(0, 0, 90, 90), false, false, 1, true, 255, false, pkSmallCover,
                    &album_);
    EXPECT_EQ(record->Index, 0);
}

TEST_F(ItemPicturesTest, PickOnlyLeavesTheCurrentPicture)
{
    TPicInfo* record
        = withPictures(&album_, pkAlbum, {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg")});
    // The record must already be the main album's. Otherwise the draw would count as a change of
    // album, which starts again from the first picture and would hide the effect of the index
    // argument.
    main_->AlbumRecord = record;
    record->Index = 0;
    DrawItemPicture(*main_, {}, vcl::Rect(0, 0, 90, 90), true, false, 1, false, 255, true, pkAlbum, &album_);
    EXPECT_EQ(record->Index, 0);
    // The same call without pick only takes the index it was given.
    DrawItemPicture(*main_, {}, vcl::Rect(0, 0, 90, 90), false, false, 1, false, 255, true, pkAlbum, &album_);
    EXPECT_EQ(record->Index, 1);
}

TEST_F(ItemPicturesTest, AnotherAlbumBecomesTheMainAlbumFromItsFirstPicture)
{
    TPicInfo* record
        = withPictures(&album_, pkAlbum, {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg")});
    record->Index = 1;
    // A value other than 0 shows that the change of album also scrolls the strip back to its
    // start.
    main_->AlbumStripStart = 5;
    DrawItemPicture(*main_, {}, vcl::Rect(0, 0, 90, 90), false, false, -1, true, 255, true, pkAlbum, &album_);
    EXPECT_EQ(main_->AlbumRecord, record);
    EXPECT_EQ(record->Index, 0);
    EXPECT_EQ(main_->AlbumStripStart, 0);
    // The focused call made the item's artist record the shown one.
    EXPECT_EQ(main_->ArtistRecord, manager_->FindRecord(&album_, pkArtist));
}

TEST_F(ItemPicturesTest, OpaqueDrawIgnoresTransparentPixels)
{
    withHalfTransparent(pkSmallCover, 20);
    const std::unique_ptr<TBitmap32> target = whiteTarget(20);
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 20, 20), false, false, 0, false, 255,
                    false, pkSmallCover, &album_);
    // Only the colour matters, so the target's alpha is forced to opaque before comparing. The
    // second sample lies in the transparent half and must be red as well.
    EXPECT_EQ(target->Pixel(2, 10) | 0xff000000u, kRed);
    EXPECT_EQ(target->Pixel(17, 10) | 0xff000000u, kRed);
}

TEST_F(ItemPicturesTest, LowerAlphaBlendsTheWholePictureUniformly)
{
    withHalfTransparent(pkSmallCover, 20);
    const std::unique_ptr<TBitmap32> target = whiteTarget(20);
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 20, 20), false, false, 0, false, 128,
                    false, pkSmallCover, &album_);
    const TColor32 left = target->Pixel(2, 10);
    const TColor32 right = target->Pixel(17, 10);
    EXPECT_EQ(left, right);
    // Red at alpha 128 over white leaves green at 255 * (255 - 128) / 255 = 127, with 2 allowed
    // for rounding. Red is 255 in both colours and does not change.
    EXPECT_NEAR(GreenComponent(left), 127, 2);
    EXPECT_EQ(RedComponent(left), 255);
}

TEST_F(ItemPicturesTest, AnInsetLargerThanThePictureDrawsNothing)
{
    TPicInfo* record = withHalfTransparent(pkSmallCover, 6);
    const std::unique_ptr<TBitmap32> target = whiteTarget(20);
    // Called directly because DrawItemPicture takes no inset. Once the inset is removed from both
    // sides, the 6 pixel picture has nothing left to paint, so the target stays white.
    DrawRecordPicture(*main_, nullptr, &album_, 4, 128, vcl::Rect(0, 0, 20, 20), {nullptr, target.get()},
                      record->BitmapAt(0));
    EXPECT_EQ(target->Pixel(10, 10), kWhite);
}

TEST_F(ItemPicturesTest, DraftLeavesTheLanczosFilter)
{
    TPicInfo* record = withHalfTransparent(pkSmallCover, 20);
    const std::unique_ptr<TBitmap32> target = whiteTarget(40);
    // Drawing 20 pixels into 40 needs a real stretch. The bitmap belongs to the record and serves
    // later draws, so a draft draw must not leave another filter set on it.
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 40, 40), false, true, 0, false, 255,
                    false, pkSmallCover, &album_);
    EXPECT_EQ(record->BitmapAt(0)->StretchFilter, sfLanczos);
}

TEST_F(ItemPicturesTest, NoDrawLeavesTheTargetAlone)
{
    withHalfTransparent(pkSmallCover, 20);
    const std::unique_ptr<TBitmap32> target = whiteTarget(20);
    DrawItemPicture(*main_, {nullptr, target.get()}, vcl::Rect(0, 0, 20, 20), false, false, 0, true, 255,
                    false, pkSmallCover, &album_);
    EXPECT_EQ(target->Pixel(2, 10), kWhite);
    // The record is still in the manager: no draw skips the painting, not the lookup.
    EXPECT_EQ(manager_->GetLoadedCount(pkSmallCover), 1);
}

TEST_F(ItemPicturesTest, ArtistDrawSetsTheShownArtistRecord)
{
    TPicInfo* record
        = withPictures(&album_, pkArtist, {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg")});
    record->Index = 1;
    main_->ArtistStripStart = 3;
    // This variant takes no kind, since it works on the item's artist record. Showing a different
    // record than before sets both its index and the strip start back to 0, and the record is
    // returned to the caller.
    EXPECT_EQ(
        DrawArtistPicture(*main_, {}, vcl::Rect(0, 0, 50, 50), false, false, -1, true, 255, false, &album_),
        record);
    EXPECT_EQ(main_->ArtistRecord, record);
    EXPECT_EQ(record->Index, 0);
    EXPECT_EQ(main_->ArtistStripStart, 0);
}

TEST_F(ItemPicturesTest, DrawPictureWithoutRecordWritesNoAlbum)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    vcl::TCanvasRecorder recorder;
    // The test owns this canvas, so the recorder is attached to it directly and no global has to
    // be restored.
    canvas.SetRecorder(&recorder);
    DrawPicture(*main_, &album_, pkCover, 0x00ffffff, vcl::Rect(0, 0, 200, 200), canvas);
    const QStringList lines = recorder.LinesOf(QStringLiteral("TextOut"));
    // The album is passed but has no cover record, and DrawPicture writes the fixed text in place
    // of the names. The ASSERT also guards the access to lines[0].
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"no album\"")));
}

TEST_F(ItemPicturesTest, DrawPictureOfAnArtistPlaceholder)
{
    TPicInfo* record = withPictures(&album_, pkArtist, {QStringLiteral("/m/a.jpg")});
    // Setting the flag by hand makes the record look like a load that ended without pictures, so
    // the text says there are no images and not that they are loading.
    record->IsPlaceholder = true;
    QImage image(300, 300, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    vcl::TCanvasRecorder recorder;
    canvas.SetRecorder(&recorder);
    DrawPicture(*main_, &album_, pkArtist, 0x00ffffff, vcl::Rect(0, 0, 300, 300), canvas);
    const QString all = recorder.LinesOf(QStringLiteral("TextOut")).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"") + kNoImagesText + QStringLiteral("\"")));
    // Matched without quotes, so the artist's name may also be part of a longer line.
    EXPECT_TRUE(all.contains(album_.GetArtistText()));
}

TEST_F(ItemPicturesTest, FirstPictureScaledOntoACanvas)
{
    TPicInfo* record = withPictures(&album_, pkSmallCover, {QStringLiteral("/m/a.jpg")});
    auto picture = std::const_pointer_cast<TBitmap32>(record->BitmapAt(0));
    picture->SetSize(40, 20);
    picture->Clear(kRed);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    vcl::TCanvas canvas(&image);
    DrawFirstPicture(*main_, canvas, vcl::Rect(10, 10, 50, 50), pkSmallCover, &album_);
    EXPECT_EQ(image.pixel(30, 30), kRed);
    // The 40 x 20 picture fills the width of the 40 x 40 rectangle and is centred in it, covering
    // y 20 to 39. Row 12 therefore shows the kind's background colour, while (5, 5) lies outside
    // the rectangle and stays white.
    EXPECT_EQ(image.pixel(30, 12), Color32FromWindow(gKindBackColors[pkSmallCover]));
    EXPECT_EQ(image.pixel(5, 5), kWhite);
}

}  // namespace
