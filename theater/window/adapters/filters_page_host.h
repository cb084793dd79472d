#pragma once

// The theater window's answers to the "Filters" options page (options/filters_page.h): whether the
// first show is done, the repaint after the entries changed, and the album browser's
// song-rating filter. It touches only what its constructor is handed: the window, the views'
// seam and the album browser. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/options/filters_page.h"

class TAlbumBrowser;
class TTheaterViewServices;
class TTheaterWindow;

class TFiltersPageWindowHost final : public TFiltersPageHost {
public:
    TFiltersPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                           TWindowPart<TAlbumBrowser> browser);

    bool Started() const override;
    void EntriesChanged() override;
    bool SongRatingFilter() const override;
    void SetSongRatingFilter(bool on) override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TWindowPart<TAlbumBrowser> browser_;
};
