// The window's answers to the album-list upkeep and to the album workers.

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "foundation/text/string_list.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/timer.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/frm_images.h"
#include "theater/window/playback_commands.h"
#include "theater/window/window_hosts.h"

TAlbumList& TWindowHosts::ShownAlbums()
{
    // This is the live list and not a copy: what a caller changes through the reference changes
    // the compilation on show.
    return *w_.shownAlbums_->Members;
}

void TWindowHosts::SortShownAlbums()
{
    w_.shownAlbums_->Members->Sort(false);
}

TAlbum* TWindowHosts::BrowserCurrentAlbum()
{
    return w_.albumIterator_->CurrentAlbum();
}

void TWindowHosts::LocateBrowserCurrentAlbum(TAlbum* album)
{
    // A null album leaves the iterator where it is. An album that cannot be located, for example
    // because it has left the list, sends the iterator to the first one.
    if (album != nullptr && !w_.albumIterator_->Locate(album))
        w_.albumIterator_->First();
}

void TWindowHosts::PreviewAlbumsDeleted(TAlbumList& albums)
{
    w_.Renderer(TRendererId::Preview)->AlbumsDeleted(albums);
}

void TWindowHosts::FilterCacheAlbumChanged(TAlbum* album)
{
    if (w_.filters_)
        w_.filters_->Cache.ItemChanged(album);
}

void TWindowHosts::PreviewAlbumChanged(TAlbum* album)
{
    w_.Renderer(TRendererId::Preview)->LibraryAlbumChanged(album);
}

TAlbum* TWindowHosts::PlayingAlbum()
{
    // The album comes from the current deck alone; whether that deck is playing or paused is not
    // asked.
    return w_.audio_->GetDeckAlbum(w_.audio_->GetCurrentDeckIndex());
}

bool TWindowHosts::BrowserShowsAlbum(TAlbum* album)
{
    // Slot indexes start at 0, so a negative answer means that no slot holds the album. Without a
    // browser the answer is false.
    return w_.browser_ && w_.browser_->SlotIndexOf(album) >= 0;
}

bool TWindowHosts::RenderersShowAlbum(TAlbum* album)
{
    // The search stops at the first renderer that contains the album.
    for (TRendererId id : {TRendererId::Playlist, TRendererId::Preview})
        if (w_.Renderer(id)->ContainsAlbum(album))
            return true;
    return false;
}

// The area argument is ignored: whichever areas are named, the same normal redraw is made.
void TWindowHosts::RedrawAreas(int)
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

bool TWindowHosts::HasCoverManager()
{
    return w_.bitmaps_ != nullptr;
}

int TWindowHosts::CoverMode()
{
    // Without a cover manager the mode reads as 1.
    return w_.bitmaps_ ? w_.bitmaps_->Mode : 1;
}

void TWindowHosts::QueueFolderScan(const QString& folder, bool withSubfolders)
{
    w_.fileManager_->QueueFolderScan(folder, withSubfolders);
}

std::unique_ptr<TXStringList> TWindowHosts::FindMissingSongs(const QString& folder)
{
    return w_.fileManager_->FindMissingSongs(folder);
}

bool TWindowHosts::ReorganizeFolder(const QString& folder)
{
    return w_.organizer_->ReorganizeFolder(folder);
}

void TWindowHosts::RemoveLibraryAlbum(TAlbum* album)
{
    // The list argument stays null because a single album is removed.
    w_.upkeep_->RemoveLibraryAlbums(nullptr, album, true, true);
}

void TWindowHosts::RestartFileChangesUpdates()
{
    vcl::TTimer& timer = *w_.upkeep_->tmDelayedFileChangesUpdates;
    // Switching the timer off and on again starts its interval over. Changes that follow each
    // other quickly therefore keep putting the tick off, and the delayed updates run once after
    // the last of them.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
}
