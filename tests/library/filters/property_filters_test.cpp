// The filters on album properties: dates added, years, charts, play time, popularity, the last
// play and similar artists.
#include "foundation/files/file_operations.h"
#include "library/files/day_time.h"
#include "library/filters/date_filters.h"
#include "library/filters/play_filters.h"
#include "library/filters/search_filters.h"
#include "library/filters/year_filter.h"
#include "library/model/album.h"
#include "library/model/online_services.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// An album added `seconds` ago (negative: in the future).
void addedSecondsAgo(TAlbum& album, qint64 seconds)
{
    // The minus sign turns an age into a point in the past: 60 gives a minute ago, and -3600 gives
    // an hour ahead.
    const TFileTime time = FileTimeFromDateTime(QDateTime::currentDateTimeUtc().addSecs(-seconds));
    // Both times get the same value, so the outcome does not depend on which of them the filter
    // reads.
    album.SetCreationTime64(time);
    album.SetWriteTime64(time);
}

struct DateCase {
    const char* label;
    qint64 secondsAgo;
    bool accepted;
};

class DateFilterLastFiveYears : public testing::TestWithParam<DateCase> {};

TEST_P(DateFilterLastFiveYears, Accepts)
{
    // Number 9 stands for zero seconds ago, the near end of the span; the cases place the far end,
    // number 13, at 1825 days.
    TFilterDate filter(true, 9, 13);
    TAlbum album("/m/a");
    addedSecondsAgo(album, GetParam().secondsAgo);
    EXPECT_EQ(filter.Accept(&album), GetParam().accepted);
}

// 1825 * 86400 is 157680000 seconds. The margin of a minute on each side absorbs the time that
// passes between stamping the album and asking the filter.
INSTANTIATE_TEST_SUITE_P(Ages, DateFilterLastFiveYears,
                         testing::Values(DateCase {"ThisSecond", 0, true},
                                         DateCase {"AYearAgo", 365 * 86400, true},
                                         DateCase {"JustInside", 1825 * 86400 - 60, true},
                                         DateCase {"JustOutside", 1825 * 86400 + 60, false},
                                         DateCase {"InTheFuture", -3600, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(DateFilter, NumbersOutsideTheTableAreClamped)
{
    EXPECT_EQ(TFilterDate::PeriodSeconds(0), 0);
    // 99 lies past the end of the table and gets the longest period tested here, 1825 days of
    // 86400 seconds.
    EXPECT_EQ(TFilterDate::PeriodSeconds(99), 157680000);
}

TEST(DateFilter, NumberNineIsNow)
{
    // The periods do not rise with their numbers: 8 is 31536000 seconds, or 365 days, and 9 is
    // zero.
    EXPECT_EQ(TFilterDate::PeriodSeconds(9), 0);
}

TEST(DateFilter, OnlyTheLow32BitsCount)
{
    // The sum is 4294967304, whose low 32 bits are 8. Clamping the full number would give the
    // table's end instead. The 1 is widened before the shift, because shifting a 32-bit int by 32
    // is undefined.
    EXPECT_EQ(TFilterDate::PeriodSeconds((std::int64_t(1) << 32) + 8), 31536000);
}

TEST(YearFilter, EmptySetAcceptsEveryAlbum)
{
    // The range 0 to 0 leaves the set empty, and an empty set means no restriction, even with the
    // filter enabled.
    TFilterAlbumYear filter(0, 0, true);
    TAlbum album("/m/a");
    album.Year = 1999;
    EXPECT_TRUE(filter.Accept(&album));
}

TEST(YearFilter, AlbumOutsideTheSetIsRejected)
{
    TFilterAlbumYear filter(1970, 1979, true);
    TAlbum album("/m/a");
    album.Year = 1980;
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(YearFilter, RemovingEveryYearSwitchesTheFilterOff)
{
    TFilterAlbumYear filter(1970, 1971, true);
    // The set held just these two years. Removing them clears Enabled itself, so the filter does
    // not stay on with nothing to select.
    filter.RemoveRange(1970, 1971);
    EXPECT_FALSE(filter.Enabled);
}

TEST(YearFilter, DisabledFilterContainsNothingUnlessForced)
{
    TFilterAlbumYear filter(1990, 1991, false);
    bool exactly = true;
    // The third argument makes the call look at the set even though the filter is off.
    EXPECT_FALSE(filter.ContainsRange(1990, 1991, false, exactly));
    EXPECT_TRUE(filter.ContainsRange(1990, 1991, true, exactly));
}

TEST(YearFilter, ExactlyWhenTheSetHoldsNoOtherYear)
{
    TFilterAlbumYear filter(1990, 1992, true);
    bool exactly = false;
    ASSERT_TRUE(filter.ContainsRange(1990, 1992, false, exactly));
    EXPECT_TRUE(exactly);
    // The set holds 1990, 1991 and 1992. The shorter range is contained, but 1992 is left over, so
    // the match is not exact.
    ASSERT_TRUE(filter.ContainsRange(1990, 1991, false, exactly));
    EXPECT_FALSE(exactly);
}

TEST(ChartsFilter, AlbumWithoutScoreIsRejected)
{
    TFilterCharts filter(-1, 100, true);
    TAlbum album("/m/a");
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(ChartsFilter, AlbumOutsideTheChartsIsRejected)
{
    TFilterCharts filter(-1, 100, true);
    TAlbum album("/m/a");
    // Having been played does not place an album in the charts; no chart position is set, and the
    // widest range still rejects it.
    album.PlayCount = 10;
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(PopularFilter, MinutesStopAt1200)
{
    TFilterPopular filter(30, true);
    filter.SetMinutes(5000);
    EXPECT_EQ(filter.Minutes, 1200);
}

TEST(PopularFilter, WholeMinutesCount)
{
    TFilterPopular filter(2, true);
    TAlbum album("/m/a");
    // 119 seconds are one whole minute, below the required two; 120 seconds reach them.
    album.PlayedSeconds = 119;
    EXPECT_FALSE(filter.Accept(&album));
    album.PlayedSeconds = 120;
    EXPECT_TRUE(filter.Accept(&album));
}

// The browser's badges ask the measures of the popular and forgotten filters whether the filters
// are on or not; a filter that is off lets every album through its chain.
TEST(PopularAndForgottenFilters, TheBadgesMeasureIsTheSameWhetherTheFilterIsOnOrOff)
{
    TAlbum heard("/m/heard");
    // 45 minutes exceed the popular filter's 30, and a play yesterday is well inside the 180 days
    // of the forgotten one. The other album keeps its initial values and must give the opposite
    // answers.
    heard.PlayedSeconds = 45 * 60;
    heard.LastPlayed = LocalNowDays() - 1;
    TAlbum unheard("/m/unheard");
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "on" : "off");
        // Accepts takes the album alone, works on a const filter and ignores Enabled; Accept is
        // the chain's entry and heeds it.
        const TFilterPopular popular(30, enabled);
        const TFilterForgotten forgotten(180, enabled);
        EXPECT_TRUE(popular.Accepts(heard));
        EXPECT_FALSE(popular.Accepts(unheard));
        EXPECT_FALSE(forgotten.Accepts(heard));
        EXPECT_TRUE(forgotten.Accepts(unheard));
    }
    TFilterPopular off(30, false);
    EXPECT_TRUE(off.Accept(&unheard)) << "a filter that is off hides nothing";
}

TEST(PlaytimeFilter, AlbumWithoutSongsFails)
{
    // The minimum of 0 would admit a play time of zero, so the rejection comes from the missing
    // songs and not from the range.
    TFilterPlaytime filter(0, 30000, true);
    TAlbum album("/m/a");
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(ForgottenFilter, NeverPlayedAlbumIsForgotten)
{
    TFilterForgotten filter(180, true);
    TAlbum album("/m/a");
    EXPECT_TRUE(filter.Accept(&album));
}

TEST(ForgottenFilter, AlbumPlayedYesterdayIsNot)
{
    TFilterForgotten filter(180, true);
    TAlbum album("/m/a");
    album.LastPlayed = LocalNowDays() - 1;
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(SearchFilter, ScoreAboveTheThresholdIsAccepted)
{
    TFilterSearch filter("abba", true);
    TAlbum album("/m/a");
    // The score is set by hand, because the filter compares the score and does not search the
    // album. The threshold itself is excluded: 0.31 passes and 0.3 does not.
    album.SearchScore = 0.31;
    EXPECT_TRUE(filter.Accept(&album));
    album.SearchScore = 0.3;
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(SearchFilter, EmptyTextAcceptsEverything)
{
    TFilterSearch filter(QString(), true);
    TAlbum album("/m/a");
    EXPECT_TRUE(filter.Accept(&album));
}

// The similar-artists service as a table the test sets, counting its questions.
class SimilarityTable : public TLastFM {
public:
    quint32 GetAlbumSimilarity(const TAlbum*) override
    {
        ++asked;
        return answer;
    }
    // Packs two numbers: the rank in the upper 16 bits and the score in the lower 16. Rank 3 with
    // score 80 is 3 * 65536 + 80 = 196688.
    quint32 answer = 0;
    int asked = 0;
};

class SimilarFilterTest : public testing::Test {
protected:
    // The filter reaches the service through this global. The destructor clears it before service_
    // is destroyed, so no later test finds a dangling pointer.
    SimilarFilterTest() { gLastFMSimilar = &service_; }
    ~SimilarFilterTest() override { gLastFMSimilar = nullptr; }

    SimilarityTable service_;
    // Accepts scores from 50 to 100 and ranks up to 10.
    TFilterLastFMSim filter_ {50, 100, true, true, 10};
    TAlbum album_ {"/m/a"};
};

TEST_F(SimilarFilterTest, VariousArtistsAreRejectedBeforeAskingTheService)
{
    album_.VariousArtists = true;
    // A score of 80 lies within the filter's range, so the score cannot be what rejects the album.
    service_.answer = 80;
    EXPECT_FALSE(filter_.Accept(&album_));
    EXPECT_EQ(service_.asked, 0);
}

TEST_F(SimilarFilterTest, ScoreAndRankDecide)
{
    service_.answer = (3u << 16) | 80;
    EXPECT_TRUE(filter_.Accept(&album_));
    // Rank 11 is one past the limit although the score fits; the last answer has a good rank but a
    // score of 40, below the minimum.
    service_.answer = (11u << 16) | 80;
    EXPECT_FALSE(filter_.Accept(&album_));
    service_.answer = (3u << 16) | 40;
    EXPECT_FALSE(filter_.Accept(&album_));
}

TEST_F(SimilarFilterTest, UnknownArtistFailsAnyMinimumAboveZero)
{
    // The service's answer is left at 0, so the score of 0 falls short of the minimum of 50.
    EXPECT_FALSE(filter_.Accept(&album_));
}

}  // namespace
