// The rating filter: its acceptance table, clamped setters and unrated modes.
#include "library/filters/rating_filter.h"
#include "library/model/album.h"
#include "library/model/song.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the filter's range and unrated switches, the rating given to the item and
// the answer expected. A rating of -2 means unrated; it lies one below -1, the low end of the
// scale the tests use.
struct RatingCase {
    const char* label;
    int minRating;
    int maxRating;
    bool includeUnrated;
    bool onlyUnrated;
    int rating;
    bool accepted;
};

class RatingAcceptance : public testing::TestWithParam<RatingCase> {};

TEST_P(RatingAcceptance, Song)
{
    const RatingCase& c = GetParam();
    TFilterRating filter(c.minRating, c.maxRating, -1, 3, c.includeUnrated, true);
    // OnlyUnrated is not among the constructor arguments used here, so it is set on the finished
    // filter.
    filter.OnlyUnrated = c.onlyUnrated;
    TSong song(nullptr);
    song.Rating = c.rating;
    EXPECT_EQ(filter.Accept(&song), c.accepted);
}

TEST_P(RatingAcceptance, Album)
{
    const RatingCase& c = GetParam();
    TFilterRating filter(c.minRating, c.maxRating, -1, 3, c.includeUnrated, true);
    filter.OnlyUnrated = c.onlyUnrated;
    TAlbum album("/m/a");
    album.Rating = c.rating;
    EXPECT_EQ(filter.Accept(&album), c.accepted);
}

// Rating 4 is above the scale's top of 3 and passes although the range ends at 2, while 3 is on
// the scale and is rejected. In the last row OnlyUnrated lets -2 through although includeUnrated
// is off.
INSTANTIATE_TEST_SUITE_P(Ratings, RatingAcceptance,
                         testing::Values(RatingCase {"InRange", 1, 2, false, false, 2, true},
                                         RatingCase {"BelowRange", 1, 2, false, false, 0, false},
                                         RatingCase {"AboveRange", 1, 2, false, false, 3, false},
                                         RatingCase {"UnratedIncluded", 1, 2, true, false, -2, true},
                                         RatingCase {"UnratedLeftOut", 1, 2, false, false, -2, false},
                                         RatingCase {"AboveTheScalePasses", 1, 2, false, false, 4, true},
                                         RatingCase {"OnlyUnratedRejectsRated", -1, 3, true, true, 1, false},
                                         RatingCase {"OnlyUnratedAcceptsUnrated", 2, 3, false, true, -2,
                                                     true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(RatingFilter, OtherItemsGetTheChainsAnswer)
{
    // The range 3 to 3 would reject nearly every rating, but a plain TModelItem is neither song
    // nor album. With no next filter appended, the chain answers true.
    TFilterRating filter(3, 3, -1, 3, false, true);
    TModelItem other;
    EXPECT_TRUE(filter.Accept(&other));
}

TEST(RatingFilter, DisabledAcceptsEverything)
{
    TFilterRating filter(3, 3, -1, 3, false, false);
    TSong song(nullptr);
    // Rating 0 is outside the range 3 to 3, so acceptance can come only from the filter being
    // disabled.
    song.Rating = 0;
    EXPECT_TRUE(filter.Accept(&song));
}

TEST(RatingFilter, MinimumIsClampedToTheScale)
{
    TFilterRating filter(-2, 3, -1, 3, true, true);
    filter.SetMinRating(10);
    EXPECT_EQ(filter.MinRating, 3);
    filter.SetMinRating(-5);
    EXPECT_EQ(filter.MinRating, -1);
}

TEST(RatingFilter, UnratedModeThreeSetsBothFlags)
{
    TFilterRating filter(-2, 3, -1, 3, false, true);
    filter.SetUnratedMode(3);
    EXPECT_TRUE(filter.OnlyUnrated);
    EXPECT_TRUE(filter.IncludeUnrated);
    EXPECT_EQ(filter.GetUnratedMode(), 3);
}

// Both setters are given the value the filter already holds, and must compare before they call
// OnChange.
TEST(RatingFilter, SameValueFiresNoChange)
{
    TFilterRating filter(0, 3, -1, 3, false, true);
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    filter.SetMinRating(0);
    filter.SetEnabled(true);
    EXPECT_EQ(changes, 0);
}

TEST(RatingFilter, PackedMinimumOfTheLowestWithUnrated)
{
    TFilterRating filter(-2, 3, -1, 3, true, true);
    EXPECT_EQ(filter.GetPackedMinimum(), 129);
}

TEST(RatingFilter, CloneSharesTheChain)
{
    // The clone points at the same next filter and must not own it, since next lives on the stack.
    // Declared first, next is also destroyed last, after both filters that refer to it.
    TFilterRating next(-2, 3, -1, 3, true, true);
    TFilterRating filter(1, 2, -1, 3, false, true);
    filter.AppendFilter(&next);
    std::unique_ptr<TFilterRating> copy(filter.Clone());
    EXPECT_EQ(copy->Next, &next);
    EXPECT_EQ(copy->MinRating, 1);
}

}  // namespace
