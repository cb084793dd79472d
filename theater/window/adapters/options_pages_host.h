#pragma once

// The theater window's answers to its options pages (charts, autosave, GUI, album browser) and to
// the Options menu. It may touch only what its constructor is handed: the window's own side, the
// views' seam, the settings, the song-list panels, the shown albums, the options panel and its
// pages, the lyrics search, the file manager, and the colour manager's host for the colours
// after a font change. Private to the window (theater/window); window thread only.

#include "theater/window/base/part.h"
#include "theater/window/options/album_browser_page.h"
#include "theater/window/options/autosave_page.h"
#include "theater/window/options/charts_page.h"
#include "theater/window/options/gui_page.h"
#include "theater/window/options/menu.h"

#include <array>
#include <memory>

class TColorManagerHost;
class TCompilation;
class TCompilationRenderer;
class TFileManager;
class TLyricsSearch;
class TOptionsPages;
class TOptionsPanel;
class TTheaterViewServices;
class TTheaterWindow;
struct TTheaterSettings;

class TOptionsPagesWindowHost final : public TChartsPageHost,
                                      public TAutosaveHost,
                                      public TGuiPageHost,
                                      public TAlbumBrowserPageHost,
                                      public TOptionsMenuHost {
public:
    // The window's song-list panels by their TRendererId.
    using TRenderers = std::array<std::unique_ptr<TCompilationRenderer>, 4>;

    // The window makes its adapters before its parts: each part is read through the window's
    // holder of it (base/part.h).
    TOptionsPagesWindowHost(TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
                            TColorManagerHost& colorsHost, const TRenderers& renderers,
                            TWindowPart<TCompilation> shownAlbums, TWindowPart<TOptionsPanel> options,
                            TWindowPart<TOptionsPages> optionsPages, TWindowPart<TLyricsSearch> lyricsSearch,
                            TWindowPart<TFileManager> fileManager)
        : window_(window), views_(views), settings_(settings), colorsHost_(colorsHost), renderers_(renderers),
          shownAlbums_(shownAlbums), options_(options), optionsPages_(optionsPages),
          lyricsSearch_(lyricsSearch), fileManager_(fileManager)
    {}

    // The charts.
    bool OptionsShown() const override;
    TChartManager* ChartManager() override;
    TAlbumList& LibraryAlbums() override;
    void ChartsRebuilt() override;
    // The autosave minute.
    bool AutosaveWorking() const override;
    bool CanAutosave(TAutosaveRow row) override;
    void Autosave(TAutosaveRow row) override;
    void WriteAutosaveOptions() override;
    // The GUI page.
    bool FirstShowDone() const override;
    void MainFontChanged() override;
    void EmptyCoverFontChanged() override;
    void LineHeightChanged() override;
    void FrameChanged() override;
    void WriteGuiOptions() override;
    // The album-browser page.
    void SetShortAlbumFilter(bool on, int seconds) override;
    void SortArtistAlbumsChanged() override;
    int AlbumCountCorrection() const override;
    void SetAlbumCountCorrection(int correction) override;
    void BrowserOptionsChanged(bool withLayout) override;

    // The Options menu.
    void ShowOptions(int page, const QString& subPage) override;

    // The settings' option values to the store.
    void WriteOptions();

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    // The colours follow the main font: the colour manager's host answers that.
    TColorManagerHost& colorsHost_;
    const TRenderers& renderers_;
    TWindowPart<TCompilation> shownAlbums_;
    TWindowPart<TOptionsPanel> options_;
    TWindowPart<TOptionsPages> optionsPages_;
    TWindowPart<TLyricsSearch> lyricsSearch_;
    TWindowPart<TFileManager> fileManager_;
};
