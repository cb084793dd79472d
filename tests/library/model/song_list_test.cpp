/*
 * Checks the song list an album owns: where an added song lands, when the list gets sorted, what a
 * merge with a rescanned folder does to song objects, and how title, track and path lookups
 * answer. The fixture keeps one album at /music/a and builds specs whose files lie in it; most
 * results are read back as track numbers or by object identity. Merge tests fill a second album
 * for the same folder and hand its list over.
 */
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

class SongListTest : public ModelTest {
protected:
    // The path comes from the title, not the number: track(3, "new") gives /music/a/new.mp3, while
    // track(3) gives /music/a/Song 3.mp3. Two specs with one title therefore share a path.
    TrackSpec track(int number, const QString& title = QString())
    {
        TrackSpec spec;
        spec.artist = QStringLiteral("Artist");
        spec.album = QStringLiteral("Album");
        spec.title = title.isEmpty() ? QStringLiteral("Song %1").arg(number) : title;
        spec.track = number;
        spec.path = QStringLiteral("/music/a/%1.mp3").arg(spec.title);
        return spec;
    }

    std::vector<int> tracks() const
    {
        std::vector<int> numbers;
        for (int i = 0; i < album.Songs->Count(); ++i)
            numbers.push_back(album.Songs->GetSong(i)->TrackNumber());
        return numbers;
    }

    TAlbum album {QStringLiteral("/music/a")};
};

struct TrackInsertCase {
    int track;
    std::vector<int> expected;
};

class InsertByTrack : public SongListTest, public ::testing::WithParamInterface<TrackInsertCase> {};

TEST_P(InsertByTrack, PutsTheSongAmongItsAlbumsSongs)
{
    for (int number : {1, 2, 5})
        album.Songs->AddSong(MakeSong(&album, track(number)), true, false);
    // The last argument differs from the calls above: true asks for a place by track number, false
    // leaves 1, 2, 5 as they were added.
    album.Songs->AddSong(MakeSong(&album, track(GetParam().track, QStringLiteral("new"))), true, true);
    EXPECT_EQ(tracks(), GetParam().expected);
}

// Track 3 goes between 2 and 5, and 9 goes to the end. Track 0 does not go to the front: it is
// expected just before 5.
INSTANTIATE_TEST_SUITE_P(Tracks, InsertByTrack,
                         ::testing::Values(TrackInsertCase {3, {1, 2, 3, 5}},
                                           TrackInsertCase {9, {1, 2, 5, 9}},
                                           TrackInsertCase {0, {1, 2, 0, 5}}));

TEST_F(SongListTest, UniqueModeNeverListsASongTwice)
{
    TSong* song = AddSong(album, track(1));
    EXPECT_EQ(album.Songs->AddSong(song, true, false), 0);
    EXPECT_EQ(album.Songs->Count(), 1);
}

TEST_F(SongListTest, SortWithoutOrderKeepsTheOrder)
{
    for (int number : {3, 1, 2})
        album.Songs->AddSong(MakeSong(&album, track(number)), true, false);
    // Order 7 compares any two songs as equal, so the sort has no ground to move one.
    album.Songs->Compare = 7;
    album.Songs->Sort();
    EXPECT_EQ(tracks(), (std::vector<int> {3, 1, 2}));
}

TEST_F(SongListTest, SwitchingToTrackOrderSorts)
{
    for (int number : {3, 1, 2})
        album.Songs->AddSong(MakeSong(&album, track(number)), true, false);
    album.Songs->Compare = 7;
    // No Sort call follows: SetCompare itself has to reorder the list.
    album.Songs->SetCompare(3);
    EXPECT_EQ(tracks(), (std::vector<int> {1, 2, 3}));
}

TEST_F(SongListTest, MergeOfARenamedFileKeepsTheSongObjectAndTakesTheNewPath)
{
    TSong* kept = AddSong(album, track(1, QStringLiteral("Bohemian Rhapsody")));
    TAlbum rescan(QStringLiteral("/music/a"));
    TrackSpec renamed = track(1, QStringLiteral("Bohemian Rhapsody"));
    // Artist, album, title and track still agree, so the merge can pair the two songs although the
    // paths differ.
    renamed.path = QStringLiteral("/music/a/01 - Bohemian Rhapsody.mp3");
    AddSong(rescan, renamed);
    EXPECT_TRUE(album.Songs->MergeSongs(*rescan.Songs, false, false, true, false));
    ASSERT_EQ(album.Songs->Count(), 1);
    EXPECT_EQ(album.Songs->GetSong(0), kept);
    EXPECT_EQ(kept->FullPath(), renamed.path);
    // The rescanned list has to end up empty, even of the song that was matched and not taken
    // over.
    EXPECT_EQ(rescan.Songs->Count(), 0);
}

TEST_F(SongListTest, MergeDropsMissingSongsToThePendingListAndTakesNewOnes)
{
    TSong* gone = AddSong(album, track(1, QStringLiteral("Gone")));
    TAlbum rescan(QStringLiteral("/music/a"));
    TSong* fresh = AddSong(rescan, track(2, QStringLiteral("Fresh")));
    // Read before the merge, because the test checks the growth by one and not an absolute count.
    const int pending = PendingSongFreeCount();
    EXPECT_TRUE(album.Songs->MergeSongs(*rescan.Songs, false, false, true, false));
    EXPECT_EQ(album.Songs->IndexOf(gone), -1);
    EXPECT_EQ(PendingSongFreeCount(), pending + 1);
    ASSERT_EQ(album.Songs->Count(), 1);
    EXPECT_EQ(album.Songs->GetSong(0), fresh);
    // The new song object itself changes lists, so its back pointer must leave the rescan album,
    // which dies at the end of this test.
    EXPECT_EQ(fresh->Album, &album);
}

TEST_F(SongListTest, MergeIntoItselfChangesNothing)
{
    AddSong(album, track(1));
    EXPECT_FALSE(album.Songs->MergeSongs(*album.Songs, false, false, true, false));
    EXPECT_EQ(album.Songs->Count(), 1);
}

TEST_F(SongListTest, AverageRatingCountsUnratedSongsAsGiven)
{
    AddSong(album, track(1))->SetRating(1);
    AddSong(album, track(2));
    // The unrated song counts as the given 3. The average is 3.0 because the song rated 1 counts
    // as 1 + 2 = 3 as well: (3 + 3) / 2.
    EXPECT_DOUBLE_EQ(album.Songs->AverageRating(3), 3.0);
}

TEST_F(SongListTest, FindTitleWithTrackAndEmptyTitleTakesTheTrack)
{
    AddSong(album, track(1));
    TSong* second = AddSong(album, track(2));
    // With an empty title the track number alone has to pick the song.
    EXPECT_EQ(album.Songs->FindTitle(false, false, 2, QString()), second);
}

TEST_F(SongListTest, NormalizedTitleSearchReadsSpecialCharactersAsUnderscores)
{
    TSong* song = AddSong(album, track(1, QStringLiteral("Rock & Roll")));
    // The "&" matches the underscore, and the lower-case search text still finds the capitalised
    // title.
    EXPECT_EQ(album.Songs->FindTitle(false, true, 0, QStringLiteral("rock _ roll")), song);
}

TEST_F(SongListTest, IndexOfPathFindsTheLastSongOfThePath)
{
    AddSong(album, track(1));
    AddSong(album, track(2));
    EXPECT_EQ(album.Songs->IndexOfPath(QStringLiteral("/music/a/Song 2.mp3")), 1);
    // Paths are compared with case: "song 2.mp3" is not "Song 2.mp3".
    EXPECT_EQ(album.Songs->IndexOfPath(QStringLiteral("/music/a/song 2.mp3")), -1);
}

}  // namespace
