/*
 * Drives an autosave page minute by minute on a fake clock and checks what it asks of its host.
 * The fixture gives the page a recording host and a settings object and keeps both: the host's
 * flags steer the coming minutes, and changes made in the page's controls show up in the settings.
 * A due row goes from the page's timer through CanAutosave to Autosave, which records it or
 * throws. Expected results are therefore exact row lists, counter values and numbers of option
 * writes.
 */
#include "theater/window/options/autosave_page.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

// The autosave minute on the fake clock: the rows in order, the busy lyrics worker, the counters,
// a failing save and the page's settings.

namespace {

constexpr int kMinute = TAutosavePage::kCheckIntervalMs;

class RecordingAutosaveHost : public TAutosaveHost {
public:
    bool Working = true;
    // Rows in this set are refused by CanAutosave, while rows in Failing are accepted and then
    // throw from Autosave. The two cases differ for the page: a refused row just waits, a throwing
    // one ends the minute.
    std::set<TAutosaveRow> Busy;
    std::set<TAutosaveRow> Failing;
    std::vector<TAutosaveRow> Saved;
    int Writes = 0;

    bool AutosaveWorking() const override { return Working; }
    bool CanAutosave(TAutosaveRow row) override { return !Busy.count(row); }
    void Autosave(TAutosaveRow row) override
    {
        // The throw comes before the push, so a failed row leaves no trace in Saved.
        if (Failing.count(row))
            throw std::runtime_error("disk full");
        Saved.push_back(row);
    }
    void WriteAutosaveOptions() override { ++Writes; }
};

class AutosavePageTest : public testing::Test {
protected:
    vcl::FakeClock clock {0};
    vcl::TForm sheet {nullptr};
    RecordingAutosaveHost host;
    TAutosaveSettings settings;
    // Declared last and so destroyed first, while the host, settings, sheet and clock it was built
    // with still exist.
    std::unique_ptr<TAutosavePage> page;

    void SetUp() override
    {
        // Every row every 5 minutes but the charts (10).
        settings.PlaylistsTimeout = settings.RatingsTimeout = settings.LyricsTimeout = settings.TagsTimeout
            = 5;
        // Twice the other intervals, so one run can show the charts both skipped (minute 5) and
        // due (minute 10).
        settings.ChartsTimeout = 10;
        page = std::make_unique<TAutosavePage>(&sheet, host, settings);
    }
};

TEST_F(AutosavePageTest, DueRowsAreSavedInRowOrderAfterTheirFullIntervalBetweenLogLines)
{
    zv::test::LogCapture log;
    clock.Advance(4 * kMinute);
    EXPECT_TRUE(host.Saved.empty()) << "the first save comes after the full interval";
    EXPECT_EQ(page->Counter(TAutosaveRow::Playlists), 4);

    clock.Advance(kMinute);
    using R = TAutosaveRow;
    // The charts are missing because their counter stands at 5 of 10.
    EXPECT_EQ(host.Saved, (std::vector<R> {R::Playlists, R::Ratings, R::Lyrics, R::Tags}));
    EXPECT_EQ(page->Counter(R::Playlists), 0);
    EXPECT_EQ(page->Counter(R::Charts), 5);
    const QStringList lines = log.takeLines();
    // Fatal on purpose: first() and last() below need a list that is not empty.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("Auto-Saving Playlists begin"));
    EXPECT_EQ(lines.last(), QStringLiteral("Auto-Saving Tag-DB end"));

    clock.Advance(5 * kMinute);
    // Four saves at minute 5 plus five at minute 10 make 9, so index 4 opens the second round.
    EXPECT_EQ(host.Saved.size(), 9u) << "every row again, the charts for the first time";
    EXPECT_EQ(host.Saved[4], R::Playlists);
    EXPECT_EQ(host.Saved[5], R::Charts);
    EXPECT_TRUE(page->tmAutosaveCheck->Enabled());
}

// The lyrics worker busy for several minutes: the lyrics wait, keep counting, and are saved at
// the first minute the worker is idle; only then does their counter start over.
TEST_F(AutosavePageTest, BusyLyricsAreSavedAtTheFirstIdleMinuteAndOnlyThenCountAgain)
{
    host.Busy = {TAutosaveRow::Lyrics};
    // The lyrics fall due at minute 5 and are refused from then on; a refusal leaves the counter
    // running, hence 8 and not 3.
    clock.Advance(8 * kMinute);
    EXPECT_EQ(std::count(host.Saved.begin(), host.Saved.end(), TAutosaveRow::Lyrics), 0);
    EXPECT_EQ(page->Counter(TAutosaveRow::Lyrics), 8);

    host.Busy.clear();
    clock.Advance(kMinute);
    EXPECT_EQ(std::count(host.Saved.begin(), host.Saved.end(), TAutosaveRow::Lyrics), 1);
    EXPECT_EQ(page->Counter(TAutosaveRow::Lyrics), 0);
}

TEST_F(AutosavePageTest, UncheckedRowsCountButAreNeverSavedAndNothingCountsOutsideTheWorkingState)
{
    page->cbAutosaveRatings->SetChecked(false);
    // Seven minutes would be past the 5-minute interval, so a zero counter here means the minutes
    // were not counted at all.
    host.Working = false;
    clock.Advance(7 * kMinute);
    EXPECT_EQ(page->Counter(TAutosaveRow::Ratings), 0) << "before the first show nothing counts";
    EXPECT_TRUE(page->tmAutosaveCheck->Enabled());

    host.Working = true;
    clock.Advance(10 * kMinute);
    EXPECT_EQ(std::count(host.Saved.begin(), host.Saved.end(), TAutosaveRow::Ratings), 0);
    // Neither 17, as the idle minutes left nothing behind, nor 0, as an unchecked row passing its
    // interval of 5 does not start over.
    EXPECT_EQ(page->Counter(TAutosaveRow::Ratings), 10);
}

// A failed save ends that minute's remaining rows; the timer goes on and the next minute starts
// over in row order.
TEST_F(AutosavePageTest, AFailedSaveEndsThatMinutesRowsAndTheNextMinuteStartsOver)
{
    host.Failing = {TAutosaveRow::Ratings};
    clock.Advance(5 * kMinute);
    using R = TAutosaveRow;
    // Ratings come second among the due rows, so lyrics and tags are not reached.
    EXPECT_EQ(host.Saved, std::vector<R> {R::Playlists});
    EXPECT_TRUE(page->tmAutosaveCheck->Enabled());

    host.Failing.clear();
    clock.Advance(kMinute);
    // Playlists appear once: their counter restarted at minute 5. The other three are still due at
    // minute 6.
    EXPECT_EQ(host.Saved, (std::vector<R> {R::Playlists, R::Ratings, R::Lyrics, R::Tags}));
}

TEST_F(AutosavePageTest, BoxesWriteAtOnceAndMinutesOnlyWhileTheTheaterWorks)
{
    page->cbAutosaveLyrics->Box()->click();
    EXPECT_FALSE(settings.Lyrics);
    EXPECT_EQ(host.Writes, 1);

    host.Working = false;
    page->spAutosaveTagsTimeout->SetValue(45);
    // The new minutes reach the settings even outside the working state; just the write is held
    // back, so Writes stays at 1.
    EXPECT_EQ(settings.TagsTimeout, 45);
    EXPECT_EQ(host.Writes, 1);
    host.Working = true;
    page->spAutosaveTagsTimeout->SetValue(300);
    EXPECT_EQ(settings.TagsTimeout, 240) << "the minutes stay within 5..240";
    EXPECT_EQ(host.Writes, 2);
}

TEST(AutosaveCounters, ACounterWrapsToZeroAfter9999)
{
    vcl::FakeClock clock {0};
    vcl::TForm sheet {nullptr};
    RecordingAutosaveHost host;
    TAutosaveSettings settings;
    // Unchecked, so the zero at the end can't come from a save resetting the counter.
    settings.Playlists = false;
    TAutosavePage page(&sheet, host, settings);
    // The box's Tag holds the row's counter. Setting it one below the wrap makes a single minute
    // enough to reach it.
    page.cbAutosavePlaylists->Tag = TAutosavePage::kCounterWrap - 1;
    clock.Advance(kMinute);
    EXPECT_EQ(page.Counter(TAutosaveRow::Playlists), 0);
}

}  // namespace
