/*
 * Turns a request to paint an item's picture into a record lookup, a choice of picture and a draw
 * onto a canvas or bitmap. DrawItemPicture and DrawArtistPicture get the record from the manager
 * and note it as shown in TMainPicture; drawChosen then settles the index, puts in a placeholder
 * if no picture came and hands over to DrawRecordPicture, which adds the status texts.
 * DrawFirstPicture runs the same path without drawing and then scales picture 0 itself.
 * DrawPicture looks the record up without GetOrLoadImage and writes only texts. The current index
 * is kept in the record, so one call's choice affects later ones.
 */
#include "covers/pictures/item_pictures.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/pictures/placeholder_style.h"
#include "covers/pictures/placeholder_texts.h"
#include "covers/pictures/scaled_pictures.h"
#include "covers/pictures/sized_copies.h"
#include "drawing/bitmap32.h"
#include "drawing/crop_resize.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/vcl/canvas.h"

#include <algorithm>

namespace {

constexpr double kDraftZoom = 2.0;

TAlbumBitmaps& managerOf(TMainPicture& main)
{
    return main.Manager();
}

// The record whose status is shown over a picture: a main album picture that is not loading
// speaks for its cover's search.
TPicInfo* statusRecordOf(TMainPicture& main, TPicInfo* record, TModelItem* item)
{
    // The cover record may not exist, so the result can be null and callers test it. While the
    // album record is loading, its own status is the one shown.
    if (record->Kind == pkAlbum && !record->IsLoading())
        return managerOf(main).FindRecord(item, pkCover);
    return record;
}

// The picture drawn onto a 32-bit bitmap. Lowering the opacity goes through an opaque copy of
// the part drawn, so a picture shared with other records keeps its pixels.
void drawOnBitmap(const TBitmap32& picture, TBitmap32& target, const QRect& dest, const QRect& source,
                  int alpha)
{
    // The source becomes empty when the inset uses up the picture: 100 pixels wide with an inset
    // of 50 leaves 0.
    if (dest.isEmpty() || source.isEmpty())
        return;
    // DrawTo takes its mode and opacity from the picture object itself, so they have to be set
    // there even though the caller holds it as const.
    auto& shown = const_cast<TBitmap32&>(picture);
    if (alpha == 255) {
        // Pooled pictures are opaque already; the settings are written only when they differ.
        if (shown.DrawMode != dmOpaque)
            shown.DrawMode = dmOpaque;
        if (shown.MasterAlpha != 255)
            shown.MasterAlpha = 255;
        shown.DrawTo(target, dest, source);
        return;
    }
    // Scaling happens here, into a bitmap of the destination's size; the last step then only
    // blends it at its place without scaling again.
    TBitmap32 opaque;
    opaque.SetSize(dest.width(), dest.height());
    // The picture may be shown by other records, so its draw mode is put back right after the
    // copy.
    const TDrawMode mode = shown.DrawMode;
    shown.DrawMode = dmOpaque;
    shown.DrawTo(opaque, QRect(0, 0, dest.width(), dest.height()), source);
    shown.DrawMode = mode;
    // Every alpha byte becomes 255, so MasterAlpha alone decides the blend: 0x00ff0000 turns into
    // 0xffff0000 and fades as evenly as its neighbours.
    for (int y = 0; y < opaque.Height(); ++y) {
        TColor32* row = opaque.ScanLine(y);
        for (int x = 0; x < opaque.Width(); ++x)
            row[x] |= 0xff000000u;
    }
    opaque.DrawMode = dmBlend;
    opaque.MasterAlpha = alpha;
    opaque.DrawTo(target, dest.topLeft().x(), dest.topLeft().y());
}

// No opacity is passed in: alpha affects bitmap targets only. Without kept copies, the source part
// is cut out and stretched anew for each draw.
void drawOnCanvas(const std::shared_ptr<const TBitmap32>& picture, vcl::TCanvas& canvas,
                  const vcl::TRect& dest, const QRect& source, TSizedCopies* copies)
{
    if (copies && !dest.IsEmpty())
        canvas.Draw(dest.Left, dest.Top, copies->Scaled(picture, source, dest.ToQRect().size()));
    else
        canvas.StretchDraw(dest, picture->Image().copy(source).convertToFormat(QImage::Format_RGB32));
}

void drawOverlay(TMainPicture& main, TPicInfo* record, TModelItem* item, const vcl::TRect& rect,
                 const TPictureTarget& target)
{
    TPicInfo* status = statusRecordOf(main, record, item);
    if (!status)
        return;
    QString title;
    QString artist;
    // Names are written only over a placeholder; a real picture gets the status text alone.
    if (status->IsPlaceholder)
        PlaceholderNames(item, title, artist);
    const QString text = managerOf(main).GetRecordStatusText(status, -1);
    if (title.isEmpty() && artist.isEmpty() && text.isEmpty())
        return;
    // The picture is already drawn, so the bitmap form is told to leave out its background, which
    // would cover it. On a canvas the texts appear only if the status record has pictures.
    if (target.Bitmap)
        DrawPlaceholderText32(*target.Bitmap, rect, record->Kind == pkArtist, gPlaceholderTextColor, true,
                              text, title, artist);
    else if (target.Canvas && status->HasPictures())
        DrawPlaceholderTextCanvas(*target.Canvas, rect, artist, gPlaceholderTextColor, text, title);
}

// Steps 5 to 9 of drawing a record: choose the picture, fall back to the placeholder, count
// the record and draw.
TPicInfo* drawChosen(TMainPicture& main, const TPictureTarget& target, vcl::TRect rect, bool pickOnly,
                     bool draft, int index, bool noDraw, int alpha, bool focus, TPicInfo* record,
                     TModelItem* album)
{
    // An empty record gives -1, which then also becomes the index. With 3 pictures, a request for
    // index 5 is cut to 2.
    const int last = record->Count() - 1;
    std::shared_ptr<const TBitmap32> picture;
    if (pickOnly) {
        picture = record->BitmapAt(std::min(index, last));
    } else {
        // The choice is stored in the record, so a later call with index -1 starts from it. A call
        // without focus sets it back to 0; pickOnly is the way to leave it alone.
        record->Index = focus ? std::min(index, last) : std::min(0, last);
        picture = record->GetCurrentBitmap();
    }
    // MakePlaceholder works on the record, so the picture has to be read from it again. If it is
    // still null, DrawRecordPicture falls back to the texts.
    if (!picture) {
        const int kind = record->Kind;
        MakePlaceholder(*record, kind == pkArtist, kind == pkAlbum, TPicInfo::KindHeight(kind),
                        TPicInfo::KindWidth(kind));
        picture = record->GetCurrentBitmap();
    }
    // Counted before the noDraw exit, so calls that only prepare a record count as showing it too.
    managerOf(main).NoteShown(record);
    if (noDraw)
        return record;
    if (draft && picture) {
        vcl::TRect fitted;
        FitBitmapRect(picture.get(), rect, fitted, kDraftZoom);
        rect = fitted;
        // The filter is stored in the shared picture, not passed with the draw; it is set to
        // Lanczos again below so that later draws of this picture do not stay at draft quality.
        const_cast<TBitmap32&>(*picture).StretchFilter = sfDraft;
    }
    DrawRecordPicture(main, record, album, 0, alpha, rect, target, picture);
    if (draft && picture)
        const_cast<TBitmap32&>(*picture).StretchFilter = sfLanczos;
    return record;
}

}  // namespace

TPicInfo* DrawItemPicture(TMainPicture& main, const TPictureTarget& target, vcl::TRect rect, bool pickOnly,
                          bool draft, int index, bool noDraw, int alpha, bool focus, int kind,
                          TModelItem* item)
{
    if (!item)
        return nullptr;
    TAlbum* album = nullptr;
    TSong* song = nullptr;
    SplitAlbumOrSong(item, album, song);
    if (focus)
        main.FocusArtistOf(item);
    TAlbumBitmaps& manager = managerOf(main);
    // The record found for the item, or null, is passed on, while the load itself is asked for
    // with the album that SplitAlbumOrSong gave.
    TPicInfo* record = manager.GetOrLoadImage(album, kind, manager.FindRecord(item, kind), false);
    if (!record)
        return nullptr;
    // Only this kind resolves index -1 here. A record that was not the shown one starts over: its
    // index and the strip go to 0, and -1 becomes 0. For the record already shown, -1 becomes its
    // stored index, say 4. This happens on noDraw calls and calls without focus as well.
    if (kind == pkAlbum) {
        if (record != main.AlbumRecord) {
            main.AlbumRecord = record;
            record->Index = 0;
            index = std::max(index, 0);
            main.AlbumStripStart = 0;
        } else if (index == -1) {
            index = record->Index;
        }
    }
    return drawChosen(main, target, rect, pickOnly, draft, index, noDraw, alpha, focus, record, album);
}

TPicInfo* DrawArtistPicture(TMainPicture& main, const TPictureTarget& target, vcl::TRect rect, bool pickOnly,
                            bool draft, int index, bool noDraw, int alpha, bool focus, TModelItem* item)
{
    if (!item)
        return nullptr;
    if (focus)
        main.FocusAlbumOf(item);
    TPicInfo* record = managerOf(main).GetOrLoadImage(item, pkArtist, nullptr, false);
    // The reset comes before -1 is resolved below, so a newly shown artist starts at picture 0.
    if (record && record != main.ArtistRecord) {
        record->Index = 0;
        main.ArtistStripStart = 0;
    }
    // Assigned even when null, so no earlier artist stays the shown one after a failed lookup.
    main.ArtistRecord = record;
    if (!record)
        return nullptr;
    if (index == -1)
        index = record->Index;
    return drawChosen(main, target, rect, pickOnly, draft, index, noDraw, alpha, focus, record,
                      OwnerAlbumOf(item));
}

void DrawFirstPicture(TMainPicture& main, vcl::TCanvas& canvas, const vcl::TRect& rect, int kind,
                      TModelItem* item)
{
    // With an empty target and noDraw set, this call only gets the record loaded and filled. It
    // still has the side effects of a call without focus: the record's index becomes 0, and an
    // album-kind record becomes the shown one.
    TPicInfo* record = DrawItemPicture(main, {}, rect, false, false, 0, true, 255, false, kind, item);
    const std::shared_ptr<const TBitmap32> first = record ? record->BitmapAt(0) : nullptr;
    if (!first)
        return;
    // The clamp keeps the colour lookup inside the table: a negative kind takes the first colour,
    // one past the end takes the last.
    const std::unique_ptr<TBitmap32> scaled
        = CreateScaledPicture(const_cast<TBitmap32&>(*first), rect.Width(), rect.Height(), 0, sfDefault,
                              false, true, gKindBackColors[std::clamp(kind, 0, kPictureKindCount - 1)]);
    if (scaled)
        canvas.Draw(rect.Left, rect.Top, scaled->Image().convertToFormat(QImage::Format_RGB32));
}

void DrawPicture(TMainPicture& main, TModelItem* item, int kind, vcl::TColor color, const vcl::TRect& rect,
                 vcl::TCanvas& canvas)
{
    TAlbumBitmaps& manager = managerOf(main);
    TPicInfo* record = manager.FindRecord(item, kind);
    QString title;
    QString artist;
    QString status;
    // The artist line doubles as the place for this message, so it appears below the middle.
    if (!record) {
        artist = kNoAlbumText;
    } else if (record->Kind == pkArtist) {
        if (record->IsPlaceholder)
            PlaceholderNames(OwnerAlbumOf(item), title, artist);
        // PlaceholderNames fills both names, but an artist record shows only the artist; the title
        // line is freed for the "no images" message.
        title.clear();
        if (record->IsLoading()) {
            status = kLoadingText;
        } else {
            title = kNoImagesText;
            status = kDropImagesText;
        }
    } else {
        if (record->IsPlaceholder)
            PlaceholderNames(OwnerAlbumOf(item), title, artist);
        // For an album record that is not loading this is the cover's record, or null, in which
        // case the status stays empty.
        TPicInfo* statusRecord = statusRecordOf(main, record, OwnerAlbumOf(item));
        if (statusRecord)
            status = manager.GetRecordStatusText(statusRecord, -1);
    }
    DrawPlaceholderTextCanvas(canvas, rect, artist, color, status, title);
}

void DrawRecordPicture(TMainPicture& main, TPicInfo* record, TModelItem* item, int inset, int alpha,
                       vcl::TRect rect, const TPictureTarget& target,
                       const std::shared_ptr<const TBitmap32>& bitmap)
{
    if (bitmap && !bitmap->IsEmpty()) {
        // Only the right edge is tested. A 300 x 200 picture gets (0, 0, 300, 200); the inset is
        // not taken off, so the trimmed part is stretched to the full size.
        if (rect.Right == 0)
            rect = vcl::Rect(0, 0, bitmap->Width(), bitmap->Height());
        // An inset of 2 on 300 x 200 reads the 296 x 196 pixels starting at (2, 2).
        const QRect source(inset, inset, bitmap->Width() - 2 * inset, bitmap->Height() - 2 * inset);
        if (target.Bitmap)
            drawOnBitmap(*bitmap, *target.Bitmap, rect.ToQRect(), source, alpha);
        else if (target.Canvas)
            drawOnCanvas(bitmap, *target.Canvas, rect, source, target.Copies);
        if (record)
            drawOverlay(main, record, item, rect, target);
        return;
    }
    // Without a picture there is no size to replace an empty rectangle with, so nothing is drawn.
    if (rect.Right == 0 || !record)
        return;
    // Placeholders of the two main kinds show names only; the other kinds add their status.
    const bool mainKind = record->Kind == pkAlbum || record->Kind == pkArtist;
    const QString status = mainKind ? QString() : managerOf(main).GetRecordStatusText(record, -1);
    QString title;
    QString artist;
    PlaceholderNames(item, title, artist);
    // clNone selects the common placeholder text colour. The background belongs to the bitmap
    // form; the canvas form writes only the texts.
    if (target.Bitmap)
        DrawPlaceholderText32(*target.Bitmap, rect, record->Kind == pkArtist, vcl::clNone, false, status,
                              title, artist);
    else if (target.Canvas)
        DrawPlaceholderTextCanvas(*target.Canvas, rect, artist, vcl::clNone, status, title);
}
