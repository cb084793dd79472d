/*
 * Groups albums by artist key and checks how groups are found, shared, emptied and filled in bulk.
 * An album's artist is turned into a key, the list looks for a group whose key compares equal
 * under its comparer, and the album joins that group or a new one. The albums are made on the heap
 * and handed to groups, and the fixture frees them through the groups at the end. An album taken
 * out of its group, or never put in one, has to be deleted by the test itself. The closeness
 * settings are global and are restored after each test.
 */
#include "library/groups/compilation_list.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/text_utils.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/multi_album_settings.h"

#include "tests/library/groups/library_fixtures.h"

#include <gtest/gtest.h>

namespace {

class ArtistGroupsTest : public testing::Test {
protected:
    void SetUp() override { InitLibraryModel(); }

    void TearDown() override
    {
        // The albums have to be freed before their groups, because the groups' member lists are
        // the way to reach them.
        for (int i = 0; i < groups_.Count(); ++i)
            groups_.GetCompilation(i)->Members->ClearAndFreeAll(true);
        groups_.FreeAll();
        *gMultiAlbumSettings = TMultiAlbumSettings();
    }

    // Makes an album of one song whose folder is built from artist and title, so two albums of one
    // artist get different folders. The caller owns it until a group takes it.
    TAlbum* album(const char* artist, const char* title)
    {
        return makeAlbum(
            QStringLiteral("/music/%1/%2").arg(QString::fromUtf8(artist), QString::fromUtf8(title)),
            {{"Song", artist, title, 1, 200}});
    }

    TCompilationList groups_ {ArtistGroupKeyCompare};
};

}  // namespace

TEST_F(ArtistGroupsTest, TheBeatlesAndBeatlesShareAGroup)
{
    TCompilation* first = groups_.AddAlbum(album("The Beatles", "Help"));
    TCompilation* second = groups_.AddAlbum(album("Beatles", "Rubber Soul"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(groups_.Count(), 1);
    EXPECT_EQ(first->Members->Count(), 2);
}

TEST_F(ArtistGroupsTest, AGroupIsNamedByItsKeyAndRememberedByTheAlbum)
{
    TAlbum* help = album("The Beatles", "Help");
    TCompilation* group = groups_.AddAlbum(help);
    // The key is lower case and drops the leading article, so "The Beatles" and "Beatles" both end
    // up as "beatles".
    EXPECT_EQ(group->Artist, QStringLiteral("beatles"));
    EXPECT_EQ(help->ArtistGroup, group);
}

TEST_F(ArtistGroupsTest, AVariousArtistsAlbumIsKeyedByItsTitle)
{
    // Three songs by three artists under one album title make the analysis set VariousArtists. No
    // single artist can then serve as the key, so it is built from "VA" and the title without its
    // "Various Artists" prefix.
    auto* various = makeAlbum(QStringLiteral("/music/va/summer"),
                              {{"One", "Ann", "Various Artists - Summer Hits", 1, 200},
                               {"Two", "Bob", "Various Artists - Summer Hits", 2, 200},
                               {"Three", "Cid", "Various Artists - Summer Hits", 3, 200}});
    ASSERT_TRUE(various->VariousArtists);
    EXPECT_EQ(GetArtistKey(*various), MakeArtistKey(QStringLiteral("VA summer hits"), true, 30));
    delete various;
}

TEST_F(ArtistGroupsTest, FindArtistWithoutNormalisingNeedsTheKeyText)
{
    // A comparer that only compares text keeps the lookup from normalising by itself. With false
    // the name is compared as given, so only "beatles" matches; with true it is turned into a key
    // first.
    TCompilationList exact(CompareTextAscii);
    TCompilation* group = exact.AddAlbum(album("The Beatles", "Help"));
    EXPECT_EQ(exact.FindArtist(QStringLiteral("beatles"), false), group);
    EXPECT_EQ(exact.FindArtist(QStringLiteral("The Beatles"), false), nullptr);
    EXPECT_EQ(exact.FindArtist(QStringLiteral("The Beatles"), true), group);
    // This list is local and out of the fixture's reach, so its albums and then its groups are
    // freed by hand.
    group->Members->ClearAndFreeAll(true);
    exact.FreeAll();
}

TEST_F(ArtistGroupsTest, RemovingTheLastAlbumLeavesAnEmptyGroupThatIsStillFound)
{
    TAlbum* help = album("Queen", "Jazz");
    TCompilation* group = groups_.AddAlbum(help);
    EXPECT_TRUE(groups_.RemoveAlbum(help));
    // The emptied group is kept in the list, so pointers to it stay valid and the next album of
    // that artist can reuse it.
    EXPECT_EQ(group->Members->Count(), 0);
    EXPECT_EQ(groups_.FindArtist(QStringLiteral("Queen"), true), group);
    delete help;
}

TEST_F(ArtistGroupsTest, RemovingAnAlbumOfNoGroupAnswersFalse)
{
    std::unique_ptr<TAlbum> loose(album("Nobody", "Nothing"));
    EXPECT_FALSE(groups_.RemoveAlbum(loose.get()));
}

TEST_F(ArtistGroupsTest, WithArtistClosenessTwoSpellingsShareAGroup)
{
    TCompilation* first = groups_.AddAlbum(album("Jimi Hendrix", "Axis"));
    TCompilation* second = groups_.AddAlbum(album("Jimy Hendrix", "Bold"));
    EXPECT_EQ(first, second);
}

TEST_F(ArtistGroupsTest, WithoutArtistClosenessTwoSpellingsStayApart)
{
    // The two spellings differ by one letter. With closeness on they share a group, and with it
    // off the keys have to agree.
    gMultiAlbumSettings->ArtistClosenessEnabled = false;
    TCompilation* first = groups_.AddAlbum(album("Jimi Hendrix", "Axis"));
    TCompilation* second = groups_.AddAlbum(album("Jimy Hendrix", "Bold"));
    EXPECT_NE(first, second);
}

TEST_F(ArtistGroupsTest, AddAlbumsTakesTheRangeAndAnswersTheLastGroup)
{
    TAlbumList albums;
    albums.Append(album("ABBA", "Gold"));
    albums.Append(album("Queen", "Jazz"));
    albums.Append(album("Blur", "Parklife"));
    // Start index 1 and end -1 take the albums from Queen to the end, so two groups arise and
    // Blur's is the last. Start 3 is past the end of a list of three, and the answer is nullptr.
    TCompilation* last = groups_.AddAlbums(albums, 0, 1, -1);
    EXPECT_EQ(groups_.Count(), 2);
    EXPECT_EQ(last, groups_.FindArtist(QStringLiteral("Blur"), true));
    EXPECT_EQ(groups_.AddAlbums(albums, 0, 3, -1), nullptr);
    // ABBA was skipped and belongs to no group, so the fixture would not free it.
    delete albums.GetAlbum(0);
}

TEST_F(ArtistGroupsTest, AddAlbumsLeavesEachGroupInTheOrderAddingOneByOneGives)
{
    const char* titles[] = {"Jazz", "Innuendo", "A Night", "Flash", "Sheer Heart"};
    TCompilationList oneByOne(ArtistGroupKeyCompare);
    TAlbumList albums;
    for (const char* title : titles) {
        // Each list gets albums of its own, because an album remembers one group and is freed
        // through it. The Blur albums in between make the bulk call sort out two mixed groups.
        oneByOne.AddAlbum(album("Queen", title));
        albums.Append(album("Queen", title));
        albums.Append(album("Blur", title));
    }
    groups_.AddAlbums(albums, 0, 0, -1);
    const auto order = [](const TCompilation& group) {
        QStringList texts;
        for (int i = 0; i < group.Members->Count(); ++i)
            texts << group.Members->GetAlbum(i)->Title;
        for (int i = 0; i < group.Songs->Count(); ++i)
            texts << group.Songs->GetSong(i)->AlbumTitle();
        return texts;
    };
    const TCompilation* queen = groups_.FindArtist(QStringLiteral("Queen"), true);
    ASSERT_NE(queen, nullptr);
    const QStringList expected = order(*oneByOne.FindArtist(QStringLiteral("Queen"), true));
    EXPECT_EQ(order(*queen), expected);
    // Jazz was added first. If it also came first in the group, plain insertion order would pass
    // and the comparison above would prove little.
    EXPECT_NE(expected.first(), QStringLiteral("Jazz"));
    for (int i = 0; i < oneByOne.Count(); ++i)
        oneByOne.GetCompilation(i)->Members->ClearAndFreeAll(true);
    oneByOne.FreeAll();
}

TEST_F(ArtistGroupsTest, LinkedGroupsFollowTheLibrary)
{
    LinkArtistGroups();
    TAlbum* jazz = album("Queen", "Jazz");
    gLibraryCompilation->AddAlbum(jazz);
    TCompilation* group = gArtistCompilations->FindArtist(QStringLiteral("Queen"), true);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->IndexOfAlbum(jazz), 0);
    gLibraryCompilation->RemoveAlbum(jazz);
    EXPECT_EQ(group->Members->Count(), 0);
    // The links are global, so they are reset to keep later library changes from reaching the
    // artist groups.
    gLibraryLinks = TLibraryLinks();
    delete jazz;
}
