/*
 * Builds the picture a record shows in place of its own and hands it over through SetPlaceholder.
 * BuildPlaceholder chooses by kind: a compilation gets a mosaic without covers, any other record a
 * blank square. On that square drawCover is tried for an album if the caller allows it, and
 * drawBackground paints when no cover was drawn. drawCover gives up before it touches the square,
 * so drawBackground can follow a failed attempt.
 */
#include "covers/pictures/placeholders.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/pictures/cover_mosaic.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/picture_loader.h"
#include "covers/pictures/placeholder_style.h"
#include "covers/pictures/placeholder_texts.h"
#include "covers/pictures/scaled_pictures.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "library/model/album.h"
#include "library/model/song.h"

namespace {

constexpr double kCoverZoomLimit = 4.0;

// The album's cover when it can be shown behind the main picture: loaded, settled and not
// being searched for. A record the manager has not loaded is tried from its thumbnail.
bool drawCover(TPicInfo& record, TBitmap32& picture)
{
    // The temporary record is declared out here because cover may point into it until the end of
    // the function.
    TPicInfo* cover = gAlbumBitmaps ? gAlbumBitmaps->FindRecord(record.Item, pkCover) : nullptr;
    std::unique_ptr<TPicInfo> temporary;
    if (!cover || cover->Unloaded) {
        temporary = std::make_unique<TPicInfo>(record.Item, 0, pkCover);
        LoadPictures(*temporary, QString(), true);
        cover = temporary.get();
    }
    if (!cover || !cover->Loaded || cover->IsLoading() || cover->IsSearching())
        return false;
    const std::shared_ptr<const TBitmap32> first = cover->BitmapAt(0);
    if (!first)
        return false;
    // The fit stretches from the cover; a private copy keeps the shared picture untouched.
    TBitmap32 source;
    source.Assign(const_cast<TBitmap32&>(*first));
    // With a limit of 4 a 100 pixel cover in a 500 pixel square grows to 400 and leaves margins of
    // 50 in the album's back colour.
    DrawFittedInto(source, picture, gKindBackColors[pkAlbum], kCoverZoomLimit);
    // DrawFittedInto has just copied the cover's picture-file fields, so the name can only be
    // cleared after it; the placeholder must not name the cover's file as its own.
    picture.SourceFileName.clear();
    return true;
}

void drawBackground(TPicInfo& record, TBitmap32& picture, bool artistStyle)
{
    const QRect whole(0, 0, picture.Width(), picture.Height());
    if (artistStyle) {
        if (gSilhouettePicture)
            gSilhouettePicture->DrawTo(picture, whole);
        return;
    }
    QString title;
    QString artist;
    PlaceholderNames(OwnerAlbumOf(record.Item), title, artist);
    picture.Clear(Color32FromWindow(ArtistColor(artist)));
    // The small disc is used until it would have to be enlarged: with a disc 150 wide, a picture
    // of 100 takes the small one and a picture of 300 the large one.
    TBitmap32* disc = gEmptyCDThumb && gEmptyCDThumb->Width() < picture.Width() ? gEmptyCDPicture.get()
                                                                                : gEmptyCDThumb.get();
    // The disc pictures blend by their own settings (loaded with dmBlend).
    if (disc)
        disc->DrawTo(picture, whole);
}

}  // namespace

std::unique_ptr<TBitmap32> CreateBlankPicture(int kind, bool fill, int useSize, int size)
{
    const int side = useSize != 0 && size != 0 ? size : TPicInfo::KindWidth(kind);
    auto picture = std::make_unique<TBitmap32>();
    picture->StretchFilter = sfDefault;
    picture->SetSize(side, side);
    if (fill)
        picture->Clear(Color32FromWindow(gPlaceholderBackColor));
    return picture;
}

std::shared_ptr<TBitmap32> BuildPlaceholder(TPicInfo& record, bool artistStyle, bool fromCover, int height,
                                            int width)
{
    if (record.Kind == pkCompilation) {
        std::shared_ptr<TBitmap32> mosaic = CreateCoverMosaic({}, width);
        return record.SetPlaceholder(mosaic, false);
    }
    // The height only acts as the switch for a given size: height 50 and width 200 make a square
    // of 200, and a zero in either gives the kind's size.
    std::shared_ptr<TBitmap32> picture = CreateBlankPicture(record.Kind, false, height, width);
    const bool hasCover = record.Kind == pkAlbum && fromCover && drawCover(record, *picture);
    if (!hasCover)
        drawBackground(record, *picture, artistStyle);
    return record.SetPlaceholder(picture, hasCover);
}
