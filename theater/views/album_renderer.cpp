/*
 * Composes an album card in the renderer's own bitmap and then draws the finished picture onto the
 * target canvas. Paint sizes the bitmap, lets paintCard fill the background and lay out cover and
 * texts from the top down, and passes the rectangle left over to paintTrackList. That order
 * matters, because the background fill covers the whole card and the list's place depends on the
 * measured text heights. The songs are drawn by a TSongListRenderer set up for this one call, so
 * no list state carries over between paints.
 */
#include "theater/views/album_renderer.h"

#include "covers/manager/pic_info.h"
#include "covers/pictures/item_pictures.h"
#include "drawing/shadows.h"
#include "drawing/text_output.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/canvas.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_texts.h"

#include <algorithm>
#include <cmath>

namespace {

// The text whose height is a line's: capitals, descenders and an umlaut.
const QString kLineSample = QStringLiteral("IWgy\u00DC");

}  // namespace

TAlbumRenderer::TAlbumRenderer(TTheaterViewServices& services) : services_(services)
{}

// Cuts to a whole number first, then down to an even one: for 500 x 400, 400 / 2.3 is 173.9, which
// gives 173 and then 172.
int TAlbumRenderer::CoverSize(int Width, int Height)
{
    return int(std::trunc(std::min(Width, Height) / 2.3)) / 2 * 2;
}

// The card is laid out from 0,0 in bitmap coordinates; Rect's position comes into play again in
// DrawTo.
void TAlbumRenderer::Paint(TAlbum* Album, vcl::TCanvas& Canvas, const vcl::TRect& Rect)
{
    SetSize(Rect);
    const vcl::TRect listRect = paintCard(Album, vcl::Rect(0, 0, Rect.Width(), Rect.Height()));
    if (Album)
        paintTrackList(Album, listRect);
    DrawTo(Canvas, Rect);
}

vcl::TRect TAlbumRenderer::paintCard(TAlbum* album, const vcl::TRect& r)
{
    vcl::TCanvas& canvas = Bitmap.Canvas();
    // Starts each paint from a fresh copy of Font, so the size and style changes below cannot add
    // up from one paint to the next.
    canvas.Font = Font;
    canvas.Brush.Color = BackColor;
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.FillRect(r);
    if (!album)
        return vcl::TRect();
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.Font.Color = TextColor;

    const int m = gSpacing;
    const vcl::TRect inner = vcl::Rect(r.Left + m, r.Top + m, r.Right - m, r.Bottom - m);
    const int w = inner.Width();
    const int h = inner.Height();

    const int s = CoverSize(w, h);
    const vcl::TRect cover = vcl::Bounds(inner.Left, inner.Top, s, s);
    if (TMainPicture* main = services_.MainPicture())
        DrawFirstPicture(*main, canvas, cover, pkCover, album);
    DrawBoxShadow(Bitmap, cover, BackColor, true, true, true, true, 4);

    const int x = inner.Left + s + 2 * m;
    const int t = w - s - m;
    // Text is written with a clear brush; a solid one would fill a box behind every string.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.Font.Size += 2;
    canvas.Font.Style |= vcl::fsBold;
    const int th = canvas.TextHeight(kLineSample);
    TextOutElided(canvas, x, inner.Top, true, false, t, album->GetArtistText());
    const QString year = QStringLiteral(" (")
        + (album->Year == 0 ? gMRTexts.value(0) : QString::number(album->Year)) + QStringLiteral(")");
    // The year's width is taken off before the title is shortened, so a long title loses its own
    // end and not the year: with 300 pixels and a year of 50, the title gets 250.
    const QString title = ElideText(album->GetTitleText(), canvas, t - canvas.TextWidth(year), true, false);
    canvas.TextOut(x, inner.Top + th + 2, title + year);
    const int y3 = inner.Top + 2 * th + 4 + m;
    const QString genreLabel = gMRTexts.value(1);
    canvas.TextOut(x, y3, genreLabel);
    // Measured while the font is still bold, as the label was drawn; the plain width would be too
    // small and the genre would run into it.
    const int genreWidth = canvas.TextWidth(genreLabel);
    canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsBold);
    TextOutElided(canvas, x + genreWidth + m, y3, true, false, t - genreWidth - m, album->Genre);

    canvas.Font.Size -= 2;
    const int th2 = canvas.TextHeight(kLineSample);
    const int yf = cover.Bottom + 3 * m;
    const QString folderLabel = gMRTexts.value(2);
    canvas.Font.Style |= vcl::fsBold;
    canvas.TextOut(inner.Left, yf, folderLabel);
    const int folderWidth = canvas.TextWidth(folderLabel);
    canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsBold);
    TextOutElided(canvas, inner.Left + folderWidth + m, yf, true, false, w - folderWidth - m, album->Folder);

    const int yt = yf + th2 + 2 + m;
    canvas.Font.Style |= vcl::fsBold;
    TextOutElided(canvas, inner.Left, yt, true, false, w, gMRTexts.value(3));
    // Taken before bold is switched off, so the list starts below the heading's real height.
    const int th3 = canvas.TextHeight(kLineSample);
    canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsBold);
    return vcl::Rect(inner.Left - 2, yt + th3 + m - 1, inner.Right, inner.Bottom);
}

// The list draws from a temporary compilation filled from the album. HighlightColor and the two
// card colors are handed on so that the rows match the card around them.
void TAlbumRenderer::paintTrackList(TAlbum* album, const vcl::TRect& listRect)
{
    TSongListRenderer list(services_, nullptr, TRenderFlags {10, 13, 24, 25, 26});
    TCompilation source {QString(), QString()};
    source.CopyFrom(album);
    list.HighlightColor = HighlightColor;
    list.SongSource = &source;
    list.Deck = 1;
    list.Mark = 1;
    list.FillBackground = true;
    list.SongBackColor = BackColor;
    list.BackColor = BackColor;
    list.TotalBackColor = BackColor;
    list.TextColor = TextColor;
    list.AlbumTextColor = TextColor;
    list.ButtonColor = TextColor;
    list.TotalTextColor = TextColor;
    list.AltButtonMode = false;
    list.ShowPlaylistButton = true;
    list.ShowTotalTime = false;
    list.TopIndex = 0;

    TPooled<TSongListIterator> songs;
    // The list walks a clone, which leaves the album's own iterator alone. If the album has none,
    // songs stays empty and DrawSongs receives null.
    if (TSongListIterator* own = album->GetSongIterator())
        songs = own->CloneSongIterator();

    vcl::TRect painted;
    list.DrawSongs(Bitmap.Canvas(), album, songs.get(), listRect, TRenderFlags {render_flag::kDefaults}, true,
                   painted);
    // source is declared after list and is therefore destroyed first; clearing the pointer keeps
    // list from holding a dead address in its destructor.
    list.SongSource = nullptr;
}
