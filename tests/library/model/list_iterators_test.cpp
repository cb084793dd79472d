/*
 * Tests moving through an album list under a filter: stepping, wrapping, counting, searching,
 * random picking, and the pool that recycles iterator copies. An iterator keeps a raw Index into
 * the list, while GetIndex gives -1 when that position is past the end or otherwise holds no
 * accepted item. The fixture fills a list of five albums and a filter whose accepted positions
 * each test chooses, so the expected numbers below are places in that list. Some calls chain an
 * extra filter onto the iterator's own for a while and must unlink it again.
 */
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/filter.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/iterator_pool.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

using namespace zv::test;

namespace {

// Accepts the items of a set.
class AcceptOnly : public TFilter {
public:
    bool Accept(TModelItem* item) override
    {
        // The base call comes first so that filters chained behind this one still count. When
        // disabled, the set itself is ignored.
        return TFilter::Accept(item) && (!Enabled || items.count(item) != 0);
    }
    // Items are matched by address, so equal albums at different addresses are distinct.
    std::set<TModelItem*> items;
};

// Holds five albums at positions 0 to 4. The filter starts with an empty set and so rejects
// everything until accept is called.
class ListIterators : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        const char* artists[] = {"Abba", "The Beatles", "Cher", "Doors", "Eagles"};
        for (const char* artist : artists) {
            auto* album = new TAlbum(QStringLiteral("/music/") + QString::fromUtf8(artist));
            album->Artist = QString::fromUtf8(artist);
            album->Title = QStringLiteral("Best of ") + QString::fromUtf8(artist);
            albums.Append(album);
        }
    }

    void TearDown() override
    {
        // The list owns the albums made in SetUp and has to free them before the base class tears
        // down.
        albums.ClearAndFreeAll(true);
        ModelTest::TearDown();
    }

    // Accept the albums at these positions.
    void accept(std::initializer_list<int> positions)
    {
        for (int i : positions)
            filter.items.insert(albums.Get(i));
    }

    TAlbumList albums;
    AcceptOnly filter;
};

TEST_F(ListIterators, StepPastTheLastAcceptedItemLeavesTheIteratorPastTheEnd)
{
    accept({1, 3});
    TAlbumListIterator it(&albums, &filter);
    it.First();
    it.Next(1);
    EXPECT_EQ(it.GetIndex(), 3);
    it.Next(1);
    EXPECT_EQ(it.GetIndex(), -1);
    EXPECT_EQ(it.Current(), nullptr);
    it.Next(1);
    // Past the end the raw index stays at the list's count, 5, however often Next is called. That
    // is why a single Prior finds the last accepted item, 3, again.
    EXPECT_EQ(it.Index, 5);
    it.Prior(1);
    EXPECT_EQ(it.GetIndex(), 3);
}

TEST_F(ListIterators, WrappingWithOnlyTheCurrentItemAcceptedComesBackToIt)
{
    accept({2});
    TAlbumListIterator it(&albums, &filter);
    it.Wrap = true;
    it.SetIndex(2);
    // The step runs through 3, 4, 0 and 1, all rejected, and ends on 2 again. Without the stop at
    // the start it would never finish.
    it.Next(1);
    EXPECT_EQ(it.GetIndex(), 2);
    EXPECT_TRUE(it.IsValid());
}

TEST_F(ListIterators, PriorStopsOnTheFirstItemEvenWhenItIsRejected)
{
    accept({2, 3});
    TAlbumListIterator it(&albums, &filter);
    it.SetIndex(2);
    it.Prior(1);
    // Nothing before 2 is accepted, and Prior has no position in front of the list to go to,
    // unlike Next at the other end. It stays on item 0, so callers have to check IsValid.
    EXPECT_EQ(it.Index, 0);
    EXPECT_FALSE(it.IsValid());
}

TEST_F(ListIterators, RawStepsCountEveryPosition)
{
    accept({0});
    TAlbumListIterator it(&albums, &filter);
    it.First();
    // Passing true ignores the filter: three steps from 0 reach 3, although that item is rejected.
    it.Next(3, true);
    EXPECT_EQ(it.Index, 3);
}

TEST_F(ListIterators, FirstWithEverythingRejectedEndsPastTheEnd)
{
    TAlbumListIterator it(&albums, &filter);
    it.First();
    EXPECT_EQ(it.GetIndex(), -1);
    EXPECT_EQ(it.Index, albums.Count());
}

TEST_F(ListIterators, CountAcceptedKeepsThePosition)
{
    accept({0, 2, 4});
    TAlbumListIterator it(&albums, &filter);
    it.First();
    // False counts accepted items and true counts positions. Neither may move the iterator, which
    // is still at 0 afterwards.
    EXPECT_EQ(it.CountAccepted(false), 3);
    EXPECT_EQ(it.GetIndex(), 0);
    EXPECT_EQ(it.CountAccepted(true), 5);
}

TEST_F(ListIterators, WrappedCountMakesOnePass)
{
    accept({0, 2, 4});
    TAlbumListIterator it(&albums, &filter);
    it.Wrap = true;
    it.SetIndex(2);
    // Wrapped steps have no natural end, so the count must stop after one pass; from position 2 it
    // gives 2.
    EXPECT_EQ(it.CountAccepted(false), 2);
}

TEST_F(ListIterators, FirstAndLastKnowTheirNeighbours)
{
    accept({1, 2, 3});
    TAlbumListIterator it(&albums, &filter);
    it.First();
    // First and last refer to accepted items: position 1 is the first one, even though item 0 lies
    // before it.
    EXPECT_TRUE(it.IsFirst());
    EXPECT_TRUE(it.HasNoPrior());
    EXPECT_FALSE(it.HasNoNext());
    it.Last();
    EXPECT_EQ(it.GetIndex(), 3);
    EXPECT_TRUE(it.IsLast());
    EXPECT_TRUE(it.HasNoNext());
}

TEST_F(ListIterators, LocateMovesToTheItem)
{
    accept({1, 3});
    TAlbumListIterator it(&albums, &filter);
    EXPECT_TRUE(it.Locate(albums.Get(3)));
    EXPECT_EQ(it.GetIndex(), 3);
    // The album is in the list but the filter rejects it, so it can't be located.
    EXPECT_FALSE(it.Locate(albums.Get(2)));
    EXPECT_FALSE(it.Locate(nullptr));
}

TEST_F(ListIterators, DistanceAndCountBetweenCountAcceptedSteps)
{
    accept({0, 1, 3, 4});
    TAlbumListIterator from(&albums, &filter);
    from.First();
    TAlbumListIterator to(&albums, &filter);
    to.SetIndex(4);
    // The steps from 0 land on 1, 3 and 4. The start is not counted, and item 2 is skipped as
    // rejected.
    EXPECT_EQ(from.DistanceTo(to), 3);
    EXPECT_EQ(from.CountBetween(to, nullptr), 3);
    // Counting backwards gives the same number with a minus sign.
    EXPECT_EQ(to.CountBetween(from, nullptr), -3);
    AcceptOnly extra;
    extra.items = {albums.Get(1), albums.Get(4)};
    // The extra filter applies on top of the iterator's own, which leaves 1 and 4.
    EXPECT_EQ(from.CountBetween(to, &extra), 2);
}

TEST_F(ListIterators, FindArtistCanIgnoreALeadingThe)
{
    TAlbumListIterator it(&albums, nullptr);
    // The last argument drops the article, so "beatles" matches "The Beatles"; without that no
    // artist agrees and the result is -1.
    EXPECT_EQ(it.FindArtist(QStringLiteral("beatles"), false, true), 1);
    EXPECT_EQ(it.FindArtist(QStringLiteral("beatles"), false, false), -1);
}

TEST_F(ListIterators, TypeAheadFindsTheTitleKeyFromHere)
{
    TAlbumListIterator it(&albums, nullptr);
    it.First();
    // The search starts at the current position and moves the iterator to the match. "Best of D"
    // fits Doors at 3, and the next search shows that case doesn't matter.
    it.FindAlbumKeyFromHere(QStringLiteral("Best of D"));
    EXPECT_EQ(it.GetIndex(), 3);
    EXPECT_EQ(it.FindAlbumKeyIndex(QStringLiteral("best of ch")), 2);
}

TEST_F(ModelTest, TypeAheadPassesAlbumsWithNothingToCompare)
{
    // An album without an artist (or with "The " alone when that is ignored) or whose title has
    // no key has nothing that could agree with a typed text: it must not catch every search.
    TAlbumList list;
    // The first two rows are traps placed in front of the real matches. With the article ignored,
    // "ab" has to pass both the empty artist and the bare "The " to reach Abba at 3.
    const char* rows[][2] = {{"", "!!!"}, {"The ", "Blue"}, {"Cher", "Believe"}, {"Abba", "Arrival"}};
    for (const auto& row : rows) {
        auto* album
            = new TAlbum(QStringLiteral("/music/") + QString::fromUtf8(row[0]) + QString::fromUtf8(row[1]));
        album->Artist = QString::fromUtf8(row[0]);
        album->Title = QString::fromUtf8(row[1]);
        list.Append(album);
    }
    struct Case {
        const char* name;
        // Wraps the different search calls in one signature so that a single loop can run them.
        std::function<bool(TAlbumListIterator&)> find;
        bool found;
        int index;
    };
    const Case cases[] = {
        {"artist from here",
         [](TAlbumListIterator& it) { return it.FindArtistFromHere(QStringLiteral("c"), false); }, true, 2},
        {"artist from here, The ignored",
         [](TAlbumListIterator& it) { return it.FindArtistFromHere(QStringLiteral("ab"), true); }, true, 3},
        {"artist by index",
         [](TAlbumListIterator& it) { return it.FindArtist(QStringLiteral("ch"), true, false) >= 0; }, true,
         2},
        {"artist by index, The ignored",
         [](TAlbumListIterator& it) { return it.FindArtist(QStringLiteral("the cher"), true, true) >= 0; },
         true, 2},
        {"title key from here",
         [](TAlbumListIterator& it) { return it.FindAlbumKeyFromHere(QStringLiteral("bl")); }, true, 1},
        {"no artist agrees",
         [](TAlbumListIterator& it) { return it.FindArtistFromHere(QStringLiteral("x"), true); }, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new iterator per case, so that no search starts from where the last one ended.
        TAlbumListIterator it(&list, nullptr);
        it.First();
        EXPECT_EQ(c.find(it), c.found);
        if (c.found) {
            EXPECT_EQ(it.GetIndex(), c.index);
        }
    }
    list.ClearAndFreeAll(true);
}

TEST_F(ListIterators, RandomPicksWithAnExcludeSetTakeEachAlbumOnce)
{
    accept({0, 2, 4});
    TAlbumListIterator it(&albums, &filter);
    TFilterInExclude picked(true, true);
    std::set<TAlbum*> seen;
    for (int i = 0; i < 3; ++i) {
        // Each pick is added to the exclude set, so it can't be drawn again. After three picks the
        // accepted albums are used up and the next call fails.
        ASSERT_TRUE(it.SeekRandomAlbum(&picked, -1));
        EXPECT_TRUE(seen.insert(it.CurrentAlbum()).second);
    }
    EXPECT_FALSE(it.SeekRandomAlbum(&picked, -1));
    EXPECT_EQ(it.Filter, &filter);
    // The exclude set is chained behind the filter only during the call; a leftover link would
    // point to a set that dies with this test.
    EXPECT_EQ(filter.Next, nullptr);
}

TEST_F(ListIterators, PickAlbumsInOrderAndShuffled)
{
    accept({0, 1, 3});
    TAlbumListIterator it(&albums, &filter);
    it.First();
    std::unique_ptr<TAlbumList> ordered(it.PickAlbums(2, false, nullptr, nullptr, nullptr));
    ASSERT_EQ(ordered->Count(), 2);
    EXPECT_EQ(ordered->Get(1), albums.Get(1));
    // Goes back to the start so that the second pick has the same three albums to choose from.
    it.First();
    std::unique_ptr<TAlbumList> shuffled(it.PickAlbums(2, true, nullptr, nullptr, nullptr));
    // The order is random, so the number alone is checked.
    EXPECT_EQ(shuffled->Count(), 2);
    EXPECT_EQ(it.Filter, &filter);
}

TEST_F(ListIterators, ChainGainsAndLosesAFilterAtItsEnd)
{
    TAlbumListIterator it(&albums, &filter);
    TFilterInExclude extra(true, true);
    AppendFilterToIterator(it, &extra);
    EXPECT_EQ(filter.Next, &extra);
    RemoveFilterFromIterator(it, &extra);
    EXPECT_EQ(filter.Next, nullptr);
    // Removing the head of the chain leaves the iterator with no filter at all.
    RemoveFilterFromIterator(it, &filter);
    EXPECT_EQ(it.Filter, nullptr);
}

// --- pools ---------------------------------------------------------------------------------

TEST_F(ListIterators, PooledCopyIsNeverHandedOutWhileHeld)
{
    TAlbumListIterator it(&albums, nullptr);
    // Both copies are held at the same time, so the pool must not hand out one object twice.
    auto first = it.CloneAlbumIterator();
    auto second = it.CloneAlbumIterator();
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first->Pooled);
}

TEST_F(ListIterators, ReturnedCopyIsReused)
{
    TAlbumListIterator it(&albums, nullptr);
    TAlbumListIterator* address = nullptr;
    {
        // The copy goes back to the pool at the end of this block, and its address is kept to
        // recognise it later.
        auto copy = it.CloneAlbumIterator();
        address = copy.get();
    }
    // Taken after the return, so the next clone must lower it by exactly one if it reuses the copy
    // instead of allocating.
    const int idle = IdlePooledCount<TAlbumListIterator>();
    auto again = it.CloneAlbumIterator();
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(IdlePooledCount<TAlbumListIterator>(), idle - 1);
    EXPECT_EQ(again->List, &albums);
}

TEST_F(ListIterators, CopyCarriesPositionWrapAndFilter)
{
    TAlbumListIterator it(&albums, &filter);
    it.Wrap = true;
    it.SetIndex(3);
    auto copy = it.Clone();
    EXPECT_EQ(copy->Index, 3);
    EXPECT_TRUE(copy->Wrap);
    EXPECT_EQ(copy->Filter, &filter);
}

using ListIteratorsDeathTest = ListIterators;

// The pool has no locking and ends the process when another thread uses it. The suite name ends in
// DeathTest because googletest runs such suites first, before other tests may have started
// threads.
TEST_F(ListIteratorsDeathTest, PoolUsedFromAnotherThreadEndsTheProcess)
{
    TAlbumListIterator it(&albums, nullptr);
    // Uses the pool on the test's own thread first, so that the thread started below is the
    // foreign one.
    it.CloneAlbumIterator();
    EXPECT_DEATH(
        {
            std::thread other([&] { it.CloneAlbumIterator(); });
            other.join();
        },
        "outside the thread");
}

}  // namespace
