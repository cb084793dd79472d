// One column of the album browser: the picture (smaller for short albums and for song lists that
// need room), its shadow, mirror and badges, the caption or the song list under it, the song list
// over an expanded cover, and the cover's elements.

#include "theater/views/album_browser.h"

#include "covers/manager/pic_info.h"
#include "covers/pictures/item_pictures.h"
#include "covers/pictures/sized_copies.h"
#include "drawing/bitmap32.h"
#include "drawing/blending.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/shadows.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/system_services.h"
#include "foundation/text/formatting.h"
#include "library/model/album.h"
#include "library/model/album_texts.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

#include "platform/vcl/surface.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Seconds of playtime. ShortAlbumFactor and the time text in PaintCover share this limit, so an
// album of exactly 1200 seconds gets the full-size picture and no time under it.
constexpr int kShortAlbumLimit = 1200;
constexpr int kCoverHighlight = 22;
constexpr int kCoverPopupFlags = 16641;
constexpr int kShadowWidth = 5;
constexpr int kNewAlbumDays = 90;
constexpr int kMaxMeasuredRows = 1000;
constexpr int kOverlayMinHeight = 12;
// Opacity of the finished overlay out of 255: at 192 about a quarter of the old picture still
// shows through the black.
constexpr int kOverlayAlpha = 192;
constexpr vcl::TColor kOverlayText = 0xDDDDDD;
constexpr vcl::TColor kOverlayFrame = 0xAAAAAA;
// The kind of kept copy of a mirror strip (the badges shown in its low bits).
constexpr std::uint32_t kMirrorStrip = 0x100;

// Sort table indexes whose extra caption text differs from the year.
constexpr int kSortFolder = 2;
constexpr int kSortGenre = 3;
constexpr int kSortAlbumRating = 4;
constexpr int kSortDateAdded = 5;
constexpr int kSortSearchScore = 7;
constexpr int kSortListenTime = 8;
constexpr int kSortLastListened = 10;
constexpr int kSortSongRating = 11;
constexpr int kSortListenHours = 12;

vcl::TRect rectWH(int left, int top, int width, int height)
{
    return vcl::Rect(left, top, left + width, top + height);
}

bool isOn(TAlbumBrowserWindow& window, const char* name)
{
    return window.IsOptionOn(QString::fromLatin1(name));
}

// The picture flipped upside down.
void flipVertically(TBitmap32& bitmap)
{
    // Stops at the middle so that rows are not swapped back again. With 5 rows it swaps 0 with 4
    // and 1 with 3, and row 2 stays where it is.
    for (int y = 0; y < bitmap.Height() / 2; ++y)
        std::swap_ranges(bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width(),
                         bitmap.ScanLine(bitmap.Height() - 1 - y));
}

// The album's files arrived within the last `days` days.
bool addedWithin(const TAlbum& album, int days)
{
    return album.GetDateAdded() > FileTimeFromDateTime(QDateTime::currentDateTimeUtc().addDays(-days));
}

}  // namespace

// A staircase with inclusive upper bounds: 600 seconds give 0.7 and 601 give 0.8. An unknown
// playtime of 0 also falls into the first step and gives 0.6, although PaintCover prints no time
// for it.
double TAlbumBrowser::ShortAlbumFactor(int Seconds)
{
    if (Seconds <= 300)
        return 0.6;
    if (Seconds <= 600)
        return 0.7;
    if (Seconds <= 900)
        return 0.8;
    if (Seconds < kShortAlbumLimit)
        return 0.9;
    return 1.0;
}

// Lays out the column in dependent steps: size, picture, slot rectangles, Expanded, then the parts
// that read them. With Fresh false the picture, shadow, mirror and texts are skipped, but the slot
// and its elements are still rebuilt, so positions must come out the same in both modes.
void TAlbumBrowser::PaintCover(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, TAlbum* Album, bool Fresh,
                               int SlotIndex, int X, int Top, bool FadeIn)
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    TBrowserSlot& slot = Slots[size_t(SlotIndex)];
    // The elements of the previous paint are freed before the slot's list becomes the current one,
    // otherwise old click areas would pile up beside the new ones.
    if (slot.Elems)
        slot.Elems->FreeElems();
    if (gElemManager)
        gElemManager->PushElemList(slot.Elems);
    // Pops in the destructor, so the push above is undone however the method is left. Both sides
    // test gElemManager, which keeps them balanced when there is no manager.
    struct PopOnExit {
        ~PopOnExit()
        {
            if (gElemManager)
                gElemManager->PopElemList();
        }
    } popOnExit;

    int w = CoverSize;
    int h = CoverSize;
    const int playtime = Album->GetPlaytime(nullptr);
    const bool shortAlbums = isOn(window, "cbABViewShortAlbumsSmallerImage");
    // Applies while no song lists are shown; with them the height depends on the rows, handled
    // next. A 700 second album with a CoverSize of 200 gets 0.8, a picture of 160 by 160.
    if (shortAlbums && !ShowSongs) {
        const double factor = ShortAlbumFactor(playtime);
        w = static_cast<int>(std::trunc(w * factor));
        h = static_cast<int>(std::trunc(h * factor));
    }
    // Shrinks the picture by the height the song rows lack. maxF sets the floor for that and minF
    // caps the size even when the rows fit. With CoverSize 200, maxF 0.5 and minF 0.9, rows
    // needing 300 in a room of 240 give 200 - 60 = 140; rows needing 400 would give 40, raised to
    // 100. A factor whose option is off counts as 1.0, so without SmallerImagesMaxFac a lack of
    // room shrinks nothing.
    if (ShowSongs && SmallerImagesIfNeeded) {
        const double minF = SmallerImagesMinFac ? SmallerImagesMinFacValue : 1.0;
        const double maxF = SmallerImagesMaxFac ? SmallerImagesMaxFacValue : 1.0;
        int need = 0;
        if (TSongListIterator* songs = Album->GetSongIterator()) {
            songs->First();
            // The second argument bounds the measuring at the height of 1000 rows. Without an
            // iterator need stays 0 and the list asks for no extra room.
            need = SongRenderer->MeasureRows(songs, kMaxMeasuredRows * SongRenderer->GetRowPitch());
        }
        const int room = SongsBand.Bottom - SongsBand.Top - 3 * gLineHeight;
        if (need > room)
            h = std::min(h,
                         std::max(CoverSize - (need - room), static_cast<int>(std::trunc(CoverSize * maxF))));
        // Rounded down to an even number, so an odd CoverSize of 201 with minF 1.0 gives 200. Both
        // sides then take the smaller of h and s, which keeps the picture square.
        const int s = 2 * (static_cast<int>(std::trunc(CoverSize * minF)) / 2);
        w = std::min(h, s);
        h = std::min(h, s);
    }

    // A smaller picture is centred in its column. Vertically it is centred without song lists
    // alone; with them it stays at the top, so the height it gave up goes to the rows below.
    const int dx = (CoverSize - w) / 2;
    const int dy = ShowSongs ? 0 : (CoverSize - h) / 2;
    vcl::TRect picture = rectWH(X + dx, Top + dy - 2, w, h);

    std::shared_ptr<const TBitmap32> bitmap;
    // Called even when nothing is to be drawn, because the record's current bitmap is needed for
    // the slot. Without a manager or a record the bitmap stays null, and the mirror is then left
    // out.
    if (TMainPicture* main = Services.MainPicture()) {
        const TPictureTarget target {&Canvas, nullptr, Copies.get()};
        const bool draw = Fresh && w > 0;
        // The browser's own size is drawn straight with the draft filter; other sizes are
        // scaled by the manager.
        const bool draft = w == gDefaultCoverSize && h == gDefaultCoverSize;
        if (TPicInfo* record
            = DrawItemPicture(*main, target, picture, false, draft, -1, !draw, 255, false, pkCover, Album))
            bitmap = record->GetCurrentBitmap();
    }
    if (Fresh && !FadeIn) {
        vcl::TRect shadowed = picture;
        shadowed.Bottom -= 2;
        DrawBoxShadow(Bitmap, shadowed, BackColor, true, true, true, true, kShadowWidth);
    }

    // These fields must be set before the cursor test and the helpers below, which take their
    // geometry, album and picture from the slot. CellRect is the full square, PictureRect the
    // possibly smaller picture in it, and ColumnRect reaches down to the browser's bottom.
    slot.CellRect = rectWH(X, Top, CoverSize, CoverSize);
    slot.PictureRect = picture;
    slot.ColumnRect = vcl::Rect(X, Top, X + CoverSize, BrowserRect.Bottom);
    slot.Album = Album;
    slot.Picture = bitmap;
    // Beside song lists the cursor must be on the picture itself, since the rows under it have
    // their own clicks. Without them the whole column counts, which keeps the cover expanded while
    // the cursor moves down over the overlay's rows.
    const bool cursorOnCover
        = gElemManager && gElemManager->IsCursorInRect(ShowSongs ? slot.PictureRect : slot.ColumnRect);
    // Decided before the mirror, overlay and caption are painted, since each of them depends on
    // it. A preview by hover also needs the application to be active; ShowsTracksFor expands the
    // cover regardless of the cursor.
    slot.Expanded
        = (PreviewTracksOnCover && PreviewAlbum == Album && vcl::Application().Active() && cursorOnCover)
        || ShowsTracksFor(Album);

    if (Fresh && (ShowArtistInfo || ShowAlbumInfo || Mirror || ShowSongs))
        paintMirrorAndBadges(Canvas, Bitmap, slot);
    if (slot.Expanded) {
        paintOverlay(Canvas, slot, Fresh, FadeIn);
        slot.CoverElem = nullptr;
    } else {
        registerCoverElems(Canvas, slot, Fresh);
    }

    // The running bottom edge of what stands under the picture. It moves past the time text even
    // when nothing is drawn, so that the song rows' click areas registered without drawing match
    // the rows painted earlier.
    int b = slot.PictureRect.Bottom;
    if (playtime > 0 && playtime < kShortAlbumLimit && shortAlbums
        && isOn(window, "cbABViewShortAlbumsDisplayTime")) {
        b += 5;
        if (Fresh) {
            const QString text = FormatDuration(playtime, true, true, false);
            Canvas.Font = Services.ColorScheme().clrPreviewBands.Font;
            Canvas.Font.Color = DarkenColor(BackColor, 40, false);
            Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
            Canvas.TextOut((slot.PictureRect.Left + slot.PictureRect.Right - Canvas.TextWidth(text)) / 2, b,
                           text);
            Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        }
        b += gLineHeight;
    }

    // With song lists the list is painted under an expanded cover too, while the caption gives way
    // to the overlay. Without them an expanded cover gets nothing here.
    if (((!NoInfoRows() || Mirror || ShowSongs) && !slot.Expanded) || ShowSongs) {
        Canvas.Font = Services.ColorScheme().clrPreviewBands.Font;
        if (ShowSongs)
            paintSongsUnderCover(Canvas, Album, vcl::Rect(X, b, X + CoverSize, SongsBand.Bottom), false,
                                 Fresh);
        if (InfoRowsVisible() && !slot.Expanded)
            paintCaption(Canvas, Album, Fresh, false, X, BrowserRect.Bottom - InfoRowsHeight(false, false),
                         CoverSize, InfoRowsHeight(false, false));
    }
}

// Registers the picture as a click area and, while the cursor is over it, the add button in its
// top right corner. Both use CoverClick and carry the album; kAddButtonParam tells the handler
// which was hit. PaintCover calls this for covers that are not expanded, and paintOverlay
// registers its own area for the others.
void TAlbumBrowser::registerCoverElems(vcl::TCanvas& Canvas, TBrowserSlot& Slot, bool Fresh)
{
    Slot.CoverElem = nullptr;
    if (!gElemManager)
        return;
    const TElemEvent click = TElemEvent::Of<&TAlbumBrowser::CoverClick>(this);
    const auto album = reinterpret_cast<std::intptr_t>(Slot.Album);
    TElem* cover = gElemManager->AddClickElem(Slot.PictureRect, nullptr, QString(), 0, click, 0, album);
    cover->Cursor = vcl::crHandPoint;
    cover->SetHighlight(kCoverHighlight, Slot.Album, 0);
    cover->SetPopupMenuContext(Services.mnAlbumPopup(), Slot.Album, kCoverPopupFlags);
    const TElemEvent hover = TElemEvent::Of<&TAlbumBrowser::coverHoverChanged>(this);
    cover->SetHoverEvents(hover, hover);
    // The hovered cover is repainted with its own marks, not brightened.
    cover->OnHighlightEnter = TElemHighlightEvent::Of<&TElems::AcceptHighlight>();
    Slot.CoverElem = cover;
    if (!gElemManager->IsCursorInRect(Slot.PictureRect))
        return;

    const int w = Slot.PictureRect.Width();
    const int h = Slot.PictureRect.Height();
    // A quarter of the picture each way: on a 200 by 200 picture the button is 50 by 50 in the
    // corner, and its sign is drawn 46 by 46 with a margin of 2 pixels.
    const vcl::TRect square = rectWH(Slot.PictureRect.Right - w / 4, Slot.PictureRect.Top, w / 4, h / 4);
    if (TElem* add
        = gElemManager->AddClickElem(square, nullptr, QString(), 0, click, kAddButtonParam, album)) {
        add->Cursor = vcl::crArrow;
        add->Value = album;
        add->Param = kAddButtonParam;
    }
    if (Fresh && gSkinManager && gSkinManager->RoundPlus) {
        const double strength = gElemManager->IsCursorInRect(square) ? 1.2 : 0.7;
        gSkinManager->BlendSkinGraphic(Canvas, *gSkinManager->RoundPlus, strength, vcl::clWhite, w / 4 - 4,
                                       h / 4 - 4, square.Left + 2, square.Top + 2);
    }
}

// Paints the reflection under the picture first and the badges on the picture last. The strip is
// built in the shared scratch Canvas32, so nothing else may use that bitmap between filling it and
// copying it to the canvas.
void TAlbumBrowser::paintMirrorAndBadges(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, TBrowserSlot& Slot)
{
    const vcl::TRect p = Slot.PictureRect;
    const int bottom = BrowserRect.Bottom - (ShowSongs ? InfoRowsHeight(false, false) : 0);
    // The strip ends 4 pixels below the free space or at one picture height, whichever comes
    // first. For a picture from 100 to 300 and a bottom of 380, mb is 384 and hgt 84; the copy
    // below then fills rows 298 to 380 with strip rows 2 to 84.
    const int mb = std::min(bottom + 4, 2 * p.Bottom - p.Top);
    const int hgt = mb - p.Bottom;
    const std::shared_ptr<const TBitmap32> picture = Slot.Picture;

    if (Mirror && picture && !picture->IsEmpty() && hgt > 0 && p.Width() > 0 && p.Height() > 0) {
        // Converts the strip's height to rows of the unscaled picture, rounded and limited to its
        // height. An 84 pixel strip of a cover shown 200 high from a 400 row picture takes its
        // last 168 rows.
        const int sourceHeight
            = std::min(static_cast<int>(std::trunc(hgt * double(picture->Height()) / p.Height() + 0.5)),
                       picture->Height());
        const QRect source(0, picture->Height() - sourceHeight, picture->Width(), sourceHeight);
        // Part of the kept copy's key, so a changed badge makes a new strip. The five badges use
        // bits 0 to 4; a ninth would reach 0x100 and collide with kMirrorStrip.
        const std::uint32_t badges = Slot.Expanded ? 0 : shownBadges(Slot.Album);
        // The strip: the part of the picture under the cover drawn over `under`, the badges,
        // flipped.
        const auto makeStrip = [&](TColor32 under) {
            // The badges go in before the flip, so that they appear upside down in the reflection
            // like the cover they sit on.
            Canvas32->SetSize(p.Width(), hgt);
            Canvas32->Clear(under);
            const_cast<TBitmap32&>(*picture).DrawTo(*Canvas32, QRect(0, 0, p.Width(), hgt), source);
            if (badges)
                paintBadges(nullptr, Canvas32.get(), Slot.Album, Canvas32->Width(), hgt);
            flipVertically(*Canvas32);
        };
        // Made over transparent black, an opaque picture's strip (a cover's) is what it would be
        // over any background colour: it is kept across repaints, a colour fade's steps among
        // them. A picture with transparent pixels is kept as a null copy and drawn over the
        // background each time.
        const QImage& kept
            = Copies->Get(picture, {source, QSize(p.Width(), hgt), kMirrorStrip | badges}, [&] {
                  makeStrip(0);
                  // A deep copy is needed because Canvas32 is reused for the next strip.
                  return IsOpaque32(Canvas32->Image()) ? Canvas32->Image().copy() : QImage();
              });
        if (kept.isNull())
            makeStrip(Color32FromWindow(BackColor));
        else
            Canvas32->SetImage(kept);
        // The tint is applied after the kept copy was made, so the copy depends neither on the
        // background colour nor on the display mode, and the key need not contain them.
        TColor32 toward = Color32FromWindow(BackColor);
        double start = 0.4;
        double end = 0.2;
        if (Slot.Expanded && !ShowSongs) {
            toward = Color32FromWindow(vcl::clBlack);
            start = 0.9;
            end = 0.8;
        } else if (ShowSongs) {
            start = 0.8;
            end = 0.5;
        } else if (InfoRowsVisible()) {
            start = 0.7;
            end = 0.3;
        }
        VerticalTint32(*Canvas32, toward, start, end);
        // The reflection without its top two rows, under the picture.
        if (hgt > 2)
            Canvas.CopyRect(vcl::Rect(p.Left, p.Bottom - 2, p.Right, mb - 4), Canvas32->Canvas(),
                            vcl::Rect(0, 2, Canvas32->Width(), hgt));
        DrawBoxShadow(Bitmap, vcl::Rect(p.Left, p.Bottom - 2, p.Right, mb - 4), BackColor, true, true, false,
                      true, kShadowWidth);
    }
    // Under an expanded cover's overlay the badges would show through the black, so they are left
    // out, as they are from its strip.
    if (!Slot.Expanded)
        paintBadges(&Canvas, nullptr, Slot.Album, p.Right, p.Bottom);
}

namespace {

// One row of the badge table. The row's index is also its bit in shownBadges and its place in the
// condition array there, so a new or moved row must be matched in that array.
struct TBadge {
    const char* Option;
    // A member pointer lets the table exist before gSkinManager does; the bitmap is looked up when
    // it is needed.
    TBitmap32 TSkinManager::*Bitmap;
    // Pixels by which the badge reaches below the picture's bottom edge on the canvas. The mirror
    // strip uses its own fixed distances instead.
    int Lift;
};

// The badges from the right edge leftwards, each shown while its option is on.
const TBadge kBadges[] = {
    {"SymbolNewVisible", &TSkinManager::Exclamation32, 3},
    {"SymbolGreatVisible", &TSkinManager::StarBlack32, 4},
    {"SymbolUnratedVisible", &TSkinManager::GreyStarBlack32, 4},
    {"SymbolPopularVisible", &TSkinManager::Heart24, 4},
    {"SymbolForgottenVisible", &TSkinManager::HeartGray24, 4},
};

}  // namespace

// Returns one bit for each badge whose condition holds, whose option is on and whose skin bitmap
// is not empty. A new album with rating 3 gives bits 0 and 1, the value 3, when both options are
// on. Without a skin manager it returns 0, and paintBadges relies on that to leave gSkinManager
// untouched.
std::uint32_t TAlbumBrowser::shownBadges(TAlbum* Album)
{
    if (!gSkinManager)
        return 0;
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    const bool shown[] = {addedWithin(*Album, kNewAlbumDays), Album->Rating > 1, Album->Rating == -2,
                          window.IsPopular(Album), window.IsForgotten(Album)};
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < std::size(kBadges); ++i)
        if (shown[i] && isOn(window, kBadges[i].Option) && !(gSkinManager->*kBadges[i].Bitmap).IsEmpty())
            bits |= 1u << i;
    return bits;
}

// Draws to Target if one is given and otherwise to Canvas, so one of them must be set. Right and
// Bottom are the corner the row starts from: with 24 pixel badges, a gSpacing of 4 and Right 300,
// the first begins at 276 and the second at 248. Hidden badges leave no gap.
void TAlbumBrowser::paintBadges(vcl::TCanvas* Canvas, TBitmap32* Target, TAlbum* Album, int Right, int Bottom)
{
    const std::uint32_t bits = shownBadges(Album);
    int r = Right;
    for (std::size_t i = 0; i < std::size(kBadges); ++i) {
        if (!(bits & (1u << i)))
            continue;
        TBitmap32* bitmap = &(gSkinManager->*kBadges[i].Bitmap);
        r -= bitmap->Width();
        if (Target) {
            // Into the mirror's scratch picture, which is flipped afterwards.
            const int hearts = bitmap == &gSkinManager->Heart24 || bitmap == &gSkinManager->HeartGray24;
            gSkinManager->BlendOnto(*Target, r, *bitmap, Bottom - bitmap->Height() - (hearts ? 2 : 3));
        } else {
            const int y = Bottom - bitmap->Height() + kBadges[i].Lift;
            if (bitmap == &gSkinManager->Heart24)
                gSkinManager->DrawMaskedIcon(*Canvas, r, y, gSkinManager->Heart24, gSkinManager->Heart24Inv);
            else
                gSkinManager->BlendBitmap(*Canvas, r, *bitmap, y);
        }
        r -= gSpacing;
    }
}

// Gives the value the albums are currently sorted by, or the year for other sort orders. An empty
// result tells paintCaption to leave out the separator as well.
QString TAlbumBrowser::extraCaptionText(TAlbum* Album) const
{
    switch (Services.BrowserWindow().GetSortIndex()) {
    case kSortAlbumRating:
    case kSortSongRating: {
        const double average = Album->GetAverageRating();
        return average > 0 ? QString::asprintf("%.2f", average) : QString();
    }
    case kSortSearchScore:
        return Album->GetTitleText();
    case kSortGenre:
        return Album->Genre;
    case kSortFolder:
        return QStringLiteral("/") + QDir(Album->Folder).dirName();
    case kSortListenHours:
        return FormatDuration(Album->PlayedSeconds, true, false, true);
    case kSortDateAdded:
        return Album->GetDateAddedText();
    case kSortLastListened:
        // LastPlayed counts days from 30 December 1899, with the time as the fraction: 2.5 becomes
        // 1 January 1900, noon. Reckoning in UTC keeps daylight saving shifts from moving the
        // date.
        if (Album->LastPlayed > 0)
            return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                .addMSecs(static_cast<qint64>(Album->LastPlayed * 86400000.0))
                .date()
                .toString(Qt::ISODate);
        return gaAlbumBrowserTexts.isEmpty() ? QString() : gaAlbumBrowserTexts.first();
    case kSortListenTime:
        return Album->PlayedSeconds > 0 ? FormatDuration(Album->PlayedSeconds, true, true, false) : QString();
    default:
        return Album->Year > 0 ? Album->GetYearText() : QString();
    }
}

// The playlist frame or the band comes before the test of Draw, so these are painted even when the
// texts are not. ForceRows shows both text rows whatever the options say.
void TAlbumBrowser::paintCaption(vcl::TCanvas& Canvas, TAlbum* Album, bool Draw, bool ForceRows, int Left,
                                 int Top, int Width, int Height)
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    Canvas.Font.Style = 0;
    vcl::TColor fontColor = BandTextColor;
    bool overMirror = false;
    if (window.IsInPlaylist(Album)) {
        Canvas.Brush.Color = LightenColor(BackColor, 128, false);
        Canvas.FrameRect(vcl::Rect(Left, Top - 3, Left + Width, Top + Height));
        Canvas.Brush.Color = BandColor;
    } else {
        Canvas.Brush.Color = BandColor;
        if (Mirror && ShowSongs)
            Canvas.FillRect(vcl::Rect(Left - 5, Top, Left + Width + 5, Top + Height));
        overMirror = Mirror && !ShowSongs;
        fontColor = overMirror ? MirrorTextColor : BandTextColor;
    }
    if (!Draw)
        return;

    const int c = gSpacing;
    const int x1 = Left + c;
    const int x2 = Left + Width - c;
    int y = Top + c / 2 + 1;
    const QString extra = ShowExtraInfo ? extraCaptionText(Album) : QString();
    const bool searching = Services.IsSearchActive();
    const QString needle = Services.GetSearchText();
    vcl::TRect clip = vcl::Rect(x1, Top, x2, Top + Height);
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    // Over the mirror no band lies behind the caption, and a light cover's reflection would take
    // the text away: the text reads on the reflection under it (black or white where the mirror's
    // colour does not), and a one-pixel edge that reads against the text (the browser's
    // background where it does) sets it off.
    vcl::TColor edgeColor = BackColor;
    if (overMirror) {
        // Samples the pixels behind the caption, so the mirror must already be painted and the
        // text not yet. The edge colour is derived second because it has to contrast with the text
        // colour just chosen.
        fontColor = ReadableColorOn(fontColor, AverageCanvasColor(Canvas, clip, BackColor));
        edgeColor = ReadableColorOn(BackColor, fontColor);
    }
    // Runs the given line four times shifted by one pixel in the edge colour, then once in place.
    // The unshifted pass must come last or the edge would cover the letters. The shifted passes
    // use the edge colour for search matches too, so the yellow stays inside the outline.
    const auto outlined = [&](const std::function<void(int, int, vcl::TColor, vcl::TColor)>& line) {
        if (overMirror)
            for (const auto& [dx, dy] :
                 {std::pair(-1, 0), std::pair(1, 0), std::pair(0, -1), std::pair(0, 1)})
                line(dx, dy, edgeColor, edgeColor);
        line(0, 0, fontColor, vcl::clYellow);
    };
    if (ForceRows || ShowArtistInfo) {
        const vcl::TFontStyles style = ArtistInfoBold ? vcl::TFontStyles(vcl::fsBold) : 0;
        outlined([&](int dx, int dy, vcl::TColor color, vcl::TColor match) {
            if (searching)
                TextOutMatchHighlightedCentered(Canvas, x1 + dx, y + dy, clip, style, color, match, needle,
                                                Album->GetArtistText(), x2 + dx);
            else
                TextOutFitCentered(Canvas, x1 + dx, y + dy, clip, style, color, Album->GetArtistText(),
                                   x2 + dx);
        });
        y += gLineHeight;
    }
    if (ForceRows || ShowAlbumInfo) {
        const vcl::TFontStyles style = AlbumInfoBold ? vcl::TFontStyles(vcl::fsBold) : 0;
        // Must be set before the widths are measured, since bold text is wider.
        Canvas.Font.Style = style;
        const QString separator = QStringLiteral(" - ");
        // Room is reserved for the separator and the extra text so that only the title is
        // shortened. With Width 200, c 4, an extra text of 30 and a separator of 10, this is 42
        // and the title may take 200 - 8 - 42 - 2 = 148 pixels.
        const int extraWidth
            = extra.isEmpty() ? 0 : Canvas.TextWidth(extra) + Canvas.TextWidth(separator) + c / 2;
        QString title
            = ElideText(Album->GetTitleText(), Canvas, Width - 2 * c - extraWidth - c / 2, true, true);
        if (!extra.isEmpty())
            title += separator + extra;
        outlined([&](int dx, int dy, vcl::TColor color, vcl::TColor match) {
            if (searching)
                TextOutMatchHighlightedCentered(Canvas, x1 + dx, y + dy, clip, style, color, match, needle,
                                                title, x2 + dx);
            else
                TextOutCenteredClipped(Canvas, x1 + dx, y + dy, clip, style, color, title, x2 + dx);
        });
    }
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Font.Style = 0;
}

// Serves both the list under a cover and the one in the overlay. The browser's columns share one
// SongRenderer and one OneAlbumList, so the album, colours and handlers are set again on each call
// before the rows are drawn.
void TAlbumBrowser::paintSongsUnderCover(vcl::TCanvas& Canvas, TAlbum* Album, const vcl::TRect& Area,
                                         bool Overlay, bool Draw)
{
    OneAlbumList->Clear();
    OneAlbumList->AddAlbum(Album);
    SongRenderer->BackColor = Overlay ? vcl::TColor(vcl::clBlack) : BackColor;
    SongRenderer->SongBackColor = SongRenderer->BackColor;
    SongRenderer->TextColor = Overlay ? vcl::TColor(kOverlayText) : TextColor;
    // The rows' handlers: the list's own scrolling, previews and adds of the browser, and the
    // artist panel's wheel on the playing row and song playlist button.
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    SongRenderer->OnScrollClick = TElemEvent::Of<&TAlbumBrowser::scrollSongsClick>(this);
    // Captures this, so the renderer must not call it after the browser is gone.
    SongRenderer->OnPlaySong = [this](TSong* Song) { PreviewSong(Song); };
    SongRenderer->OnItemClick = TElemEvent::Of<&TAlbumBrowser::AlbumRowClick>(this);
    SongRenderer->OnAlbumButtonClick = TElemEvent::Of<&TAlbumBrowser::addAlbumClick>(this);
    SongRenderer->OnPlayingWheel = window.GetSeekWheelHandler();
    SongRenderer->OnPlaylistButtonClick = window.GetSongPlaylistButtonHandler();
    if (Draw) {
        const QString title
            = ElideText(Album->GetTitleText(), Canvas, Area.Width() - 2 * gSpacing, true, true);
        Canvas.Font.Color = SongRenderer->TextColor;
        Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        Canvas.TextOut(Area.Left + gSpacing + 2, Area.Top, title);
        Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    }
    // The title's line is left free even when the title is not drawn, which keeps the rows' click
    // areas in the same place in both modes.
    const vcl::TRect songs = vcl::Rect(Area.Left, Area.Top + gLineHeight, Area.Right, Area.Bottom);
    if (songs.Height() <= 0)
        return;
    // Without drawing the renderer only measures and registers the rows' elements.
    TRenderFlags options {render_flag::kNumberColumn, render_flag::kRatingLeft, render_flag::kFavouriteMark};
    if (!Draw)
        options.Include(render_flag::kMeasureOnly);
    vcl::TRect used;
    SongRenderer->DrawSongs(Canvas, Album, nullptr, songs, options, gElemManager != nullptr, used);
}

// Paints the overlay opaquely on the canvas, copies it off, and blends it over the saved old
// picture, so that the texts and the black become translucent together. Without Fresh it registers
// the click areas and leaves the canvas alone.
void TAlbumBrowser::paintOverlay(vcl::TCanvas& Canvas, TBrowserSlot& Slot, bool Fresh, bool FadeIn)
{
    const vcl::TRect p = Slot.PictureRect;
    const vcl::TRect a = vcl::Rect(p.Left, p.Top, p.Right, BrowserRect.Bottom);
    if (a.Width() <= 0 || a.Height() <= 0)
        return;
    TBitmap32 saved;
    if (Fresh) {
        // The old picture has to be saved before the black fill; each fade step and the final
        // result are blended over it.
        saved.SetSize(a.Width(), a.Height());
        saved.Canvas().CopyRect(vcl::Rect(0, 0, a.Width(), a.Height()), Canvas, a);
        Canvas.Brush.Color = vcl::clBlack;
        Canvas.FillRect(a);
        Canvas.Brush.Color = kOverlayFrame;
        Canvas.FrameRect(a);
    }
    // With song lists the tracks already stand under the cover, so the overlay shows the album's
    // details; otherwise it shows the tracks.
    if (ShowSongs) {
        if (Fresh) {
            TAlbum* album = Slot.Album;
            // Clamped because it becomes an index: ratings -2 to 3 select entries 0 to 5 of
            // gARStarsText.
            const int rating = std::clamp(album->Rating, -2, 3);
            QStringList lines {album->GetArtistText(), album->GetTitleText(), album->FormatPlaytime(nullptr),
                               gARStarsText[size_t(rating + 2)], ShortenPathForDisplay(album->Folder)};
            if (album->GetTotalSize() > 0)
                lines << FormatByteSize(false, 0, album->GetTotalSize());
            if (album->GetAverageBitrate() > 0)
                lines << QString::number(album->GetAverageBitrate()) + QStringLiteral(" kbit (average)");
            Canvas.Font.Color = kOverlayText;
            Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
            int y = a.Top + gSpacing;
            for (const QString& line : lines) {
                // Lines that do not fit above the frame are dropped from the end, so the artist
                // and title are the last to go.
                if (y + gLineHeight > a.Bottom - 2)
                    break;
                TextOutElidedCentered(Canvas, a.Left + gSpacing, y, true, true, a.Width() - 2 * gSpacing,
                                      a.Width() - 2 * gSpacing, line);
                y += gLineHeight;
            }
            Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        }
    } else {
        paintSongsUnderCover(Canvas, Slot.Album, a, true, Fresh);
    }
    if (a.Height() > kOverlayMinHeight && gElemManager) {
        if (TElem* elem = gElemManager->AddClickElem(a, nullptr, QString(), 0,
                                                     TElemEvent::Of<&TAlbumBrowser::CoverClick>(this), 0,
                                                     reinterpret_cast<std::intptr_t>(Slot.Album))) {
            elem->Cursor = vcl::crArrow;
            elem->SetHighlight(kCoverHighlight, Slot.Album, 0);
            elem->SetPopupMenuContext(Services.mnAlbumPopup(), Slot.Album, kCoverPopupFlags);
        }
    }
    if (!Fresh)
        return;

    // One step means no animation. A hover delay of 500 or more gives 5 steps of 30 ms, about 150
    // ms in total, and 100 to 499 gives 3 steps of 20 ms. The sleeps block the calling thread, so
    // longer fades hold up its other work.
    int steps = 1;
    int delay = 0;
    if (FadeIn) {
        const int hover = Services.BrowserWindow().GetHoverDelay();
        if (hover >= 500) {
            steps = 5;
            delay = 30;
        } else if (hover >= 100) {
            steps = 3;
            delay = 20;
        }
    }
    FadeOld->SetSize(a.Width(), a.Height());
    FadeNew->SetSize(a.Width(), a.Height());
    FadeNew->Canvas().CopyRect(vcl::Rect(0, 0, a.Width(), a.Height()), Canvas, a);
    for (int i = 1; i <= steps; ++i) {
        // Starts from the saved picture again, because blending over the previous step would add
        // up the opacities. The alpha is multiplied before dividing: 5 steps give 38, 76, 115, 153
        // and 192, so the last one reaches kOverlayAlpha exactly.
        FadeOld->Assign(saved);
        FadeNew->DrawMode = dmBlend;
        FadeNew->MasterAlpha = kOverlayAlpha * i / steps;
        FadeNew->DrawTo(*FadeOld, 0, 0);
        if (steps > 1) {
            // The steps go straight to the front surface, since the canvas is not shown until the
            // paint is over. The temporary painter ends with its statement, before the area is
            // presented.
            vcl::TOwnerDrawSurface& surface = Services.Surface();
            QPainter(&surface.Front()).drawImage(a.Left, a.Top, FadeOld->Image());
            surface.Present(a);
            SleepMs(delay);
        }
    }
    // Replaces the opaque overlay on the canvas with the last blended step. This is needed without
    // a fade too, or the cover would stay hidden behind solid black.
    Canvas.Draw(a.Left, a.Top, FadeOld->Image());
}
