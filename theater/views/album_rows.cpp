// Album rows: the header row over an album's songs, the album rows of a compilation's album
// list (cover, year, title, artist badge, time, playlist button, stars) and the year cell.

#include "theater/views/song_list_renderer.h"

#include "covers/manager/pic_info.h"
#include "covers/pictures/item_pictures.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/shapes.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/views/list_colors.h"
#include "theater/views/list_metrics.h"
#include "theater/views/rating_symbols.h"
#include "theater/views/song_list_owner.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

namespace {

// Years outside 1901 to 2099, 0 among them, count as unknown and are left blank. A null album has
// no year to show.
bool hasShownYear(const TAlbum* album)
{
    return album && album->Year >= 1901 && album->Year <= 2099;
}

// Pads to four digits, so 985 would become 0985. Both callers ask hasShownYear first, so the years
// they pass already have four.
QString yearText(int year)
{
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// Any song of the album is in the set.
bool anySongIn(TAlbum* album, const TFilterInExclude& set)
{
    // An album without a song list counts as having no song in the set, so its speaker icon shows
    // as off.
    if (!album || !album->Songs)
        return false;
    for (int i = 0; i < album->Songs->Count(); ++i)
        if (set.ContainsObject(album->Songs->GetSong(i)))
            return true;
    return false;
}

// Answers null when there is no element manager, so callers must test the result before setting
// highlight or menu on it.
TElem* addClick(const vcl::TRect& rect, int id, const TElemEvent& handler, std::intptr_t param,
                std::intptr_t value, int cursor)
{
    if (!gElemManager)
        return nullptr;
    return gElemManager->AddClickElem(rect, nullptr, QString(), id, handler, param, value, cursor,
                                      ViewCursorControl());
}

}  // namespace

// Draws the row through DrawAlbumRow, without cover or badge, and answers the Y for the next row.
// The row begins one pixel above Y: with Y 40 and Height 20 it covers 39 to 60 and the answer is
// 60, so the next header overlaps it by that pixel.
int TSongListRenderer::DrawHeaderRow(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Y, int Height,
                                     TAlbum* Album, const QString& Title, TElemEvent OnClick,
                                     TRenderFlags Options, bool Separator)
{
    const vcl::TRect row = vcl::Rect(Rect.Left, Y - 1, Rect.Right, Y + Height);
    // Exactly the default set puts the year behind the title; any other set gets separate time and
    // year columns. The comparison has to come before flags are added.
    if (Options == TRenderFlags {render_flag::kDefaults}) {
        Options.Include(render_flag::kYearAfterTitle);
    } else {
        Options.Include(render_flag::kTimeColumn);
        Options.Include(render_flag::kYearColumn);
    }
    vcl::TRect textRect;
    DrawAlbumRow(Canvas, row, false, Title, false, false, Album, true, 0, Options, true, OnClick, textRect);
    // Drawn after the row, whose background fill includes the line at Y - 1 and would cover it.
    if (Separator) {
        const TTheaterColorScheme& scheme = services_.ColorScheme();
        DrawLine(Canvas, Rect.Left, Y - 1,
                 BlendColors(scheme.clrPlaylistFocusFrame.Color, scheme.clrMain.Color, 0.3), Rect.Right,
                 Y - 1);
    }
    ++RowsPainted;
    return Y + Height;
}

// Works inwards from both edges: speaker, cover and year push the left edge on, while stars,
// button and time take from the right, and the title gets what remains. TextRect reports the band
// from the title's start to the end of the time column. The element layers raised at the start are
// lowered at the end, so an early return in between would leave them shifted for later elements.
void TSongListRenderer::DrawAlbumRow(vcl::TCanvas& Canvas, const vcl::TRect& RowRect, bool WithCover,
                                     const QString& Title, bool Selected, bool ArtistBadge, TAlbum* Album,
                                     bool AltParam, int HelpId, TRenderFlags Options, bool RegisterElems,
                                     TElemEvent OnClick, vcl::TRect& TextRect)
{
    if (gElemManager)
        gElemManager->RaiseLayer(2);
    Options = EffectiveOptions(Options);
    // Steps guarded by this skip their drawing but still move the edges, so TextRect comes out the
    // same as in a painted row.
    const bool measure = Options.Has(render_flag::kMeasureOnly);
    const int m = gSpacing;
    const int rp = GetRowPitch();
    int left = RowRect.Left;
    int right = RowRect.Right;

    const bool onDeck = Album && services_.GetDeckAlbum(Deck) == Album;
    Canvas.Font.Color = onDeck ? HighlightColor : AlbumTextColor;
    Canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsBold);
    Canvas.Brush.Color = BackColor;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    if (!measure && FillBackground)
        Canvas.FillRect(RowRect);

    // MarkedSongs is dereferenced for the icon, so it must be set whenever this column is painted.
    // The click element goes one layer lower than the rest of the row, and the layer is raised
    // again right after.
    if (Options.Has(render_flag::kSpeakerColumn) && Owner) {
        const int sw = Owner->GetSpeakerColumnWidth();
        if (gElemManager)
            gElemManager->LowerLayer(1);
        if (!measure && gSkinManager)
            DrawIcon(Canvas,
                     anySongIn(Album, *MarkedSongs) ? gSkinManager->SpeakerOn.get()
                                                    : gSkinManager->SpeakerOff.get(),
                     nullptr, BackColor, AlbumTextColor, left + 1, sw, RowRect.Top, RowRect.Top + rp, false,
                     1);
        if (RegisterElems && OnSpeakerClick)
            addClick(vcl::Rect(left + 1, RowRect.Top, left + sw + 1, RowRect.Top + rp), 0, OnSpeakerClick,
                     Deck + 1, ElemValueOf(Album), 0);
        if (gElemManager)
            gElemManager->RaiseLayer(1);
        left += sw;
    }

    // Comes after the deck color and overrides it. Bold also widens the text, so it must be set
    // before the widths below are measured.
    if (IsLatestAlbum(Album, true)) {
        Canvas.Font.Color = HighlightColor;
        Canvas.Font.Style |= vcl::fsBold;
    }
    RestoreState(Album);

    // Width kept free at the right edge, for the button or as a plain margin. In a row from 0 to
    // 400 with a spacing of 4, a button and no stars, the band ends at 400 - 2 - 4 - 17 = 377.
    const int b = ShowPlaylistButton ? 17 : m;
    if (Options.Has(render_flag::kRatingColumn))
        right -= gRatingWidth + m;
    vcl::TRect band = vcl::Rect(m + left, RowRect.Top + 1, right - 2, RowRect.Bottom - 1);
    band.Right -= m + b;
    // Uses a fixed sample instead of the album's own time, so titles in rows of the same font end
    // at the same place however long the albums are.
    const int timeWidth
        = Options.Has(render_flag::kTimeColumn) ? Canvas.TextWidth(QStringLiteral("00:00:00")) : 0;
    int x = left + m / 2;

    if (WithCover) {
        // Rounded down to an even size, 35 to 34 for instance.
        const int size = gLineHeight / 2 * 2;
        if (!measure && services_.MainPicture())
            DrawFirstPicture(*services_.MainPicture(), Canvas,
                             vcl::Bounds(x + m / 2, RowRect.Top, size, size), pkCover, Album);
        x += m / 2 + size + m / 2;
    }
    if (Options.Has(render_flag::kYearColumn))
        x = DrawYearCell(Canvas, vcl::Rect(x, band.Top, band.Right, band.Bottom), Album, Selected, false,
                         TElemEvent());

    TextRect = vcl::Rect(x, band.Top, band.Right, band.Bottom);
    if (Selected)
        FillRectLightened(Canvas, TextRect, BackColor, 40);

    int titleRight = band.Right - timeWidth;
    if (ArtistBadge && Owner && Album) {
        // Title and badge share the space evenly. With x 60, a band end of 377 and a time width of
        // 60, half is 128: the title ends at 188 and the badge runs from there to 317.
        const int half = (band.Right - timeWidth - x) / 2;
        const TTheaterColorScheme& scheme = services_.ColorScheme();
        Owner->DrawAlbumTitle(Canvas, vcl::Rect(x + half, band.Top, band.Right - timeWidth, band.Bottom),
                              Album, Owner->DimColor(scheme.clrArtistAlbumInfo.Color),
                              Owner->DimColor(scheme.clrArtistAlbumInfo.Font.Color), 351, -3);
        titleRight = x + half;
    }

    if (!measure) {
        QString text = Title;
        if (Options.Has(render_flag::kYearAfterTitle) && hasShownYear(Album))
            text += QStringLiteral(" - ") + yearText(Album->Year);
        Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        if (services_.IsSearchActive()) {
            vcl::TRect drawn = vcl::Rect(x, band.Top, titleRight, band.Bottom);
            TextOutMatchHighlighted(Canvas, x, band.Top, drawn, Canvas.Font.Style, Canvas.Font.Color,
                                    vcl::clYellow, services_.GetSearchText(), text, titleRight);
        } else {
            TextOutElided(Canvas, x, band.Top, true, false, titleRight - x, text);
        }
        Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    }

    if (RegisterElems && OnClick)
        if (TElem* e
            = addClick(TextRect, HelpId, OnClick, AltParam ? -5 : 1, ElemValueOf(Album), vcl::crHandPoint)) {
            e->SetHighlight(22, nullptr, 0);
            e->SetPopupMenuWithOwner(services_.mnAlbumPopup(), Album,
                                     Owner ? static_cast<void*>(Owner) : static_cast<void*>(this),
                                     AlbumPopupValue);
        }
    // x is the title's left edge by now, so the area takes in everything before it: speaker, cover
    // and year. OnItemClick decides whether it exists; RegisterElems has no part in it.
    if (WithCover && OnItemClick)
        if (TElem* e = addClick(vcl::Rect(RowRect.Left, RowRect.Top, x, RowRect.Bottom), 0, OnItemClick, 1,
                                ElemValueOf(Album), vcl::crHandPoint)) {
            e->SetHighlight(22, nullptr, 0);
            e->SetHoverEvents(OnItemEnter, OnItemLeave);
            // The hovered row is repainted with its cover button, not brightened.
            e->OnHighlightEnter = TElemHighlightEvent::Of<&TElems::AcceptHighlight>();
            e->SetPopupMenu(services_.mnAlbumPopup(), Album, IsPlaylistKind ? 9 : 1);
            FocusTracker->Track(e);
        }

    if (Options.Has(render_flag::kTimeColumn) && !measure && Album) {
        const QString text = Album->FormatPlaytime(nullptr);
        Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        // Right-aligned against the button or margin, so the digits line up from row to row.
        Canvas.TextOut(right - b - Canvas.TextWidth(text), band.Top, text);
        Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    }

    if (ShowPlaylistButton && Owner) {
        const vcl::TRect cell = vcl::Rect(right - b, RowRect.Top, right, RowRect.Bottom);
        if (!measure && gSkinManager) {
            // On deck 1 the test stops early and the sign is a plus. On other decks ExcludedSongs
            // must be set, and one excluded song of the album is enough to turn the minus into a
            // plus.
            const bool plus = Deck == 1 || anySongIn(Album, *ExcludedSongs);
            DrawIcon(Canvas, plus ? gSkinManager->Plus.get() : gSkinManager->Minus.get(), nullptr, BackColor,
                     ButtonColor == vcl::clNone ? AlbumTextColor : ButtonColor, cell.Left, cell.Width(),
                     cell.Top, cell.Bottom, false, 0.8);
        }
        if (RegisterElems && OnAlbumButtonClick)
            addClick(cell, AltParam ? 299 : 304, Deck == 1 ? OnAlbumButtonClick : OnPlaylistButtonClick,
                     AltParam ? 2 : 0, ElemValueOf(Album), vcl::crArrow);
    }

    if (Options.Has(render_flag::kRatingColumn) && Album) {
        // right was reduced by the rating width earlier, so it is added back here. With a row end
        // of 400, a rating width of 70, spacing 4 and no button, right is 326 and the stars end at
        // 326 + 70 + 2 - 4 = 394.
        const int starsRight = Options.Has(render_flag::kRatingLeft) ? RowRect.Left + m + gRatingWidth
                                                                     : right + gRatingWidth + m / 2 - b;
        // Centered on the row pitch instead of the row's height, so in a taller row the stars stay
        // near its top.
        const int mid = RowRect.Top + rp / 2;
        vcl::TRect stars;
        // Must run before the click element is added, because it fills in stars, the area that
        // element covers.
        RatingSymbol->Draw(Album, Canvas, starsRight, mid - IconSize / 2, mid + IconSize / 2,
                           RatingSymbol->GetShownRating(Album->Rating, Album), true, gRatingStarSize,
                           BackColor, stars);
        if (RegisterElems)
            if (TElem* e = addClick(stars, 0, TElemEvent::Of<&TTheaterViewServices::RatingClick>(&services_),
                                    Deck + 1, ElemValueOf(Album), 0))
                e->NoHighlight = true;
    }

    // Counterpart of the RestoreState call above, made for the same album; the two have to stay
    // paired.
    StoreState(Album);
    Canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsBold);
    if (gElemManager)
        gElemManager->LowerLayer(2);
}

// The width comes from a sample year, so the column is equally wide when no year is shown and the
// titles stay aligned. With Left 20, a text width of 28 and spacing 4, the highlight ends at 50
// and the answer, the next column's left edge, is 52.
int TSongListRenderer::DrawYearCell(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album,
                                    bool Selected, bool RegisterElems, TElemEvent OnClick)
{
    const int width = Canvas.TextWidth(QStringLiteral("2000"));
    const int end = Rect.Left + width + gSpacing - 2;
    // Fills with the brush color the caller left set, and before the year is written, since it
    // would otherwise cover the digits.
    if (Selected)
        FillRectLightened(Canvas, vcl::Rect(Rect.Left, Rect.Top, end, Rect.Bottom), Canvas.Brush.Color, 40);
    if (hasShownYear(Album)) {
        Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        Canvas.TextOut(Rect.Left, Rect.Top, yearText(Album->Year));
        Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    }
    if (RegisterElems && OnClick)
        addClick(vcl::Rect(Rect.Left - 2, Rect.Top, end - 2, Rect.Bottom), 0, OnClick, 0, ElemValueOf(Album),
                 0);
    return end + 2;
}
