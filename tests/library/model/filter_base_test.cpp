/*
 * Tests how filters are chained, switched, saved as text and, for the include and exclude set,
 * changed. Filters link to each other through a bare Next pointer and don't own their successors,
 * so chains are built here from stack objects. The chain operations must leave no cycle and no
 * stale link behind. A change that has an effect calls OnChange, and the tests count these calls
 * to show that repeated or empty changes stay silent.
 */
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/filter.h"
#include "library/model/filter_in_exclude.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

using FilterBase = ModelTest;

TEST_F(FilterBase, AppendingAFilterWhoseNextIsTheReceiverMakesNoCycle)
{
    TFilter a;
    TFilter b;
    b.Next = &a;
    // The stale link from b back to a has to be cut while appending, or the chain would run a, b,
    // a without end.
    a.AppendFilter(&b);
    EXPECT_EQ(a.Next, &b);
    EXPECT_EQ(b.Next, nullptr);
    // Appending a filter to itself would be the shortest cycle, so it is ignored.
    a.AppendFilter(&a);
    EXPECT_EQ(a.Next, &b);
}

TEST_F(FilterBase, RemovingAFilterOutsideTheChainLeavesTheChainAndCutsItsLink)
{
    TFilter a;
    TFilter b;
    TFilter stranger;
    TFilter after;
    a.Next = &b;
    stranger.Next = &after;
    // The stranger is not found, so the chain stays as it is, but its own link to "after" is cut
    // all the same. Callers can reuse a removed filter without checking whether it was linked.
    a.RemoveFilter(&stranger);
    EXPECT_EQ(a.Next, &b);
    EXPECT_EQ(b.Next, nullptr);
    EXPECT_EQ(stranger.Next, nullptr);
}

TEST_F(FilterBase, SettingTheSameEnabledValueFiresNothing)
{
    TFilter filter;
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    // A new filter starts enabled, so this is no change.
    filter.SetEnabled(true);
    EXPECT_EQ(changes, 0);
    filter.SetEnabled(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(FilterBase, ChainTextRoundTripGivesEveryFilterItsValues)
{
    TFilter a;
    TFilter b(false);
    TFilter c;
    a.Kind = 7;
    b.Kind = -3;
    c.Kind = 12;
    a.AppendFilter(&b);
    a.AppendFilter(&c);
    QString text;
    a.SaveToText(text);
    TFilter x;
    TFilter y;
    // Starts disabled, so that the enabled state seen afterwards must have come from the text.
    TFilter z(false);
    x.AppendFilter(&y);
    x.AppendFilter(&z);
    // Filled beforehand to show that loading overwrites it with the unread remainder, which is
    // empty here.
    QString rest = QStringLiteral("unread");
    x.LoadFromText(text, rest);
    EXPECT_EQ(x.Kind, 7);
    EXPECT_EQ(y.Kind, -3);
    EXPECT_FALSE(y.Enabled);
    EXPECT_EQ(z.Kind, 12);
    EXPECT_TRUE(z.Enabled);
    EXPECT_EQ(rest, QString());
}

TEST_F(FilterBase, GroupStartingWithAFieldEndReadsNothing)
{
    TFilter filter;
    filter.Kind = 5;
    QString rest;
    // The text is split into pieces because a digit directly after \x1e would be read as part of
    // the escape. The leading \x1e makes the first field empty, so loading stops there: Kind keeps
    // its 5 and the whole text comes back as the rest.
    filter.LoadFromText(QStringLiteral("\x1e"
                                       "1\x1e"
                                       "9\x1e\x1f"),
                        rest);
    EXPECT_EQ(filter.Kind, 5);
    EXPECT_EQ(rest,
              QStringLiteral("\x1e"
                             "1\x1e"
                             "9\x1e\x1f"));
}

TEST_F(FilterBase, EmptyIncludeSetRejectsAndEmptyExcludeSetAccepts)
{
    TAlbum album;
    // The first argument selects excluding, the second enables the set.
    TFilterInExclude include(false, true);
    TFilterInExclude exclude(true, true);
    EXPECT_FALSE(include.Accept(&album));
    EXPECT_TRUE(exclude.Accept(&album));
    include.Add(&album);
    exclude.Add(&album);
    EXPECT_TRUE(include.Accept(&album));
    EXPECT_FALSE(exclude.Accept(&album));
}

TEST_F(FilterBase, DisabledSetAnswersAsItsChain)
{
    TAlbum album;
    TFilterInExclude include(false, false);
    // If enabled, this empty include set would reject the album. Disabled, it leaves the answer to
    // the next filter, or accepts when there is none.
    EXPECT_TRUE(include.Accept(&album));
    TFilterInExclude rejecting(false, true);
    include.Next = &rejecting;
    EXPECT_FALSE(include.Accept(&album));
}

TEST_F(FilterBase, SetChangesFireOncePerChange)
{
    TAlbum a;
    TAlbum b;
    TFilterInExclude set(true, true);
    int changes = 0;
    set.OnChange = [&](TFilter*) { ++changes; };
    EXPECT_TRUE(set.Add(&a));
    EXPECT_FALSE(set.Add(&a));
    // Toggle returns whether the item is in the set afterwards: a is taken out, b is put in.
    EXPECT_FALSE(set.Toggle(&a));
    EXPECT_TRUE(set.Toggle(&b));
    EXPECT_TRUE(set.Clear());
    EXPECT_FALSE(set.Clear());
    // One call each for adding a, the two toggles and the first Clear; the repeated Add and the
    // second Clear change nothing.
    EXPECT_EQ(changes, 4);
    TAlbumList albums;
    albums.Append(&a);
    albums.Append(&b);
    EXPECT_TRUE(set.AddAlbums(albums));
    // Adding two albums in one go fires once, so listeners refresh once per batch.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(set.GetItems(), (std::vector<TModelItem*> {&a, &b}));
    albums.Clear();
}

}  // namespace
