// The album hover preview: the theater's hover tracker turns the browser covers' immediate
// hover into calm enter, move and leave events, and the song-list panels preview the album.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elem.h"
#include "drawing/mouse_focus.h"
#include "foundation/process/program_globals.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/playback/commands.h"

void TFrmImages::createHoverPreview()
{
    if (miniPlayer_)
        return;
    gHoverTracker = CreateTheaterMouseFocus(this, TElemEvent::Of<&TFrmImages::OnHoverPreviewEnter>(this),
                                            TElemEvent::Of<&TFrmImages::OnHoverPreviewLeave>(this),
                                            TElemEvent::Of<&TFrmImages::OnHoverPreviewMove>(this));
}

void TFrmImages::freeHoverPreview()
{
    if (!gHoverTracker)
        return;
    gHoverTracker = nullptr;
    gMouseFocusChange.reset();
}

void TFrmImages::OnHoverPreviewEnter(TElem* Sender, int /*X*/, int /*Y*/)
{
    TCompilationRenderer* playlists = Renderer(TRendererId::Playlist);
    TCompilationRenderer* artists = Renderer(TRendererId::Preview);
    if (!Sender || !browser_ || !playlists || !artists)
        return;
    if (!browser_->InstantAlbumPreview && !browser_->InstantAlbumPreview2)
        return;
    // The tracker's copy lives for this call only, and the repaint frees the registry's elements.
    TElem cover;
    cover.Assign(*Sender);
    const bool guard = viewSwitchGuard_;
    SetViewSwitchGuard(true);
    playlists->RolloverPreview = browser_->InstantAlbumPreview2;
    artists->RolloverPreview = browser_->InstantAlbumPreview2;
    if (browser_->InstantAlbumPreview)
        artists->HoverEnter(&cover);
    playlists->HoverEnter(&cover);
    RedrawScreen(TTheaterViewServices::kRedrawNormal);
    SetViewSwitchGuard(guard);
}

void TFrmImages::OnHoverPreviewMove(TElem* Sender, int X, int Y)
{
    if (gAppState > 1)
        return;
    OnHoverPreviewEnter(Sender, X, Y);
}

void TFrmImages::OnHoverPreviewLeave(TElem* Sender, int /*X*/, int /*Y*/)
{
    TCompilationRenderer* playlists = Renderer(TRendererId::Playlist);
    TCompilationRenderer* artists = Renderer(TRendererId::Preview);
    if (!playlists || !artists)
        return;
    TElem cover;
    if (Sender)
        cover.Assign(*Sender);
    artists->HoverLeave(&cover);
    playlists->HoverLeave(&cover);
    if (gAppState == 1)
        RedrawScreen(TTheaterViewServices::kRedrawNormal);
}
