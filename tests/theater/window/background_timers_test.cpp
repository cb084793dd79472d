/*
 * Runs TBackgroundTimers against a host that answers from plain fields and logs the calls made to
 * it. Tests set the fields, start a timer, move the fake clock to one millisecond before the due
 * time and then onto it, and compare the panel flag or the log. Because the log keeps the order of
 * calls, the tests fix the sequence of steps as well as their presence.
 */
#include "theater/window/background_timers.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

// The hint, chart and empty-library timers and the activation on a recording host, every
// delay on the fake clock.

namespace {

class TRecordingTimersHost : public TBackgroundTimersHost {
public:
    // By default a hint may show and the library check has nothing to ask: theater mode, hints on,
    // one start directory and one cached album. A test changes just the fields its case is about.
    bool Closing_ = false, Theater = true, Mini = false, Hints = true, PanelVisible = false;
    bool OrderedByPlays = false, Charts = false;
    int StartDirs = 1, CachedAlbums = 1;
    QStringList Log;

    bool Closing() const override { return Closing_; }
    bool TheaterMode() const override { return Theater; }
    bool MiniDisplayMode() const override { return Mini; }
    // Kept as a state and not logged, so the hint tests can ask at any moment whether the panel is
    // up.
    void SetHintPanelVisible(bool visible) override { PanelVisible = visible; }
    bool HintsEnabled() const override { return Hints; }
    void SetWindowActive(bool active) override { Log << QStringLiteral("Active %1").arg(active); }
    void CancelElementDrag() override { Log << QStringLiteral("CancelDrag"); }
    void UpdateNowPlaying() override { Log << QStringLiteral("UpdateNowPlaying"); }
    void BuildChartAlbums() override { Log << QStringLiteral("BuildChartAlbums"); }
    void UpdateChartsList() override { Log << QStringLiteral("UpdateChartsList"); }
    bool BrowserOrderedByPlays() const override { return OrderedByPlays; }
    void SortBrowser() override { Log << QStringLiteral("SortBrowser"); }
    void PopularFilterChanged() override { Log << QStringLiteral("PopularFilterChanged"); }
    bool ShowingCharts() const override { return Charts; }
    void RedrawScreen() override { Log << QStringLiteral("RedrawScreen"); }
    void SetRedrawNeeded() override { Log << QStringLiteral("RedrawNeeded"); }
    int StartDirectoryCount() const override { return StartDirs; }
    int CachedAlbumCount() const override { return CachedAlbums; }
    // Logs the caption and then the text up to its first carriage return, so the expected entry
    // needs just the message's first line.
    void ShowInformation(const QString& text, const QString& caption) override
    {
        Log << QStringLiteral("Info %1 %2").arg(caption, text.section(QLatin1Char('\r'), 0, 0));
    }
    void EditStartDirs() override { Log << QStringLiteral("EditStartDirs"); }

    // Hands over the log and leaves it empty, so the next case starts afresh.
    QStringList Take() { return std::exchange(Log, {}); }
};

class BackgroundTimers : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the clock and the host exist
    // before the timers and outlast them.
    vcl::FakeClock clock_ {1'000'000};
    TRecordingTimersHost host_;
    TBackgroundTimers timers_ {nullptr, host_};

    void hover() { timers_.tmHint->SetEnabled(true); }  // as the element manager starts it
};

TEST_F(BackgroundTimers, AHintAppearsAfter750MsAndGoesFiveSecondsLater)
{
    hover();
    clock_.Advance(749);
    EXPECT_FALSE(host_.PanelVisible);
    clock_.Advance(1);
    EXPECT_TRUE(host_.PanelVisible);
    EXPECT_FALSE(timers_.tmHint->Enabled());
    clock_.Advance(4999);
    EXPECT_TRUE(host_.PanelVisible);
    clock_.Advance(1);
    EXPECT_FALSE(host_.PanelVisible);
    EXPECT_FALSE(timers_.tmHintHide->Enabled());
    clock_.Advance(10'000);
    EXPECT_FALSE(host_.PanelVisible);
}

TEST_F(BackgroundTimers, NoHintPanelInTheMiniModeOrWithHintsOff)
{
    for (const bool mini : {true, false}) {
        // With hints off the mode makes no difference: the hint timer runs out and stops, but no
        // panel appears and the hide timer is not started.
        host_.Mini = mini;
        host_.Hints = false;
        hover();
        clock_.Advance(750);
        EXPECT_FALSE(host_.PanelVisible) << mini;
        EXPECT_FALSE(timers_.tmHint->Enabled());
        EXPECT_FALSE(timers_.tmHintHide->Enabled());
    }
    // In the mini mode the panel stays hidden even with hints on.
    host_.Mini = true;
    host_.Hints = true;
    hover();
    clock_.Advance(750);
    EXPECT_FALSE(host_.PanelVisible);
}

TEST_F(BackgroundTimers, AHintWhoseTimeRunsOutWhileTheNextIsDueStaysUp)
{
    hover();
    // Counted from the first hover, the hint shows at 750 ms and its hide is due at 5750. The
    // second hover, at 5200, is due at 5950, so the hide finds it pending and leaves the panel up.
    // The new hide then comes at 10950.
    clock_.Advance(750 + 4450);  // 550 ms before the hide
    hover();  // the next element: its hint is due in 750 ms
    clock_.Advance(550);
    EXPECT_TRUE(host_.PanelVisible);  // the hide came while the next hint was due
    EXPECT_FALSE(timers_.tmHintHide->Enabled());
    clock_.Advance(200);
    EXPECT_TRUE(timers_.tmHintHide->Enabled());  // the next hint shows for its own 5 s
    clock_.Advance(4999);
    EXPECT_TRUE(host_.PanelVisible);
    clock_.Advance(1);
    EXPECT_FALSE(host_.PanelVisible);
}

TEST_F(BackgroundTimers, ActivationSetsTheFlagCancelsADragAndRefreshesTheSnapshot)
{
    timers_.FormActivate();
    timers_.FormDeactivate();
    EXPECT_EQ(host_.Take(),
              (QStringList {"Active 1", "CancelDrag", "UpdateNowPlaying", "Active 0", "CancelDrag",
                            "UpdateNowPlaying"}));
    // Once the window is closing, activation must not reach the host at all, not even to set the
    // flag.
    host_.Closing_ = true;
    timers_.FormActivate();
    EXPECT_TRUE(host_.Log.isEmpty());
}

TEST_F(BackgroundTimers, TheChartsAreRebuiltOneSecondAfterTheLastPlayEvent)
{
    struct Case {
        bool orderedByPlays, showingCharts;
        QStringList expected;
    };
    const QStringList rebuild {"BuildChartAlbums", "UpdateChartsList"};
    // The browser is sorted only if it is ordered by plays, after the charts are rebuilt. The last
    // step redraws the screen at once while charts are showing, and otherwise just marks a redraw
    // as needed.
    for (const Case& c :
         {Case {false, false, rebuild + QStringList {"PopularFilterChanged", "RedrawNeeded"}},
          Case {true, false, rebuild + QStringList {"SortBrowser", "PopularFilterChanged", "RedrawNeeded"}},
          Case {true, true, rebuild + QStringList {"SortBrowser", "PopularFilterChanged", "RedrawScreen"}}}) {
        host_.OrderedByPlays = c.orderedByPlays;
        host_.Charts = c.showingCharts;
        timers_.RestartChartUpdate();
        clock_.Advance(600);
        // The refresh moves from 1000 to 1600 ms. The next step stops at 1599, so a timer that
        // kept its first due time would already have filled the log.
        timers_.RestartChartUpdate();  // a second event moves the refresh on
        clock_.Advance(999);
        EXPECT_TRUE(host_.Log.isEmpty());
        clock_.Advance(1);
        EXPECT_EQ(host_.Take(), c.expected);
        clock_.Advance(5000);  // one shot
        EXPECT_TRUE(host_.Log.isEmpty());
    }
    host_.Closing_ = true;
    timers_.RestartChartUpdate();
    clock_.Advance(1000);
    EXPECT_TRUE(host_.Log.isEmpty());
}

TEST_F(BackgroundTimers, TheEmptyLibraryCheckRunsOnceTwoSecondsAfterTheStart)
{
    struct Case {
        int startDirs, cachedAlbums;
        bool theater, asks;
    };
    // The question comes in theater mode when either count is zero: 0 directories with 5 albums
    // asks, and so does 2 directories with no albums. Outside theater mode even two zeros stay
    // silent.
    for (const Case& c : {Case {1, 1, true, false}, Case {0, 5, true, true}, Case {2, 0, true, true},
                          Case {0, 0, true, true}, Case {0, 0, false, false}}) {
        host_.StartDirs = c.startDirs;
        host_.CachedAlbums = c.cachedAlbums;
        host_.Theater = c.theater;
        timers_.StartBasicCheck();
        clock_.Advance(1999);
        EXPECT_TRUE(host_.Log.isEmpty());
        clock_.Advance(1);
        // Runs well past the due time before the log is read, so a second firing would show up as
        // a repeated question.
        clock_.Advance(10'000);
        const QStringList expected = c.asks
            ? QStringList {"Info Music-Library-Management You haven't added any music "
                           "to Zorvane yet.",
                           "EditStartDirs"}
            : QStringList {};
        EXPECT_EQ(host_.Take(), expected) << c.startDirs << c.cachedAlbums << c.theater;
        EXPECT_FALSE(timers_.tmBasicCheck->Enabled());
    }
}

TEST_F(BackgroundTimers, AfterTheWizardTheCheckRunsAtOnce)
{
    host_.StartDirs = 0;
    // Calls the timer's handler directly, so the clock need not move. No start directories is
    // enough for the question, although the host still reports one cached album.
    timers_.tmBasicCheckTimer();
    EXPECT_EQ(host_.Log.size(), 2);
    EXPECT_EQ(host_.Log.last(), QLatin1String("EditStartDirs"));
}

}  // namespace
