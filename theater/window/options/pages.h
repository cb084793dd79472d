#pragma once

// The window's options pages of this folder, each made on its sheet of the options panel: the
// GUI, album-browser, charts, audio (playback, equalizer, sleep timer), statistics and autosave
// pages. The window makes them once with its panel and frees them with itself; the pages reach
// the window only through the hosts given here. Window thread only.

#include "theater/window/options/album_browser_page.h"
#include "theater/window/options/audio_page.h"
#include "theater/window/options/autosave_page.h"
#include "theater/window/options/charts_page.h"
#include "theater/window/options/equalizer_page.h"
#include "theater/window/options/gui_page.h"
#include "theater/window/options/sleep_timer_page.h"
#include "theater/window/options/stats_page.h"

#include <memory>

// The panel's sheets the pages go on (tabGUI, tabOptAlbumBrowser, tabOptCharts, pageSFX's
// playback, equalizer and sleep-timer sheets, tabSystemStats, tabOptSystemAutosave).
struct TOptionsPageSheets {
    vcl::TWinControl* GUI = nullptr;
    vcl::TWinControl* AlbumBrowser = nullptr;
    vcl::TWinControl* Charts = nullptr;
    vcl::TWinControl* Playback = nullptr;
    vcl::TWinControl* Equalizer = nullptr;
    vcl::TWinControl* SleepTimer = nullptr;
    vcl::TWinControl* Stats = nullptr;
    vcl::TWinControl* Autosave = nullptr;
};

// Everything the pages reach, owned elsewhere.
struct TOptionsPageServices {
    TTheaterSettings& Settings;
    TAudioOptionsEngine& Audio;
    std::function<void()> WriteOptions;  // the settings' option values to the store
    TEqualizerOptions& Equalizer;
    TSleepTimer& SleepTimer;
    TChartsPageHost& Charts;
    TAutosaveHost& Autosave;
    TGuiPageHost& Gui;
    TAlbumBrowserPageHost& BrowserHost;
    TAlbumBrowser& Browser;
    std::function<TStatsSource()> Statistics;
};

class TOptionsPages {
public:
    TOptionsPages(const TOptionsPageSheets& sheets, const TOptionsPageServices& services);

    TGuiPage Gui;
    TAlbumBrowserPage AlbumBrowser;
    TChartsPage Charts;
    TAudioPage Audio;
    TEqualizerPage Equalizer;
    TSleepTimerPage SleepTimer;
    TStatsPage Stats;
    TAutosavePage Autosave;
};
