// The window's answers to the queue, playlist and play-more commands: the similar-artists
// shuffle through the filters' "Similar" entry, random play of the browser's albums on the
// artist playlist, and a filter entry switched on alone for its shuffle.

#include "theater/window/adapters/playlist_commands_host.h"

#include "covers/manager/album_bitmaps.h"
#include "drawing/behaviours.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/filters.h"
#include "theater/window/playback/commands.h"

namespace {
// The filter row's "Similar" entry.
constexpr int kSimilarEntry = 2;
}  // namespace

// Stores references and parts only. Each part is tested where it is used, so a command that needs
// a missing one does nothing or answers false.
TPlaylistCommandsWindowHost::TPlaylistCommandsWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                                                         TWindowPart<TTheaterFilters> filters,
                                                         TWindowPart<TAlbumListIterator> albumIterator,
                                                         TWindowPart<TAlbumBitmaps> bitmaps,
                                                         TWindowPart<TAlbumBrowser> browser)
    : window_(window), views_(views), filters_(filters), albumIterator_(albumIterator), bitmaps_(bitmaps),
      browser_(browser)
{}

TCompilationRenderer* TPlaylistCommandsWindowHost::CustomRenderer()
{
    return window_.Renderer(TRendererId::Playlist);
}

// The artist playlist is the Preview panel and the custom playlist is the Playlist panel. Both
// shuffles below play through this one, and both allow for a null panel.
TCompilationRenderer* TPlaylistCommandsWindowHost::ArtistRenderer()
{
    return window_.Renderer(TRendererId::Preview);
}

QString TPlaylistCommandsWindowHost::FilterStateCaption()
{
    return views_.BrowserWindow().GetHistoryCaption();
}

TCompilation* TPlaylistCommandsWindowHost::ArtistGroup(const TAlbum* album)
{
    // The album must not be null; the group is handed out as the album holds it.
    return album->ArtistGroup;
}

void TPlaylistCommandsWindowHost::ClearSongSelection()
{
    // Either panel may be missing, so each is tested and the other is still cleared.
    for (const TRendererId id : {TRendererId::Playlist, TRendererId::Preview})
        if (TCompilationRenderer* renderer = window_.Renderer(id))
            renderer->ClearSongSelection();
}

void TPlaylistCommandsWindowHost::ClearBrowserAlbumSelection()
{
    if (browser_ && browser_->Selection)
        browser_->Selection->Clear();
}

void TPlaylistCommandsWindowHost::RedrawScreen()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Narrows the browser to the artists similar to the given one and then, unless only the sorting
// was asked for, plays from that selection.
void TPlaylistCommandsWindowHost::ShuffleSimilarArtists(const QString& artist, bool sortOnly)
{
    if (!filters_ || artist.isEmpty())
        return;
    // The main filters are cleared first so that the similar-artists entry stands alone instead of
    // narrowing an earlier choice.
    filters_->ClearMainFilters(true, true);
    filters_->FilterEntryClick(kSimilarEntry, artist, true);
    // The click may leave the entry off. Nothing is played or repainted then, but the earlier
    // filters are already gone.
    if (!filters_->Similar.Enabled)
        return;
    if (!sortOnly) {
        // With random play already on, the next song is enough. ShuffleBrowserAlbums would return
        // at once in that state, so it is called only when random play is off or the panel is
        // missing.
        TCompilationRenderer* renderer = ArtistRenderer();
        if (renderer && renderer->RandomPlay)
            renderer->PlayNextSong(false);
        else
            ShuffleBrowserAlbums();
    }
    RedrawScreen();
}

void TPlaylistCommandsWindowHost::ShuffleBrowserAlbums()
{
    TCompilationRenderer* renderer = ArtistRenderer();
    // A random play already running is left as it is, not started again with another album.
    if (!renderer || renderer->RandomPlay || !albumIterator_)
        return;
    // The random seek moves the iterator, so it is done on a clone and the browser's own position
    // stays put.
    TPooled<TAlbumListIterator> pick = albumIterator_->CloneAlbumIterator();
    // When the seek finds no album, nothing is played and the screen is still repainted.
    if (pick->SeekRandomAlbum(nullptr, -1))
        renderer->PlayAlbum(pick->CurrentAlbum(), true, false);
    RedrawScreen();
}

bool TPlaylistCommandsWindowHost::ShowFilterEntryAlone(int entry)
{
    if (!filters_)
        return false;
    filters_->ClearMainFilters(true, true);
    filters_->FilterEntryClick(entry);
    // The state is read back after the click, so true means the entry really is on; a caller can
    // start its shuffle on that.
    return filters_->IsFilterEntryActive(entry);
}

bool TPlaylistCommandsWindowHost::ShowGenreAlone(int genre)
{
    return filters_ && filters_->ShowGenreAlone(genre);
}

bool TPlaylistCommandsWindowHost::ShowStartFolderAlone(int folder)
{
    return filters_ && filters_->ShowStartFolderAlone(folder);
}

void TPlaylistCommandsWindowHost::ReloadPlaylistPicture(TCompilation* playlist)
{
    if (bitmaps_)
        bitmaps_->ReloadPictures(playlist, pkCompilation);
}
