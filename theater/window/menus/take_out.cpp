/*
 * Chooses the songs for a take-out job and its name by trying the sources in a fixed order and
 * stopping at the first that fits. The name is worked out separately from the songs, so a job made
 * from a selection can still carry the clicked playlist's name.
 */
#include "theater/window/menus/take_out.h"

#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"

namespace {

bool holdsSongs(const TAlbum* album)
{
    return album != nullptr && album->Songs && album->Songs->Count() > 0;
}

}  // namespace

std::unique_ptr<TSongListIterator> TakeOutSongs(const TPopupContext& context, TCompilation* selection)
{
    if (holdsSongs(selection))
        return TSongListIterator::CreateForCompilation(selection);
    // A clicked playlist settles the matter even when empty: the result is then null, without
    // falling back to the song or album.
    if (context.PopupCompilation != nullptr)
        return holdsSongs(context.PopupCompilation)
            ? TSongListIterator::CreateForCompilation(context.PopupCompilation)
            : nullptr;
    // A song that comes with an album counts alone only when its row was clicked; otherwise the
    // whole album is taken.
    const bool songRow = (context.PopupKind & popup_kind::kSong) != 0;
    if (context.PopupSong != nullptr && (songRow || context.PopupAlbum == nullptr))
        return TSongListIterator::CreateForSong(context.PopupSong);
    if (holdsSongs(context.PopupAlbum))
        return TSongListIterator::CreateForAlbum(context.PopupAlbum);
    return nullptr;
}

QString TakeOutName(const TPopupContext& context, TSongListIterator& songs)
{
    if (context.PopupCompilation != nullptr)
        return context.PopupCompilation->GetPlaylistName();
    if (context.PopupRenderer != nullptr) {
        if (const TCompilation* shown = context.PopupRenderer->GetShownCompilation())
            return shown->GetPlaylistName();
    }
    return songs.Summary();
}
