// The play charts: loading and saving "Charts.mpc", the accounting of plays, and the chart
// scores the build gives the library's albums.
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/files/chart_manager.h"
#include "library/files/day_time.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using zv::test::AddSong;
using zv::test::TrackSpec;

// Makes a chart line in which only the date and the seconds vary; length is 240 and track 1. It
// has no line end, so each test adds the one it wants. Seconds of exactly 60 would be read back as
// 240.
QByteArray line(const char* date, int seconds)
{
    return QByteArray(date)
        + "\x1f"
          "0000\x1f"
        + QByteArray::number(seconds)
        + "\x1f"
          "240\x1f"
          "1\x1f"
          "t\x1f"
          "a\x1f"
          "b\x1f\x1f";
}

// Runs a chart manager on a clock the tests set by hand, with a library of one album, "Hits" by
// "Band". Tests either put finished plays straight into the list with addPlay, or move now_
// between calls of PlayStateChanged to let time pass.
class ChartTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The clock reads now_ at each call, so a changed now_ counts from the next call on.
        charts_.Now = [this] { return now_; };
        // DateEnd is the older edge of the chart period. From noon on June 1, trunc drops the half
        // day and 30 days back gives midnight of May 2.
        charts_.DateEnd = std::trunc(now_) - 30;
        album_.Title = "Hits";
        album_.Artist = "Band";
        // The keys are brought up to date only after both texts are set, and before the album is
        // matched with any play.
        album_.UpdateMatchKeys();
        library_.Append(&album_);
    }

    // The name of the running test is part of the path, so tests do not meet in one file. Only the
    // path is made, not the file.
    QString file(const char* name) const
    {
        return zv::test::TempEnv::root() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name()
            + name;
    }

    // A finished play of the album, `daysAgo` days before now.
    void addPlay(int seconds, double daysAgo)
    {
        // Artist and album equal those of album_, so the build matches the play to it. The entry
        // bypasses PlayStateChanged, so no active play or song is touched.
        auto entry = std::make_unique<TChartInfo>();
        entry->Artist = "Band";
        entry->Album = "Hits";
        entry->Title = "Intro";
        entry->Length = 240;
        entry->Seconds = seconds;
        entry->Date = now_ - daysAgo;
        charts_.Plays.Add(std::move(entry));
    }

    TSong* song(const QString& title)
    {
        TrackSpec spec;
        spec.artist = "Band";
        spec.album = "Hits";
        spec.title = title;
        spec.path = "/m/hits/" + title + ".mp3";
        return AddSong(album_, spec);
    }

    // Times are in days, with the time of day as the fraction: noon is .5, and one second is
    // 1/86400.
    double now_ = ToDays(QDate(2024, 6, 1), QTime(12, 0));
    TChartManager charts_;
    TAlbum album_ {"/m/hits"};
    // Holds a pointer to album_. Being declared after it, the list is destroyed first, while the
    // album still exists.
    TAlbumList library_;
};

TEST_F(ChartTest, InvalidDateOnLineTwoOfFiveIsSkippedAndLoadingGoesOn)
{
    const QString name = file(".mpc");
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(line("05-01-2024 10-00-00", 100) + "\r\n" + line("02-30-2024 10-00-00", 100) + "\r\n"
              + line("04-01-2024 10-00-00", 100) + "\r\n" + line("03-01-2024 10-00-00", 100) + "\r\n"
              + line("02-01-2024 10-00-00", 100) + "\r\n");
    out.close();
    ASSERT_TRUE(charts_.LoadFromFile(name));
    // Five lines less the one of February 30 make four plays. Saving then writes those four, so
    // the unreadable line is gone from the file as well.
    EXPECT_EQ(charts_.Plays.Count(), 4);
    ASSERT_TRUE(charts_.SaveToFile(name));
    EXPECT_EQ(zv::test::readLines(name).size(), 4);
}

TEST_F(ChartTest, MissingFileLoadsNothing)
{
    EXPECT_FALSE(charts_.LoadFromFile(file(".mpc")));
}

TEST_F(ChartTest, LinesEndingInCrOrLfAloneAreRead)
{
    const QString name = zv::test::writeFile("charts-cr-lf.mpc",
                                             line("05-01-2024 10-00-00", 100) + "\r"
                                                 + line("04-01-2024 10-00-00", 100) + "\n");
    ASSERT_TRUE(charts_.LoadFromFile(name));
    EXPECT_EQ(charts_.Plays.Count(), 2);
}

// The limit is exclusive: 30 seconds are left out, 31 are written.
TEST_F(ChartTest, PlaysOfThirtySecondsAreNotWritten)
{
    addPlay(30, 1);
    addPlay(31, 1);
    const QString name = file(".mpc");
    ASSERT_TRUE(charts_.SaveToFile(name));
    EXPECT_EQ(zv::test::readLines(name).size(), 1);
}

// Only short plays to write never empty a file of plays the manager could not read.
TEST_F(ChartTest, NoPlayToWriteLeavesAFileOfPlaysAsItIs)
{
    const QByteArray plays = line("05-01-2024 10-00-00", 100) + "\r\n";
    const QString name = zv::test::writeFile("charts-kept/Charts.mpc", plays);
    addPlay(12, 0);
    // The manager never loaded the file, and its one play of 12 seconds is too short to write. The
    // save still answers true and Modified is off afterwards, although the file is untouched.
    EXPECT_TRUE(charts_.SaveToFile(name));
    EXPECT_EQ(zv::test::readFile(name), plays);
    EXPECT_FALSE(charts_.Modified);
    // An empty file, or none, is written as usual.
    const QString fresh = file(".mpc");
    EXPECT_TRUE(charts_.SaveToFile(fresh));
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(ChartTest, SaveKeepsTheOldFileAsItsDailyBackup)
{
    const QString name
        = zv::test::writeFile("charts-backup/Charts.mpc", line("05-01-2024 10-00-00", 100) + "\r\n");
    addPlay(100, 1);
    ASSERT_TRUE(charts_.SaveToFile(name));
    // Cutting three characters turns "Charts.mpc" into "Charts.", so the backup is "Charts.bk1".
    // It holds the bytes from before the save, without the new play.
    EXPECT_EQ(zv::test::readFile(name.left(name.size() - 3) + "bk1"),
              line("05-01-2024 10-00-00", 100) + "\r\n");
}

TEST_F(ChartTest, PlayOfThirtyFiveSecondsIsCounted)
{
    addPlay(35, 0);
    charts_.BuildChartAlbums(library_);
    // PlayCount holds a score in weighted seconds, not a number of plays. A play of today has full
    // weight, so 35 seconds give 35.
    EXPECT_EQ(album_.PlayCount, 35);
}

TEST_F(ChartTest, PlayOfThirtyFourSecondsIsNotCounted)
{
    addPlay(34, 0);
    charts_.BuildChartAlbums(library_);
    // One second below the limit the play adds nothing, not even to the plain sum of seconds. This
    // limit differs from the one for writing: 31 to 34 seconds are saved but not counted.
    EXPECT_EQ(album_.PlayedSeconds, 0);
}

struct DiscountCase {
    const char* label;
    int discountType;
    int score;
};

// ChartTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ChartDiscount : public ChartTest, public testing::WithParamInterface<DiscountCase> {};

TEST_P(ChartDiscount, HundredSecondsFifteenDaysAgo)
{
    charts_.DiscountType = GetParam().discountType;
    // Fifteen days ago is halfway through the 30-day period, so the weight is 1/2. The score of
    // 100 seconds is 100 without discount, 100 * 1/2 = 50 linear and 100 * 1/4 = 25 squared.
    addPlay(100, 15);
    charts_.BuildChartAlbums(library_);
    EXPECT_EQ(album_.PlayCount, GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(Weights, ChartDiscount,
                         testing::Values(DiscountCase {"None", 0, 100}, DiscountCase {"Linear", 1, 50},
                                         DiscountCase {"Squared", 2, 25}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(ChartTest, PlayBeforeTheWindowAddsSecondsButNoScore)
{
    // Forty days back is April 22, before the period begins on May 2. The period limits the score
    // only; the played seconds are summed over older plays too.
    addPlay(100, 40);
    charts_.BuildChartAlbums(library_);
    EXPECT_EQ(album_.PlayCount, 0);
    EXPECT_EQ(album_.PlayedSeconds, 100);
}

// LastPlayed takes the date of a play only above 90 seconds. This test and the next one hold the
// two sides of that limit.
TEST_F(ChartTest, PlayOfNinetyOneSecondsMovesLastPlayed)
{
    addPlay(91, 2);
    charts_.BuildChartAlbums(library_);
    EXPECT_DOUBLE_EQ(album_.LastPlayed, now_ - 2);
}

TEST_F(ChartTest, PlayOfNinetySecondsLeavesLastPlayed)
{
    addPlay(90, 2);
    charts_.BuildChartAlbums(library_);
    EXPECT_DOUBLE_EQ(album_.LastPlayed, 0);
}

TEST_F(ChartTest, AlbumWithPlaysEntersTheCharts)
{
    addPlay(100, 1);
    charts_.BuildChartAlbums(library_);
    // Positions count from 0, so the only album of the chart stands at 0.
    EXPECT_EQ(charts_.GetChartPosition(&album_), 0);
}

TEST_F(ChartTest, DiscountTypeThreeChangesNothing)
{
    // Cleared first, so that the check below shows whether the refused value asked for a rebuild.
    // The type stays at its default, 1.
    charts_.RebuildNeeded = false;
    charts_.SetDiscountType(3);
    EXPECT_EQ(charts_.DiscountType, 1);
    EXPECT_FALSE(charts_.RebuildNeeded);
}

TEST_F(ChartTest, PauseAndResumeAddBothStretchesToOneEntry)
{
    TSong* intro = song("Intro");
    // State 1 starts the counting of seconds and state 2 stops it.
    charts_.PlayStateChanged(intro, 1, false, false, false, false, false);
    now_ += 40.0 / 86400;
    charts_.PlayStateChanged(intro, 2, false, false, false, false, false);
    // Ten minutes of pause, which must not show up in the seconds: 40 + 20 = 60.
    now_ += 600.0 / 86400;
    charts_.PlayStateChanged(intro, 1, false, false, false, false, false);
    const double resumed = now_;
    now_ += 20.0 / 86400;
    charts_.PlayStateChanged(intro, 2, false, false, false, false, false);
    const TChartInfo* entry = charts_.ActivePlays.FindBySong(intro);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Seconds, 60);
    // The entry is dated by the last resume, not by the first start.
    EXPECT_DOUBLE_EQ(entry->Date, resumed);
    EXPECT_EQ(intro->PlayedSeconds, 60);
}

TEST_F(ChartTest, StartingAnotherSongPausesThePlayingOne)
{
    TSong* a = song("A");
    TSong* b = song("B");
    charts_.PlayStateChanged(a, 1, false, false, false, false, false);
    now_ += 50.0 / 86400;
    charts_.PlayStateChanged(b, 1, false, false, false, false, false);
    now_ += 100.0 / 86400;
    // Song A ran for 50 seconds before B started, and 100 more passed until A was ended. Only the
    // first 50 count, and B stays among the active plays, so Plays has one entry.
    charts_.PlayStateChanged(a, 4, false, false, false, false, false);
    ASSERT_EQ(charts_.Plays.Count(), 1);
    EXPECT_EQ(charts_.Plays.Get(0)->Seconds, 50);
}

TEST_F(ChartTest, FinishedPlayGoesToTheFrontWithItsFlags)
{
    TSong* a = song("A");
    // The five flags fill the bits from the lowest up: true, false, true, false, true give 10101.
    // They are taken at the start; the all-false flags of the finishing call do not clear them.
    charts_.PlayStateChanged(a, 1, true, false, true, false, true);
    now_ += 50.0 / 86400;
    charts_.PlayStateChanged(a, 3, false, false, false, false, false);
    ASSERT_EQ(charts_.Plays.Count(), 1);
    EXPECT_EQ(charts_.Plays.Get(0)->Flags, 0b10101u);
    EXPECT_TRUE(charts_.Modified);
}

TEST_F(ChartTest, NothingIsCountedWhileTheProgramCloses)
{
    TSong* a = song("A");
    gAppState = 2;
    charts_.PlayStateChanged(a, 1, false, false, false, false, false);
    // The state is global, so it is put back before the check; later tests would otherwise count
    // nothing.
    gAppState = 0;
    EXPECT_EQ(charts_.ActivePlays.Count(), 0);
}

TEST_F(ChartTest, IncrementalCountAsksTheChartHook)
{
    addPlay(200, 1);
    charts_.BuildChartAlbums(library_);
    QStringList asked;
    // Set after the first build, so the hook is asked only about plays that come later. Its false
    // keeps the play out of the count.
    charts_.OnCountPlay = [&](TChartManager*, const QString& text) {
        asked << text;
        return false;
    };
    addPlay(150, 0);
    // addPlay puts the entry at the end, but new plays belong at the front, where PlayStateChanged
    // puts them, so it is moved there by hand.
    charts_.Plays.Insert(0, charts_.Plays.Remove(charts_.Plays.Get(1)));
    charts_.BuildChartAlbums(library_);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Band|Intro|Hits|240|150|"));
    // Still the 200 seconds of the first build: the refused 150 are not added, and the old play is
    // not counted a second time.
    EXPECT_EQ(album_.PlayedSeconds, 200);
}

// The settings keep the chart period as thousandths of days before today, so a period comes back
// as the same days on the same day.
TEST_F(ChartTest, SettingsKeepThePeriodAndTheDiscount)
{
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    charts_.DateStart = std::trunc(now_) - 2;
    charts_.DateEnd = std::trunc(now_) - 45;
    charts_.DiscountType = 2;
    charts_.SaveSettings();

    TChartManager loaded;
    // The clock must be set before loading, because the stored period is turned back into dates
    // from today.
    loaded.Now = [this] { return now_; };
    loaded.LoadSettings();
    EXPECT_EQ(loaded.DateStart, std::trunc(now_) - 2);
    // The exact comparison holds because whole days survive the thousandths: 45 days are kept as
    // 45000.
    EXPECT_EQ(loaded.DateEnd, std::trunc(now_) - 45);
    EXPECT_EQ(loaded.DiscountType, 2);
    gSettings.reset();
}

// Open makes the global manager from the user folder's file; Close finishes the running play
// and writes it there.
TEST_F(ChartTest, CloseFinishesTheRunningPlayAndSavesItForTheNextOpen)
{
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    const QString savedFolder = gMyFolder;
    // Open and Close use this folder, so it points to the test's own for the time being and is
    // restored at the end, like the settings.
    gMyFolder = zv::test::TempEnv::root();
    TChartManager::Open();
    ASSERT_NE(gChartManager, nullptr);
    EXPECT_EQ(gChartManager->Plays.Count(), 0);
    double now = LocalNowDays();
    // The clock refers to a local variable, so this manager must be closed before the test
    // returns.
    gChartManager->Now = [&] { return now; };
    gChartManager->PlayStateChanged(song("A"), 1, false, false, false, false, false);
    // 100 seconds are enough for the play to be written; one of 30 or fewer would be missing after
    // the next Open.
    now += 100.0 / 86400;
    TChartManager::Close();
    EXPECT_EQ(gChartManager, nullptr);

    TChartManager::Open();
    ASSERT_NE(gChartManager, nullptr);
    ASSERT_EQ(gChartManager->Plays.Count(), 1);
    // Seconds come from the difference of two day numbers, where rounding can shift the result by
    // one.
    EXPECT_NEAR(gChartManager->Plays.Get(0)->Seconds, 100, 1);
    TChartManager::Close();
    gMyFolder = savedFolder;
    gSettings.reset();
}

}  // namespace

// Plays are matched to albums once per title and artist, but an album the chart gains later in
// the same build is found for the plays that come after it, as when each play was matched anew.
TEST_F(ChartTest, AnAlbumTheChartGainsCountsForLaterPlaysOfEveryMatchingArtist)
{
    TAlbum various {"/m/various-hits"};
    various.Title = "Hits";
    various.Artist = "Various Artists";
    various.VariousArtists = true;
    various.UpdateMatchKeys();
    library_.Append(&various);
    // Only the band's album is in the chart at first; the compilation is in the library alone.
    charts_.ChartAlbums->AddAlbum(&album_, true);
    const auto play = [this](const QString& artist, int seconds) {
        auto entry = std::make_unique<TChartInfo>();
        entry->Artist = artist;
        entry->Album = "Hits";
        entry->Title = "Intro";
        entry->Length = 240;
        entry->Seconds = seconds;
        entry->Date = now_;
        charts_.Plays.Add(std::move(entry));
    };
    play("Band", 100);  // the chart's own album only
    play("Other", 200);  // no chart album: the compilation joins the chart
    play("Band", 300);  // now the compilation matches too
    charts_.BuildChartAlbums(library_);
    // The band's album gets 100 + 300 = 400. The compilation gets 200 + 300 = 500: the first play
    // found its match in the chart already, so the compilation was not yet there to share it.
    EXPECT_EQ(album_.PlayedSeconds, 400);
    EXPECT_EQ(various.PlayedSeconds, 500);
    // `various` is a local and is destroyed before the fixture, so both lists must drop their
    // pointers to it first.
    library_.Clear();
    charts_.ChartAlbums->Clear();
}
