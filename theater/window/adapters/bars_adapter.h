#pragma once

// TBarsAdapter: the theater window's answers to the filter bars (TFilterBarsHost): the repaint,
// the navigation history's steps, the browser row and its song lists, the artist playlist's
// shuffle and next album, the thumbnails' preload and the bands' drag. It touches only what its
// constructor is given: the window (the artist playlist), the views' seam (the repaint, the
// preload), the shown list, the browser, the filters, the navigation history, the album
// pictures and the browser's mouse; the browser's current and playing album are the upkeep's
// answers, the start folders and the browser's move to an album the filters'. Window thread
// only.

#include "theater/window/base/part.h"
#include "theater/window/filters/bars.h"

class TAlbumBitmaps;
class TAlbumBrowser;
class TAlbumListUpkeepHost;
class TBrowserMouse;
class TCompilation;
class TCompilationRenderer;
class TTheaterFilters;
class TTheaterFiltersHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowNavigation;

class TBarsAdapter final : public TFilterBarsHost {
public:
    TBarsAdapter(TTheaterWindow& window, TTheaterViewServices& views, TAlbumListUpkeepHost& upkeepHost,
                 TTheaterFiltersHost& filtersHost, TWindowPart<TCompilation> shownAlbums,
                 TWindowPart<TAlbumBrowser> browser, TWindowPart<TTheaterFilters> filters,
                 TWindowPart<TWindowNavigation> navigation, TWindowPart<TAlbumBitmaps> bitmaps,
                 TWindowPart<TBrowserMouse> browserMouse);

    void RepaintBars() override;
    bool MouseButtonHeld() override;
    TNavHistory* History() override;
    bool HistoryBack() override;
    bool HistoryForward() override;
    bool HistoryRemove() override;
    std::vector<TAlbum*> BrowserRowAlbums() override;
    void LocateBrowserAlbum(TAlbum* album) override;
    int CurrentOrder() override;
    QStringList StartFolders() override;
    TAlbum* PlayingAlbum() override;
    bool BrowserShowsTracks() override;
    void SetBrowserShowsTracks(bool on) override;
    bool ArtistShuffle() override;
    void ToggleArtistShuffle() override;
    void PlayNextAlbum() override;
    void PreloadThumbnail(TAlbum* album) override;
    int ImageCacheMax() override;
    std::uint64_t FileTimeNow() override;
    void BandWindowPressed(const vcl::TPoint& point) override;

private:
    TCompilationRenderer* artistPlaylist() const;

    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TAlbumListUpkeepHost& upkeepHost_;
    TTheaterFiltersHost& filtersHost_;
    TWindowPart<TCompilation> shownAlbums_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TWindowNavigation> navigation_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
    TWindowPart<TBrowserMouse> browserMouse_;
};
