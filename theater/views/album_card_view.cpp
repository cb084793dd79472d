/*
 * Paints one album's information card by handing the current scheme's song font and colours to the
 * renderer before each drawing, so scheme changes show.
 */
#include "theater/views/album_card_view.h"

TAlbumCardView::TAlbumCardView(TTheaterViewServices& services) : TTheaterView(services), Renderer(services)
{}

void TAlbumCardView::Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect)
{
    const TTheaterColorScheme& scheme = Services.ColorScheme();
    Renderer.Font = scheme.clrSongs.Font;
    Renderer.SetColors(scheme.clrSongs.Color, scheme.clrSongs.Font.Color, scheme.clrMain.Font.Color);
    Renderer.Paint(Album, Canvas, Rect);
}
