// The window's album hover preview on a song-list panel: the album under a resting browser
// cover shows in the panel (its playlists first in the tabs, the album over an artist panel's
// list) until the window's hover tracker reports that the mouse has left it.

#include "theater/views/compilation_renderer.h"

#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "library/model/album.h"
#include "theater/views/album_history.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

void TCompilationRenderer::HoverEnter(TElem* Element)
{
    HoverMove(Element);
}

void TCompilationRenderer::HoverMove(TElem* Element)
{
    TAlbum* album = Element ? dynamic_cast<TAlbum*>(ElemObject<TModelItem>(Element->GetValue())) : nullptr;
    if (!album)
        return;
    const bool playlists = RolloverPreview;
    const bool artistGroup = !IsPlaylistKind();
    if (!playlists && !artistGroup)
        return;
    if (!hoverPreviewElem_)
        hoverPreviewElem_ = std::make_unique<TElem>();
    copyFocusValues(*Element, *hoverPreviewElem_);
    hoverPreviewAlbum_ = album;
    if (playlists)
        if (TAlbumHistory* tab = tabAt(-1))
            tab->FocusItem = album;
    if (artistGroup)
        OpenSecondList(album, false);
}

void TCompilationRenderer::HoverLeave(TElem* /*Element*/)
{
    TAlbum* album = hoverPreviewAlbum_;
    if (!album)
        return;
    hoverPreviewAlbum_ = nullptr;
    if (TAlbumHistory* tab = tabAt(-1); tab && tab->FocusItem == album)
        tab->FocusItem = nullptr;
    // A list the user opened meanwhile from a tab entry stays.
    if (SecondListObject == album)
        OpenSecondList(nullptr, false);
}

void TCompilationRenderer::registerHoverPreviewRegion(const vcl::TRect& body)
{
    if (!hoverPreviewAlbum_ || !gHoverTracker)
        return;
    const std::intptr_t value = hoverPreviewElem_->GetValue();
    const std::intptr_t param = hoverPreviewElem_->GetParam();
    if (!body.IsEmpty())
        gHoverTracker->AddTrackedElem(body, value, param);
    if (!TabRect.IsEmpty())
        gHoverTracker->AddTrackedElem(TabRect, value, param);
}
