// Every options page of this folder on a sheet of the size the options panel gives its inner
// pages: each control shows whole, inside its parent and apart from the others. A picture of
// each page is written to the build folder ("options-pages/<page>.png") for a person to look at.

#include "theater/window/options/album_browser_page.h"
#include "theater/window/options/audio_page.h"
#include "theater/window/options/autosave_page.h"
#include "theater/window/options/charts_page.h"
#include "theater/window/options/equalizer_page.h"
#include "theater/window/options/gui_page.h"
#include "theater/window/options/sleep_timer_page.h"
#include "theater/window/options/stats_page.h"

#include "library/model/album_list.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "tests/support/build_paths.h"
#include "tests/support/layout_faults.h"
#include "tests/support/view_host.h"
#include "theater/views/album_browser.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <memory>

namespace {

// The inner sheets of the 640 x 480 panel, less its tab rows and the Close button.
constexpr int kSheetWidth = 600;
constexpr int kSheetHeight = 380;

// Stands in for all seven hosts and engines at once, so that one object can be passed to every
// page that needs one. Requests are swallowed and questions get fixed answers, since this test
// looks at the layout and not at behaviour.
struct QuietHosts : TAudioOptionsEngine,
                    TEqualizerEngine,
                    TSleepTimerHost,
                    TChartsPageHost,
                    TAutosaveHost,
                    TGuiPageHost,
                    TAlbumBrowserPageHost {
    bool FirstShowDone() const override { return true; }
    // Positions count from 0, so -1 cannot be mistaken for a second within a song. It goes with
    // Playing(), which answers false.
    int PlayingSecond() override { return -1; }
    void SetSingleBuffer(bool) override {}
    void SeekToPosition(int) override {}
    void SetUseTrackFadeOverUser(bool) override {}
    void SetUseTrackFadeOverAuto(bool) override {}
    void SetFadeOverDurationUser(int) override {}
    void SetFadeOverDurationAuto(int) override {}
    void SetSkipSilence(bool) override {}
    void SetSilenceDetectStart(int) override {}
    void SetDetectGap(bool) override {}
    void SetGapDetectVolume(int) override {}
    void SetUseWaveVolume(bool) override {}
    // Hands the wish back unchanged, as an engine would that accepts any length.
    int SetBufferLength(int ms) override { return ms; }
    void SetEqualizerBand(int, float) override {}
    void SetEqualizerEnabled(bool) override {}
    void SetAutoGain(int, bool) override {}
    bool Closing() const override { return false; }
    bool Playing() const override { return false; }
    void PausePlayback() override {}
    bool CanSuspend() override { return true; }
    bool CanHibernate() override { return true; }
    void SuspendSystem(bool) override {}
    void HideOptionsWindow() override {}
    void SleepTimerChanged() override {}
    void CloseBySleepTimer(TSleepAction) override {}
    bool OptionsShown() const override { return true; }
    // There is no chart manager here, so the charts page has to be built and shown with a null
    // pointer.
    TChartManager* ChartManager() override { return nullptr; }
    // Returned by reference to the member below, so the list lives exactly as long as the hosts
    // object. It stays empty throughout.
    TAlbumList& LibraryAlbums() override { return albums; }
    void ChartsRebuilt() override {}
    bool AutosaveWorking() const override { return true; }
    bool CanAutosave(TAutosaveRow) override { return true; }
    void Autosave(TAutosaveRow) override {}
    void WriteAutosaveOptions() override {}
    void MainFontChanged() override {}
    void EmptyCoverFontChanged() override {}
    void LineHeightChanged() override {}
    void FrameChanged() override {}
    void WriteGuiOptions() override {}
    void SetShortAlbumFilter(bool, int) override {}
    void SortArtistAlbumsChanged() override {}
    void BrowserOptionsChanged(bool) override {}
    int AlbumCountCorrection() const override { return 0; }
    void SetAlbumCountCorrection(int) override {}
    TAlbumList albums;
};

TEST(OptionsPagesLayout, EveryControlOfEveryPageShowsWholeAndApart)
{
    // Declared first and therefore destroyed last, after the sleep timer and the other objects
    // below.
    vcl::FakeClock clock(0);
    QuietHosts hosts;
    TTheaterSettings settings;
    // The equalizer and the sleep timer work on the same parts of the settings record that their
    // pages receive further down, so page and engine see one set of values.
    TEqualizerOptions equalizer(hosts, settings.FX);
    TSleepTimer sleep(nullptr, hosts, settings.SleepTimer);
    zv::test::ViewHost view(QSize(800, 600));
    TAlbumBrowser browser(view);

    // Each entry has a name, used for the picture file and in messages, and a function that builds
    // the page on a given sheet. The page classes differ, so they are returned as
    // shared_ptr<void>: the pointer made by make_shared remembers the real type and still runs the
    // right destructor. The lambdas refer to the locals above, which have to outlive the list. A
    // new page is covered by adding an entry here.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<void>(vcl::TForm*)>>> pages = {
        {"audio",
         [&](vcl::TForm* s) { return std::make_shared<TAudioPage>(s, hosts, settings.Audio, nullptr); }},
        {"equalizer",
         [&](vcl::TForm* s) { return std::make_shared<TEqualizerPage>(s, equalizer, settings.FX); }},
        {"sleep-timer",
         [&](vcl::TForm* s) { return std::make_shared<TSleepTimerPage>(s, sleep, settings.SleepTimer); }},
        {"charts", [&](vcl::TForm* s) { return std::make_shared<TChartsPage>(s, hosts); }},
        {"autosave",
         [&](vcl::TForm* s) { return std::make_shared<TAutosavePage>(s, hosts, settings.Autosave); }},
        {"statistics",
         [&](vcl::TForm* s) { return std::make_shared<TStatsPage>(s, [] { return TStatsSource {}; }); }},
        {"gui", [&](vcl::TForm* s) { return std::make_shared<TGuiPage>(s, hosts, settings); }},
        {"album-browser",
         [&](vcl::TForm* s) {
             return std::make_shared<TAlbumBrowserPage>(s, hosts, browser, settings.AlbumSort);
         }},
    };
    // Saving a picture does not create folders, so the folder is made beforehand. mkpath also
    // succeeds when it already exists.
    QDir().mkpath(zv::test::buildPath("options-pages"));
    for (const auto& [name, make] : pages) {
        // A new sheet for every page, so that no controls of the page before remain on it. The
        // page is declared after the sheet and is destroyed before it.
        vcl::TForm sheet(nullptr);
        // The size is set before the page is built, so that the page can place its controls by the
        // real client area.
        sheet.SetClientSize(kSheetWidth, kSheetHeight);
        const std::shared_ptr<void> page = make(&sheet);
        // Qt holds back resize events until a widget is shown, so the sheet is shown before its
        // layout is measured and its picture taken.
        sheet.Show();
        const QStringList faults = zv::test::LayoutFaults(sheet.Widget());
        // A fault does not end the loop: the picture of the faulty page is still written, and the
        // remaining pages are checked too.
        EXPECT_TRUE(faults.isEmpty()) << name << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        sheet.Widget()->grab().save(zv::test::buildPath("options-pages") + QLatin1Char('/')
                                    + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

}  // namespace
