#pragma once

// The theater window's answers to the "Lyrics" options page (options/lyrics_page.h): whether the first
// show is done, the overlay and the lyrics search taking the settings, whether the overlay shows
// lyrics, the main picture composed again and the overlay font written at once. It touches only
// what its constructor is handed: the window, the views' seam, the settings record, the main
// picture's painter and the menus' host (whose lyrics commands queue the searches). Window thread
// only.

#include "theater/window/base/part.h"
#include "theater/window/options/lyrics_page.h"

class TMainPicturePainter;
class TWindowMenuHost;
class TTheaterViewServices;
class TTheaterWindow;
struct TTheaterSettings;

class TLyricsPageWindowHost final : public TLyricsPageHost {
public:
    TLyricsPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
                          TWindowPart<TMainPicturePainter> mainPainter,
                          TWindowPart<TWindowMenuHost> menuHost);

    bool Started() const override;
    void ApplyLyricsSettings() override;
    bool LyricsOverlayShown() const override;
    void RedrawMainPicture(int flags) override;
    // The songs of the latest album that still need lyrics, as "All Missing" queues them.
    void QueueLatestAlbumLyrics() override;
    void SaveLyricsFont() override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TWindowMenuHost> menuHost_;
};
