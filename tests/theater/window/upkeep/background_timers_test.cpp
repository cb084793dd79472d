/*
 * Compares the calls that TBackgroundTimers makes on its host, and their order, with lists of
 * strings. The host answers questions about state from public fields that a test sets beforehand,
 * and its action methods append a text to one log. A test triggers an event or moves the fake
 * clock, then takes the log and compares it. The steps of a test share that log, so an entry left
 * behind by one step would fail the next.
 */
#include "theater/window/upkeep/background_timers.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

// The chart and empty-library timers and the activation on a recording host, every
// delay on the fake clock.

namespace {

class TRecordingTimersHost : public TBackgroundTimersHost {
public:
    bool Closing_ = false, Theater = true;
    bool OrderedByPlays = false, Charts = false;
    int StartDirs = 1, CachedAlbums = 1;
    QStringList Log;

    bool Closing() const override { return Closing_; }
    bool TheaterMode() const override { return Theater; }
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
    void ShowInformation(const QString& text, const QString& caption) override
    {
        // The text is cut at its first carriage return, so expected strings hold the caption and
        // the first line of the message; later lines are not compared.
        Log << QStringLiteral("Info %1 %2").arg(caption, text.section(QLatin1Char('\r'), 0, 0));
    }
    void EditStartDirs() override { Log << QStringLiteral("EditStartDirs"); }

    // Empties the log while returning it, so a following isEmpty check covers just what happened
    // since.
    QStringList Take() { return std::exchange(Log, {}); }
};

class BackgroundTimers : public ::testing::Test {
protected:
    // Declared first, so the clock is in place before the timers are constructed and is destroyed
    // after them.
    vcl::FakeClock clock_ {1'000'000};
    TRecordingTimersHost host_;
    TBackgroundTimers timers_ {nullptr, host_};
};

TEST_F(BackgroundTimers, ActivationSetsTheFlagCancelsADragAndRefreshesTheSnapshot)
{
    timers_.FormActivate();
    timers_.FormDeactivate();
    EXPECT_EQ(host_.Take(),
              (QStringList {"Active 1", "CancelDrag", "UpdateNowPlaying", "Active 0", "CancelDrag",
                            "UpdateNowPlaying"}));
    // While the host reports closing, not even the active flag is passed on.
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
    // Ordering by plays adds the SortBrowser step, and showing charts turns the final RedrawNeeded
    // into RedrawScreen.
    for (const Case& c :
         {Case {false, false, rebuild + QStringList {"PopularFilterChanged", "RedrawNeeded"}},
          Case {true, false, rebuild + QStringList {"SortBrowser", "PopularFilterChanged", "RedrawNeeded"}},
          Case {true, true, rebuild + QStringList {"SortBrowser", "PopularFilterChanged", "RedrawScreen"}}}) {
        host_.OrderedByPlays = c.orderedByPlays;
        host_.Charts = c.showingCharts;
        timers_.RestartChartUpdate();
        clock_.Advance(600);
        timers_.RestartChartUpdate();  // a second event moves the refresh on
        // This is 1599 ms after the first event but 999 ms after the second: a delay counted from
        // the first would have ended at 1000 and filled the log.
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
    // A zero in either count is enough to ask, as {0, 5} and {2, 0} show, but outside theater mode
    // even {0, 0} stays silent.
    for (const Case& c : {Case {1, 1, true, false}, Case {0, 5, true, true}, Case {2, 0, true, true},
                          Case {0, 0, true, true}, Case {0, 0, false, false}}) {
        host_.StartDirs = c.startDirs;
        host_.CachedAlbums = c.cachedAlbums;
        host_.Theater = c.theater;
        timers_.StartBasicCheck();
        clock_.Advance(1999);
        EXPECT_TRUE(host_.Log.isEmpty());
        clock_.Advance(1);
        // A check that repeated would add further entries here and fail the comparison below.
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
    // Called directly with the clock standing still; the two entries are the message and the
    // directory editor.
    timers_.tmBasicCheckTimer();
    EXPECT_EQ(host_.Log.size(), 2);
    EXPECT_EQ(host_.Log.last(), QLatin1String("EditStartDirs"));
}

}  // namespace
