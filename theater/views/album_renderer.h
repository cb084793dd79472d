#pragma once

// The album information card, shown in the window's main area instead of the main picture:
// the album's cover, artist, title and year, genre, folder and track list. Window thread only.

#include "theater/views/renderer.h"

class TAlbum;
class TTheaterViewServices;

class TAlbumRenderer : public TRenderer {
public:
    explicit TAlbumRenderer(TTheaterViewServices& services);

    // Paints the card of Album (null: the background alone) into the bitmap, the size of Rect,
    // and draws it onto Canvas at Rect. The track list is the album's songs with numbers and
    // times; it registers no handlers of its own.
    void Paint(TAlbum* Album, vcl::TCanvas& Canvas, const vcl::TRect& Rect);

    // The cover's edge for an inner area of Width x Height: even, a bit less than half the
    // shorter side.
    static int CoverSize(int Width, int Height);

private:
    // Answers the rectangle of the track list.
    vcl::TRect paintCard(TAlbum* album, const vcl::TRect& rect);
    void paintTrackList(TAlbum* album, const vcl::TRect& listRect);

    TTheaterViewServices& services_;
};
