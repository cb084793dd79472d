#pragma once

// The theater window's answers to the "Lyrics" options page (lyrics_page.h): whether the first
// show is done, the overlay and the lyrics search taking the settings, whether the overlay shows
// lyrics, the main picture composed again and the overlay font written at once. It touches only
// what its constructor is handed: the window, the views' seam, the settings record and the main
// picture's painter. Window thread only.

#include "theater/window/lyrics_page.h"
#include "theater/window/window_part.h"

class TMainPicturePainter;
class TTheaterViewServices;
class TTheaterWindow;
struct TTheaterSettings;

class TLyricsPageWindowHost final : public TLyricsPageHost {
public:
    TLyricsPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
                          TWindowPart<TMainPicturePainter> mainPainter);

    bool Started() const override;
    void ApplyLyricsSettings() override;
    bool LyricsOverlayShown() const override;
    void RedrawMainPicture(int flags) override;
    // The automatic search of an album's songs is not built yet: the switch is only kept.
    void QueueLatestAlbumLyrics() override {}
    void SaveLyricsFont() override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TWindowPart<TMainPicturePainter> mainPainter_;
};
