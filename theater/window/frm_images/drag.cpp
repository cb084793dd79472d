// The window's side of drags out to other programs: the views' song drags, an album row's drag
// (the browser's selection of several albums when the row is one of them) and the lyrics text,
// all from the window's surface; and what the views see of a drag over the window.

#include "theater/window/dragdrop/drag.h"
#include "drawing/behaviours.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "platform/vcl/surface.h"
#include "theater/views/album_browser.h"
#include "theater/window/adapters/drop_host.h"
#include "theater/window/frm_images/frm_images.h"

TTheaterDrag& TFrmImages::Drag()
{
    if (!parts_.drag_)
        parts_.drag_ = std::make_unique<TTheaterDrag>(*parts_.dropHost_);
    return *parts_.drag_;
}

// The drags start from where the pointer is: the views give element-relative points.
bool TFrmImages::DragSongs(TSongListOwner* Owner, TSongListIterator* Songs, int, int)
{
    return Songs && Drag().DragSongs(Owner, *Songs);
}

bool TFrmImages::DragAlbum(TElem*, TAlbum* Album, int, int)
{
    const TSelection* selection = browser_ ? browser_->Selection.get() : nullptr;
    if (!Album || !selection || selection->Albums.size() < 2 || !selection->Contains(Album))
        return Drag().DragAlbum(nullptr, Album);
    // The selected albums in the order the browser shows them.
    TAlbumList albums;
    for (int i = 0; i < shownAlbums_->Members->Count(); ++i)
        if (TAlbum* shown = shownAlbums_->Members->GetAlbum(i); selection->Contains(shown))
            albums.Append(shown);
    return Drag().DragAlbums(nullptr, albums);
}

// A press on a cover: its album's songs leave as files when the pointer moves off with the
// button held; otherwise the press stays a click.
bool TFrmImages::DragText(const QString& Text)
{
    return Drag().DragText(Text);
}

bool TFrmImages::DragFile(const QString& File, const QImage& Picture)
{
    return Drag().DragFile(File, Picture);
}

TDropTargetState TFrmImages::GetDropTarget() const
{
    TDropTargetState state;
    if (!parts_.drop_ || !parts_.drop_->DragOverActive())
        return state;
    state.HoldsSongs = (parts_.drop_->DragFormats() & dragformat::kAudioFile) != 0;
    state.DropPoint = parts_.drop_->DragPoint();
    if (parts_.drag_) {
        state.Song = parts_.drag_->DraggedSong();
        state.SourceOwner = parts_.drag_->DragSourceObject();
    }
    return state;
}
