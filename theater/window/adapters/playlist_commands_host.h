#pragma once

// The theater window's answers to its queue, playlist and play-more commands
// (menus/playlist_commands.h): the two song-list panels, the navigation history's caption, the
// filters for the similar-artists shuffle and for a filter entry, a genre or a start folder
// shown alone, the browser's iterator for random play and its selected albums, and the album pictures for a playlist's picture. It touches only what its
// constructor is handed: the window's song-list panels, the views' seam and the parts listed
// below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/menus/playlist_commands.h"

class TAlbumBitmaps;
class TAlbumBrowser;
class TAlbumListIterator;
class TTheaterFilters;
class TTheaterViewServices;
class TTheaterWindow;

class TPlaylistCommandsWindowHost final : public TPlaylistCommandsHost {
public:
    TPlaylistCommandsWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                                TWindowPart<TTheaterFilters> filters,
                                TWindowPart<TAlbumListIterator> albumIterator,
                                TWindowPart<TAlbumBitmaps> bitmaps, TWindowPart<TAlbumBrowser> browser);

    TCompilationRenderer* CustomRenderer() override;
    TCompilationRenderer* ArtistRenderer() override;
    QString FilterStateCaption() override;
    TCompilation* ArtistGroup(const TAlbum* album) override;
    void ClearSongSelection() override;
    void ClearBrowserAlbumSelection() override;
    void RedrawScreen() override;
    void ShuffleSimilarArtists(const QString& artist, bool sortOnly) override;
    void ShuffleBrowserAlbums() override;
    bool ShowFilterEntryAlone(int entry) override;
    bool ShowGenreAlone(int genre) override;
    bool ShowStartFolderAlone(int folder) override;
    void ReloadPlaylistPicture(TCompilation* playlist) override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TAlbumListIterator> albumIterator_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
    TWindowPart<TAlbumBrowser> browser_;
};
