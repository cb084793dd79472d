#pragma once

// The theater window's answers to its options pages (charts, autosave, GUI, album browser).
// Private to the window (theater/window); window thread only.

#include "theater/window/album_browser_page.h"
#include "theater/window/autosave_page.h"
#include "theater/window/charts_page.h"
#include "theater/window/gui_page.h"
#include "theater/window/options_menu.h"

class TFrmImages;

class TOptionsPagesWindowHost final : public TChartsPageHost,
                                      public TAutosaveHost,
                                      public TGuiPageHost,
                                      public TAlbumBrowserPageHost,
                                      public TOptionsMenuHost {
public:
    explicit TOptionsPagesWindowHost(TFrmImages& window) : w_(window) {}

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
    void BrowserOptionsChanged(bool withLayout) override;

    // The Options menu.
    void ShowOptions(int page, const QString& subPage) override;

    // The settings' option values to the store.
    void WriteOptions();

private:
    TFrmImages& w_;
};
