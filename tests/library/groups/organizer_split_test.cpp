/*
 * Splits the songs of one folder into albums by title, merges pieces that are too small and swaps
 * the results into the library. SplitFolder takes loose songs and fills a list of pieces, which
 * own the songs from then on. ReorganizeFolder starts from the albums the library holds for the
 * folder and passes the new and removed ones to the window. The library, its links and the window
 * are reached through globals, so tests that set them clear them before their local objects go
 * away.
 */
#include "library/groups/multi_album_organizer.h"

#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/scan/theater_form_services.h"

#include "tests/library/groups/library_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kFolder = QStringLiteral("/music/downloads");

// The songs of one folder, owned by the list until a split hands them to its albums.
class SongsOfFolder {
public:
    // The songs are made without an album, as loose files of the folder, so that the split can
    // assign them.
    explicit SongsOfFolder(std::initializer_list<SongSpec> specs)
    {
        for (const SongSpec& spec : specs)
            songs.AddSong(makeSong(nullptr, kFolder, spec), false, false);
    }
    TSongList songs;
};

class OrganizerSplitTest : public testing::Test {
protected:
    void SetUp() override { InitLibraryModel(); }
    // Frees the pieces together with the songs they took over, which is why tests that split don't
    // free the folder's songs themselves.
    void TearDown() override { pieces_.ClearAndFreeAll(true); }

    // Each album's song count, in the order of the pieces.
    std::vector<int> songCounts() const
    {
        std::vector<int> counts;
        for (int i = 0; i < pieces_.Count(); ++i)
            counts.push_back(pieces_.GetAlbum(i)->Songs->Count());
        return counts;
    }

    TMultiAlbumOrganizer organizer_;
    TAlbumList pieces_;
};

// Five songs of 4 minutes for each of four album titles, by one artist each.
SongsOfFolder fourAlbums()
{
    // The titles alternate, so songs of one album are not neighbours and the split has to collect
    // them. Each album has 5 songs and 20 minutes, above the default minimums of 3 files and 12
    // minutes.
    return SongsOfFolder({{"a1", "Ann", "Apples", 1, 240},   {"b1", "Bob", "Bananas", 1, 240},
                          {"c1", "Cid", "Cherries", 1, 240}, {"d1", "Dan", "Dates", 1, 240},
                          {"a2", "Ann", "Apples", 2, 240},   {"b2", "Bob", "Bananas", 2, 240},
                          {"c2", "Cid", "Cherries", 2, 240}, {"d2", "Dan", "Dates", 2, 240},
                          {"a3", "Ann", "Apples", 3, 240},   {"b3", "Bob", "Bananas", 3, 240},
                          {"c3", "Cid", "Cherries", 3, 240}, {"d3", "Dan", "Dates", 3, 240},
                          {"a4", "Ann", "Apples", 4, 240},   {"b4", "Bob", "Bananas", 4, 240},
                          {"c4", "Cid", "Cherries", 4, 240}, {"d4", "Dan", "Dates", 4, 240},
                          {"a5", "Ann", "Apples", 5, 240},   {"b5", "Bob", "Bananas", 5, 240},
                          {"c5", "Cid", "Cherries", 5, 240}, {"d5", "Dan", "Dates", 5, 240}});
}

// Four titles; "Single" and "Other Single" are one 3-minute song each by Zoe.
SongsOfFolder twoSmallPieces()
{
    // Ann's and Bob's albums run 16 minutes each and stand on their own. Zoe's two titles have one
    // song of 3 minutes each, below the 12-minute minimum, which makes them candidates for
    // merging.
    return SongsOfFolder({{"a1", "Ann", "Apples", 1, 240},
                          {"a2", "Ann", "Apples", 2, 240},
                          {"a3", "Ann", "Apples", 3, 240},
                          {"a4", "Ann", "Apples", 4, 240},
                          {"b1", "Bob", "Bananas", 1, 240},
                          {"b2", "Bob", "Bananas", 2, 240},
                          {"b3", "Bob", "Bananas", 3, 240},
                          {"b4", "Bob", "Bananas", 4, 240},
                          {"s1", "Zoe", "Single", 1, 180},
                          {"o1", "Zoe", "Other Single", 1, 180}});
}

}  // namespace

TEST_F(OrganizerSplitTest, FourTitlesOfTwentyMinutesGiveFourSplitAlbums)
{
    SongsOfFolder folder = fourAlbums();
    EXPECT_EQ(organizer_.SplitFolder(folder.songs, kFolder, pieces_), 4);
    EXPECT_EQ(songCounts(), (std::vector<int> {5, 5, 5, 5}));
    for (int i = 0; i < pieces_.Count(); ++i)
        EXPECT_TRUE(pieces_.GetAlbum(i)->IsSplit);
}

TEST_F(OrganizerSplitTest, SmallPiecesOfOneArtistAreMerged)
{
    SongsOfFolder folder = twoSmallPieces();
    organizer_.SplitFolder(folder.songs, kFolder, pieces_);
    // Zoe's two pieces become one album of 2 songs. At 6 minutes it is still under the minimum,
    // yet it is not merged into the album of another artist.
    EXPECT_EQ(songCounts(), (std::vector<int> {4, 4, 2}));
}

TEST_F(OrganizerSplitTest, WithThePlaytimeTestOffNothingIsMerged)
{
    organizer_.MinResultPlaytimeEnabled = false;
    SongsOfFolder folder = twoSmallPieces();
    organizer_.SplitFolder(folder.songs, kFolder, pieces_);
    // One-song pieces are also below the minimum of 3 files, but that alone doesn't merge them
    // here.
    EXPECT_EQ(songCounts(), (std::vector<int> {4, 4, 1, 1}));
}

TEST_F(OrganizerSplitTest, BigDirMergesEveryPieceIntoOneUnsplitAlbum)
{
    organizer_.BigDir = true;
    SongsOfFolder folder = fourAlbums();
    EXPECT_EQ(organizer_.SplitFolder(folder.songs, kFolder, pieces_), 1);
    ASSERT_EQ(pieces_.Count(), 1);
    EXPECT_EQ(pieces_.GetAlbum(0)->Songs->Count(), 20);
    // One album holding the whole folder is not a split, so the flag stays off, unlike on the four
    // pieces of the plain split.
    EXPECT_FALSE(pieces_.GetAlbum(0)->IsSplit);
}

TEST_F(OrganizerSplitTest, NothingIsSplitWhenSplittingIsOff)
{
    organizer_.Enabled = false;
    SongsOfFolder folder = fourAlbums();
    EXPECT_EQ(organizer_.SplitFolder(folder.songs, kFolder, pieces_), 0);
    // An answer of 0 means the songs were not handed over. They still belong to the list, and the
    // test has to free them.
    folder.songs.FreeAll();
}

TEST_F(OrganizerSplitTest, AFolderWithOneSongIsNotSplitButMarksTheCacheModified)
{
    int marks = 0;
    gLibraryLinks.AlbumDiskCacheSetModified = [&marks] { ++marks; };
    TAlbum* single = makeAlbum(kFolder, {{"Only", "Ann", "Apples", 1, 240}});
    // The album goes straight into the member list, where ReorganizeFolder looks for the folder's
    // albums.
    gLibraryCompilation->Members->Append(single);
    EXPECT_FALSE(organizer_.ReorganizeFolder(kFolder));
    // The cache is marked even though the call answers false, so the answer can't be used to tell
    // whether the cache was touched.
    EXPECT_EQ(marks, 1);
    gLibraryCompilation->Members->Clear();
    // The callback holds a reference to the local marks, so it must be removed before this test
    // returns.
    gLibraryLinks.AlbumDiskCacheSetModified = nullptr;
    delete single;
}

TEST_F(OrganizerSplitTest, ReorganisingAFolderHandsTheWindowTheNewAlbums)
{
    // Stands in for the main window and records what it is told. Starting the counts at -1 tells a
    // call that was not made from one with an empty list.
    struct RecordingWindow : TTheaterFormServices {
        void RefreshChangedAlbums(TAlbumList& albums, bool) override { changed = albums.Count(); }
        void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int) override
        {
            // The pointers are copied to a list of the window's own, so the new albums can be
            // counted and freed after ReorganizeFolder has returned.
            added.AddAlbums(newAlbums, false, -1);
            removed = removedAlbums.Count();
        }
        TAlbumList added;
        int changed = -1;
        int removed = -1;
    } window;
    gTheaterForm = &window;
    SongsOfFolder folder = fourAlbums();
    auto* whole = new TAlbum(kFolder);
    // Puts all 20 songs under one album, as if the folder had been read without splitting.
    for (int i = 0; i < folder.songs.Count(); ++i)
        whole->AddSong(folder.songs.GetSong(i));
    whole->Reanalyse();
    gLibraryCompilation->Members->Append(whole);

    EXPECT_TRUE(organizer_.ReorganizeFolder(kFolder));
    // The window is a local object, so the global pointer to it is cleared before the test ends.
    gTheaterForm = nullptr;
    // Empties the library's list without freeing the albums, which are freed below.
    gLibraryCompilation->Members->Clear();
    // The pieces' titles match none of the folder's album, which leaves the library.
    EXPECT_EQ(window.added.Count(), 4);
    EXPECT_EQ(window.removed, 1);
    window.added.ClearAndFreeAll(true);
    // Leaving the library does not free the old album, so the test still has to delete it.
    delete whole;
}
