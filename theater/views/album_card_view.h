#pragma once

// The album information card as a view of its own: the window shows it in its main area while
// an album is selected; a host (the viewer) shows it alone. It paints with the colours the
// window gives the card: the clrSongs font and colours, the clrMain font colour as highlight.

#include "theater/views/album_renderer.h"
#include "theater/views/theater_view_services.h"

class TAlbum;

class TAlbumCardView : public TTheaterView {
public:
    explicit TAlbumCardView(TTheaterViewServices& services);

    void Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect) override;

    // The album shown (not owned); null shows the background alone.
    TAlbum* Album = nullptr;
    TAlbumRenderer Renderer;
};
