// The window's answers to the album-list upkeep and to the album workers: the album list the
// browser shows, the album-in-use test, the folder scanner and the follow-up of changed albums.

#include "theater/window/adapters/upkeep_adapter.h"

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
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/results_adapter.h"
#include "theater/window/base/common.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/filters.h"
#include "theater/window/playback/commands.h"

// Answers the album-list upkeep and the album workers by passing each question or request to the
// window, a view, the results' adapter or one of the window's parts. Parts are looked up through
// the window's holders at each call, so one may be null before it is made or after it is freed.
// The browser, the filters and the cover manager are tested first and have a fallback answer. The
// shown albums, iterator, audio manager, file manager, organizer and upkeep are used untested, so
// they must exist when their methods are called.
TUpkeepAdapter::TUpkeepAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                               TCDArtHost& cdArtHost, TResultsAdapter& results,
                               TWindowPart<TCompilation> shownAlbums,
                               TWindowPart<TAlbumListIterator> albumIterator,
                               TWindowPart<TAudioManager> audio, TWindowPart<TFileManager> fileManager,
                               TWindowPart<TMultiAlbumOrganizer> organizer,
                               TWindowPart<TAlbumBitmaps> bitmaps, TWindowPart<TMainPicture> mainPicture,
                               TWindowPart<TAlbumBrowser> browser, TWindowPart<TTheaterFilters> filters,
                               TWindowPart<TCDArtLink> cdArt, TWindowPart<TAlbumListUpkeep> upkeep)
    : window_(window), common_(common), views_(views), cdArtHost_(cdArtHost), results_(results),
      shownAlbums_(shownAlbums), albumIterator_(albumIterator), audio_(audio), fileManager_(fileManager),
      organizer_(organizer), bitmaps_(bitmaps), mainPicture_(mainPicture), browser_(browser),
      filters_(filters), cdArt_(cdArt), upkeep_(upkeep)
{}

bool TUpkeepAdapter::Closing() const
{
    return common_.Closing();
}

void TUpkeepAdapter::SetRedrawNeeded()
{
    window_.MarkRedrawNeeded();
}

bool TUpkeepAdapter::TheaterMode() const
{
    return !window_.MiniPlayer();
}

TAlbumList& TUpkeepAdapter::ShownAlbums()
{
    // The browser's own list, by reference: whatever the upkeep changes through it changes what
    // SortShownAlbums sorts.
    return *shownAlbums_->Members;
}

void TUpkeepAdapter::SortShownAlbums()
{
    shownAlbums_->Members->Sort(false);
}

TAlbum* TUpkeepAdapter::BrowserCurrentAlbum()
{
    return albumIterator_->CurrentAlbum();
}

void TUpkeepAdapter::LocateBrowserCurrentAlbum(TAlbum* album)
{
    // A null album leaves the iterator where it stands; an album that cannot be located sends it
    // to the first one instead.
    if (album != nullptr && !albumIterator_->Locate(album))
        albumIterator_->First();
}

void TUpkeepAdapter::PreviewAlbumsDeleted(TAlbumList& albums)
{
    window_.Renderer(TRendererId::Preview)->AlbumsDeleted(albums);
}

void TUpkeepAdapter::FilterCacheAlbumChanged(TAlbum* album)
{
    // Without filters there is no cache to bring up to date, so the change is dropped.
    if (filters_)
        filters_->Cache.ItemChanged(album);
}

void TUpkeepAdapter::PreviewAlbumChanged(TAlbum* album)
{
    window_.Renderer(TRendererId::Preview)->LibraryAlbumChanged(album);
}

TAlbum* TUpkeepAdapter::PlayingAlbum()
{
    return audio_->GetDeckAlbum(audio_->GetCurrentDeckIndex());
}

bool TUpkeepAdapter::BrowserShowsAlbum(TAlbum* album)
{
    // Slot 0 is a valid place, hence the test for 0 or more; without a browser no album counts as
    // shown.
    return browser_ && browser_->SlotIndexOf(album) >= 0;
}

bool TUpkeepAdapter::RenderersShowAlbum(TAlbum* album)
{
    // The first renderer that holds the album settles the answer. The browser is not asked here;
    // BrowserShowsAlbum covers it.
    for (TRendererId id : {TRendererId::Playlist, TRendererId::Preview})
        if (window_.Renderer(id)->ContainsAlbum(album))
            return true;
    return false;
}

void TUpkeepAdapter::RedrawAreas(int)
{
    // The request's value is not used: each call asks for the same normal redraw of the screen.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

bool TUpkeepAdapter::HasCoverManager()
{
    return bitmaps_ != nullptr;
}

int TUpkeepAdapter::CoverMode()
{
    // Without a cover manager the mode reads 1, so a caller need not ask HasCoverManager first.
    return bitmaps_ ? bitmaps_->Mode : 1;
}

void TUpkeepAdapter::QueueFolderScan(const QString& folder, bool withSubfolders)
{
    fileManager_->QueueFolderScan(folder, withSubfolders);
}

std::unique_ptr<TXStringList> TUpkeepAdapter::FindMissingSongs(const QString& folder)
{
    return fileManager_->FindMissingSongs(folder);
}

bool TUpkeepAdapter::ReorganizeFolder(const QString& folder)
{
    return organizer_->ReorganizeFolder(folder);
}

void TUpkeepAdapter::RebuildGenreList()
{
    if (filters_)
        filters_->RebuildGenreList();
}

void TUpkeepAdapter::BuildChartAlbums()
{
    results_.BuildChartAlbums();
}

void TUpkeepAdapter::RemoveLibraryAlbum(TAlbum* album)
{
    upkeep_->RemoveLibraryAlbums(nullptr, album, true, true);
}

void TUpkeepAdapter::RestartFileChangesUpdates()
{
    vcl::TTimer& timer = *upkeep_->tmDelayedFileChangesUpdates;
    // Switching the timer off first starts its interval over. Enabling a timer that already runs
    // would leave the old countdown going, while this way a burst of file changes keeps putting
    // the update off until the changes pause.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
}
