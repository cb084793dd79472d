// The memoising head of a chain and the one filter that widens a chain's answer.
#include "library/filters/filter_cache.h"
#include "library/model/album.h"
#include "library/model/filter_in_exclude.h"

#include <gtest/gtest.h>

namespace {

// Counts how often the chain behind the cache is asked.
class CountingFilter : public TFilter {
public:
    // Counts and then gives the base class's answer, so counting does not change what the chain
    // decides.
    bool Accept(TModelItem* item) override
    {
        ++asked;
        return TFilter::Accept(item);
    }
    int asked = 0;
};

class FilterCacheTest : public testing::Test {
protected:
    // The body runs after all members are constructed, so counter_ is ready to be linked although
    // it is declared after cache_.
    FilterCacheTest() { cache_.AppendFilter(&counter_); }

    TFilterCache cache_;
    CountingFilter counter_;
    TAlbum first_ {"/m/first"};
    TAlbum second_ {"/m/second"};
};

TEST_F(FilterCacheTest, SecondQueryIsAnsweredFromMemory)
{
    cache_.Accept(&first_);
    cache_.Accept(&first_);
    // Only the first query reached the counter; a second count would mean the answer was not
    // remembered.
    EXPECT_EQ(counter_.asked, 1);
}

TEST_F(FilterCacheTest, DisabledCacheStoresNothing)
{
    cache_.SetEnabled(false);
    cache_.Accept(&first_);
    EXPECT_EQ(cache_.Count(), 0);
}

TEST_F(FilterCacheTest, ChangedFilterEmptiesTheAnswersAtTheNextQuery)
{
    cache_.Accept(&first_);
    cache_.Accept(&second_);
    // The call only marks the answers as stale. The next query drops both and stores one new
    // answer, so the count is 1; without the emptying it would still be 2.
    cache_.FilterChanged(&counter_);
    cache_.Accept(&first_);
    EXPECT_EQ(cache_.Count(), 1);
}

TEST_F(FilterCacheTest, ChangedItemDropsExactlyItsAnswer)
{
    cache_.Accept(&first_);
    cache_.Accept(&second_);
    cache_.ItemChanged(&first_);
    // Two answers were stored and one was dropped, with no further query that could refill the
    // cache.
    EXPECT_EQ(cache_.Count(), 1);
}

TEST_F(FilterCacheTest, ChangedFilterIsReported)
{
    TFilter* reported = nullptr;
    cache_.OnFilterChanged = [&](TFilter* filter) { reported = filter; };
    // The report takes two steps: SetEnabled fires the filter's OnChange, which passes the filter
    // to the cache, and the cache calls OnFilterChanged with the same pointer.
    counter_.OnChange = [this](TFilter* filter) { cache_.FilterChanged(filter); };
    counter_.SetEnabled(false);
    EXPECT_EQ(reported, &counter_);
}

TEST(FilterIncludeAlways, AcceptsItsItemWhenTheChainRejects)
{
    TAlbum item("/m/a");
    TFilterIncludeAlways filter(&item);
    TFilterInExclude nothing(false, true);  // an empty include set rejects everything
    filter.AppendFilter(&nothing);
    EXPECT_TRUE(filter.Accept(&item));
}

TEST(FilterIncludeAlways, OtherItemsGetTheChainsAnswer)
{
    TAlbum item("/m/a");
    TAlbum other("/m/b");
    TFilterIncludeAlways filter(&item);
    TFilterInExclude nothing(false, true);
    filter.AppendFilter(&nothing);
    EXPECT_FALSE(filter.Accept(&other));
}

TEST(FilterIncludeAlways, DisabledItWidensNothing)
{
    TAlbum item("/m/a");
    TFilterIncludeAlways filter(&item);
    TFilterInExclude nothing(false, true);
    filter.AppendFilter(&nothing);
    // Once disabled, the filter leaves the decision about its own item to the rest of the chain,
    // and the empty include set rejects it.
    filter.SetEnabled(false);
    EXPECT_FALSE(filter.Accept(&item));
}

}  // namespace
