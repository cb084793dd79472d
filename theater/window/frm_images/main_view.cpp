// What the main picture box shows while albums are selected in the album browser: the card of
// the selected album in the song lists' colours, in place of the picture.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/behaviours.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_card_view.h"

TAlbum* TFrmImages::SelectedAlbumShown() const
{
    const TSelection* selection = browser_ ? browser_->Selection.get() : nullptr;
    if (!selection || selection->Albums.empty())
        return nullptr;
    // The album clicked last; when that left the selection, the first selected one in the list.
    if (selection->FocusedAlbum && selection->Contains(selection->FocusedAlbum))
        return const_cast<TAlbum*>(selection->FocusedAlbum);
    const TAlbumList& albums = *shownAlbums_->Members;
    for (int i = 0; i < albums.Count(); ++i)
        if (TAlbum* album = albums.GetAlbum(i); selection->Contains(album))
            return album;
    return nullptr;
}

void TFrmImages::paintMainViewMode()
{
    if (selectionMode_ != 1)
        return;
    // The card is laid out afresh for the box's size on every complete repaint.
    TAlbumCardView card(*this);
    card.Album = SelectedAlbumShown();
    card.Paint(Offscreen.Canvas(), layout_.MainImageRect);
}
