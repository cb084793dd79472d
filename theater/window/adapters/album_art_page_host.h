#pragma once

// TAlbumArtPageWindowHost: the "Album Art" options page's reach into the theater window: the
// first show, whether the panel shows the page's tab, the picture store's free space, the batch
// search over the albums the browser lists, the repaint and the help texts.
//
// It may touch only what it is built from: the window (its first show), the views' seam (the
// repaint), the album browser's window side (the albums it lists), the options panel and the
// album-bitmap store. Private to the window (theater/window); window thread only.

#include "theater/window/base/part.h"
#include "theater/window/options/album_art_page.h"

class TAlbumBitmaps;
class TAlbumBrowserWindow;
class TOptionsPanel;
class TTheaterViewServices;
class TTheaterWindow;

class TAlbumArtPageWindowHost final : public TAlbumArtPageHost {
public:
    TAlbumArtPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                            TAlbumBrowserWindow& browserWindow, TWindowPart<TOptionsPanel> options,
                            TWindowPart<TAlbumBitmaps> bitmaps);

    bool Started() const override;
    bool AlbumArtTabShown() const override;
    std::int64_t ImagesDriveFreeBytes() override;
    void StartAlbumArtBatch(bool missingOnly) override;
    void RedrawScreen() override;
    QString HelpText(int id) override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TAlbumBrowserWindow& browserWindow_;
    TWindowPart<TOptionsPanel> options_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
};
