/*
 * Tests how iterators walk, count, summarise and search songs, first over a plain song list or a
 * single song, then over a compilation of several albums. The fixtures build small albums with
 * predictable titles and paths and keep them alive for the whole test, while the iterators and
 * lists work on plain pointers to them. The usual course is to place an iterator, step it, and
 * compare the current song with the expected one by address.
 */
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/compilation_iterator.h"
#include "library/model/cover_services.h"
#include "library/model/filter.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

// Stands for a filter that leaves nothing to play.
class RejectAll : public TFilter {
public:
    bool Accept(TModelItem*) override { return false; }
};

class SongIterators : public ModelTest {
protected:
    // Songs are numbered from 1 while list indexes start at 0: song 0 of "Jazz" has the title
    // "Jazz 1" and the path "/music/Jazz/1.mp3". The fixture owns the album, so callers must not
    // delete it.
    TAlbum* album(const QString& artist, const QString& title, int songs)
    {
        auto* a = new TAlbum(QStringLiteral("/music/") + title);
        a->Artist = artist;
        a->Title = title;
        for (int i = 1; i <= songs; ++i) {
            TrackSpec spec;
            spec.artist = artist;
            spec.album = title;
            spec.title = QStringLiteral("%1 %2").arg(title).arg(i);
            spec.track = i;
            spec.path = a->Folder + QStringLiteral("/%1.mp3").arg(i);
            AddSong(*a, spec);
        }
        owned.emplace_back(a);
        return a;
    }

    // Freed with the fixture object, which GoogleTest destroys after TearDown; the albums
    // therefore outlive a test's local lists and iterators.
    std::vector<std::unique_ptr<TAlbum>> owned;
};

TEST_F(SongIterators, EmptyListHasNoSongsNoPickAndSaysEmpty)
{
    TSongList songs;
    TSongListIterator it(&songs, nullptr);
    EXPECT_EQ(it.CountSongs(false, false, false), 0);
    EXPECT_FALSE(it.SeekRandom(nullptr, false));
    EXPECT_EQ(it.Summary(), QStringLiteral("Empty"));
}

TEST_F(SongIterators, SummaryOfOneSongIsArtistAndTitle)
{
    TAlbum* queen = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 1);
    EXPECT_EQ(TSongListIterator(queen->Songs.get(), nullptr).Summary(), QStringLiteral("Queen - Jazz 1"));
}

TEST_F(SongIterators, SummaryOfOneAlbumIsItsTitle)
{
    TAlbum* queen = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 2);
    EXPECT_EQ(TSongListIterator(queen->Songs.get(), nullptr).Summary(), QStringLiteral("Jazz"));
}

TEST_F(SongIterators, SummaryOfOneArtistGroupIsTheArtistAndOfTwoVariousAlbums)
{
    TCompilation queenGroup {QString(), QString()};
    TCompilation abbaGroup {QString(), QString()};
    TAlbum* jazz = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 1);
    TAlbum* innuendo = album(QStringLiteral("Queen"), QStringLiteral("Innuendo"), 1);
    TAlbum* gold = album(QStringLiteral("Abba"), QStringLiteral("Gold"), 1);
    // The groups are set by hand here. Two albums sharing one group are summed up by their artist,
    // and a third album from another group turns the summary into "Various Albums".
    jazz->ArtistGroup = innuendo->ArtistGroup = &queenGroup;
    gold->ArtistGroup = &abbaGroup;
    TSongList songs;
    songs.Add(jazz->Songs->GetSong(0));
    songs.Add(innuendo->Songs->GetSong(0));
    EXPECT_EQ(TSongListIterator(&songs, nullptr).Summary(), QStringLiteral("Queen"));
    songs.Add(gold->Songs->GetSong(0));
    EXPECT_EQ(TSongListIterator(&songs, nullptr).Summary(), QStringLiteral("Various Albums"));
}

TEST_F(SongIterators, RowsOfTwoAlbumsByTwoArtistsAddTwoHeadings)
{
    TSongList songs;
    songs.AddSongs(*album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 2)->Songs, false, nullptr);
    songs.AddSongs(*album(QStringLiteral("Abba"), QStringLiteral("Gold"), 2)->Songs, false, nullptr);
    TSongListIterator it(&songs, nullptr);
    // Four songs and two headings make 6 rows. Setting the third flag as well takes one heading
    // away, giving 5, and with all flags off only the songs count.
    EXPECT_EQ(it.CountSongs(true, true, false), 4 + 2);
    EXPECT_EQ(it.CountSongs(true, true, true), 4 + 1);
    EXPECT_EQ(it.CountSongs(false, false, false), 4);
}

TEST_F(SongIterators, RandomPickOfTheOnlyCurrentSongFails)
{
    TAlbum* queen = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 1);
    TSongListIterator it(queen->Songs.get(), nullptr);
    it.FirstSong();
    TFilterInExclude played(true, true);
    // The only song is already the current one, so there is nothing else to pick. The failed
    // search still records that song in the filter passed in, and leaves the iterator's own filter
    // null as it was.
    EXPECT_FALSE(it.SeekRandom(&played, true));
    EXPECT_TRUE(played.ContainsObject(queen->Songs->GetSong(0)));
    EXPECT_EQ(it.Filter, nullptr);
}

TEST_F(SongIterators, RandomPickFindsAnAcceptedSong)
{
    TAlbum* queen = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 5);
    TSongListIterator it(queen->Songs.get(), nullptr);
    it.FirstSong();
    TFilterInExclude played(true, true);
    ASSERT_TRUE(it.SeekRandom(&played, true));
    // The pick is random, so the test only rules out the current song; each of the other four
    // would do.
    EXPECT_NE(it.CurrentSong(), queen->Songs->GetSong(0));
}

TEST_F(SongIterators, SingleSongRejectedByItsFilterIsNoSong)
{
    TAlbum* queen = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 1);
    RejectAll reject;
    TSingleSongIterator it(queen->Songs->GetSong(0), &reject);
    EXPECT_EQ(it.CurrentSong(), nullptr);
    EXPECT_EQ(it.CountSongs(false, false, false), 0);
    // Stepping on from a rejected song must not move the index, however often it is done.
    it.NextSong(1);
    it.NextSong(1);
    EXPECT_EQ(it.Index, 0);
}

TEST_F(SongIterators, SingleSongStepsOffAndBackOn)
{
    TAlbum* queen = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 1);
    TSingleSongIterator it(queen->Songs->GetSong(0), nullptr);
    EXPECT_EQ(it.CurrentSong(), queen->Songs->GetSong(0));
    // Five steps leave the iterator just past its one song, not five places away, so a single step
    // back is enough to return.
    it.NextSong(5);
    EXPECT_EQ(it.CurrentSong(), nullptr);
    it.PriorSong(1);
    EXPECT_EQ(it.CurrentSong(), queen->Songs->GetSong(0));
    EXPECT_EQ(it.CloneSongIterator()->CurrentSong(), queen->Songs->GetSong(0));
}

TEST_F(SongIterators, AddPathsPutsEachAlbumsPictureBeforeItsSongs)
{
    TSongList songs;
    songs.AddSongs(*album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 2)->Songs, false, nullptr);
    songs.AddSongs(*album(QStringLiteral("Abba"), QStringLiteral("Gold"), 1)->Songs, false, nullptr);
    std::vector<TModelItem*> asked;
    // The call is recorded before the size is tested, so only the first request, and only for kind
    // 1, gets a picture. Two requests in all show that the hook is asked once per album and not
    // once per song.
    gFirstPictureFileHook = [&](TModelItem* item, int kind) {
        asked.push_back(item);
        return kind == 1 && asked.size() == 1 ? QStringLiteral("/music/Jazz/cover.jpg") : QString();
    };
    TSongListIterator it(&songs, nullptr);
    TXStringList lines;
    // One picture for the first album, its two songs, and the second album's one song make 4
    // lines; an album without a picture adds none.
    EXPECT_EQ(it.AddPaths(lines, true), 4);
    EXPECT_EQ(lines.Get(0), QStringLiteral("/music/Jazz/cover.jpg"));
    EXPECT_EQ(lines.Get(1), QStringLiteral("/music/Jazz/1.mp3"));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(SongIterators, LocateAlbumFindsItsFirstAcceptedSong)
{
    TSongList songs;
    TAlbum* jazz = album(QStringLiteral("Queen"), QStringLiteral("Jazz"), 2);
    TAlbum* gold = album(QStringLiteral("Abba"), QStringLiteral("Gold"), 2);
    songs.AddSongs(*jazz->Songs, false, nullptr);
    songs.AddSongs(*gold->Songs, false, nullptr);
    TSongListIterator it(&songs, nullptr);
    EXPECT_TRUE(it.LocateAlbum(gold));
    // The first album fills positions 0 and 1, so the second one starts at 2.
    EXPECT_EQ(it.Index, 2);
    std::unique_ptr<TAlbumList> albums = it.AlbumsOf();
    EXPECT_EQ(albums->Count(), 2);
}

// --- compilation iterators ------------------------------------------------------------------

class CompilationIterators : public SongIterators {
protected:
    void SetUp() override
    {
        // The base must run first, as it starts the library model before any album is built.
        SongIterators::SetUp();
        a = album(QStringLiteral("Queen"), QStringLiteral("A"), 2);
        b = album(QStringLiteral("Queen"), QStringLiteral("B"), 1);
        compilation.Members->Append(a);
        compilation.Members->Append(b);
    }

    // Declared in the derived class, so it is destroyed before the albums it refers to, which the
    // base class owns.
    TCompilation compilation {QString(), QString()};
    TAlbum* a = nullptr;
    TAlbum* b = nullptr;
};

TEST_F(CompilationIterators, SpanningStepsCrossIntoTheNextAlbumAndStopAtTheEnd)
{
    TCompilationIterator it(&compilation, true, nullptr, nullptr);
    it.FirstSong();
    ASSERT_EQ(it.CurrentSong(), a->Songs->GetSong(0));
    // From the first song of A, one step reaches its second song and the next one the only song of
    // B; a further step runs off the end.
    it.NextSong(2);
    EXPECT_EQ(it.CurrentSong(), b->Songs->GetSong(0));
    it.NextSong(1);
    EXPECT_EQ(it.CurrentSong(), nullptr);
}

TEST_F(CompilationIterators, PriorFromTheFirstSongStaysPut)
{
    TCompilationIterator it(&compilation, true, nullptr, nullptr);
    it.FirstSong();
    // Going back at the start is not like going forward at the end: the iterator stays on the
    // first song and does not become empty.
    it.PriorSong(1);
    EXPECT_EQ(it.CurrentSong(), a->Songs->GetSong(0));
    EXPECT_TRUE(it.HasNoPrior());
}

TEST_F(CompilationIterators, PriorCrossesBackIntoThePreviousAlbum)
{
    TCompilationIterator it(&compilation, true, nullptr, nullptr);
    it.LastSong();
    ASSERT_EQ(it.CurrentSong(), b->Songs->GetSong(0));
    it.PriorSong(1);
    EXPECT_EQ(it.CurrentSong(), a->Songs->GetSong(1));
}

TEST_F(CompilationIterators, WithoutSpanningTheIteratorEndsWithItsAlbum)
{
    // The second argument decides whether steps may cross albums. When it is false, stepping past
    // the last song of A gives no song, yet A stays the current album.
    TCompilationIterator it(&compilation, false, nullptr, nullptr);
    it.FirstSong();
    it.NextSong(1);
    ASSERT_EQ(it.CurrentSong(), a->Songs->GetSong(1));
    it.NextSong(1);
    EXPECT_EQ(it.CurrentSong(), nullptr);
    EXPECT_EQ(it.CurrentAlbum(), a);
}

TEST_F(CompilationIterators, WrappingStartsOverAtTheFirstAlbum)
{
    TCompilationIterator it(&compilation, true, nullptr, nullptr);
    it.Wrap = true;
    it.LastSong();
    it.NextSong(1);
    EXPECT_EQ(it.CurrentSong(), a->Songs->GetSong(0));
}

// The songs form a ring of A1, A2, B1. Two steps back from A2 pass A1 and reach B1, and three
// steps back from B1 pass A2 and A1 and end on B1 again.
TEST_F(CompilationIterators, WrappingBackwardGoesOnFromTheLastAlbum)
{
    struct Step {
        const char* name;
        bool startInA;
        int startSong;
        int steps;
        bool endInA;
        int endSong;
    };
    const Step cases[] = {
        {"from the first song of the first album", true, 0, 1, false, 0},
        {"never around one album alone", true, 1, 2, false, 0},
        {"once around the whole compilation", false, 0, 3, false, 0},
        {"into the album before", false, 0, 2, true, 0},
    };
    for (const Step& c : cases) {
        SCOPED_TRACE(c.name);
        TCompilationIterator it(&compilation, true, nullptr, nullptr);
        it.Wrap = true;
        it.LocateSong((c.startInA ? a : b)->Songs->GetSong(c.startSong));
        // Stops here if the start song was not found, since the step back would then prove
        // nothing.
        ASSERT_TRUE(it.IsValid());
        it.PriorSong(c.steps);
        EXPECT_EQ(it.CurrentSong(), (c.endInA ? a : b)->Songs->GetSong(c.endSong));
    }
}

TEST_F(CompilationIterators, CountsAndCopiesWalkEveryMember)
{
    TCompilationIterator it(&compilation, true, nullptr, nullptr);
    it.FirstSong();
    EXPECT_EQ(it.CountSongs(false, false, false), 3);
    auto copy = it.CloneSongIterator();
    // Only the copy moves, which shows that the two keep separate positions; the order between
    // them is then judged across albums, A before B.
    copy->NextSong(2);
    EXPECT_EQ(copy->CurrentSong(), b->Songs->GetSong(0));
    EXPECT_EQ(it.CurrentSong(), a->Songs->GetSong(0));
    EXPECT_TRUE(it.IsBefore(*copy));
    EXPECT_TRUE(copy->IsAfter(it));
}

TEST_F(CompilationIterators, LocateTitleFindsASongInANestedPlaylist)
{
    TCompilation playlist(QStringLiteral("list"), QStringLiteral("/lists/list.m3u"));
    TAlbum* nested = album(QStringLiteral("Abba"), QStringLiteral("Gold"), 3);
    playlist.Members->Append(nested);
    TCompilation outer {QString(), QString()};
    outer.Members->Append(a);
    outer.Members->Append(&playlist);
    TCompilationIterator it(&outer, true, nullptr, nullptr);
    // The song is titled "Gold 3", so the search ignores case, and it has to look inside the
    // playlist that is itself a member of the outer compilation.
    it.LocateTitle(QStringLiteral("gold 3"));
    EXPECT_EQ(it.CurrentSong(), nested->Songs->GetSong(2));
}

TEST_F(CompilationIterators, LocateSongMovesToItsAlbum)
{
    TCompilationIterator it(&compilation, true, nullptr, nullptr);
    it.LocateSong(b->Songs->GetSong(0));
    EXPECT_EQ(it.CurrentSong(), b->Songs->GetSong(0));
    // Positions count from 0, so B, the second member, is at 1.
    EXPECT_EQ(it.AlbumPosition(), 1);
}

TEST_F(CompilationIterators, RejectedSongsAreSkippedAcrossAlbums)
{
    TFilterInExclude skip(true, true);
    skip.Add(a->Songs->GetSong(1));
    TCompilationIterator it(&compilation, true, &skip, nullptr);
    it.FirstSong();
    // The rejected second song of A does not use up the step, so a single step from the first song
    // lands in B.
    it.NextSong(1);
    EXPECT_EQ(it.CurrentSong(), b->Songs->GetSong(0));
}

}  // namespace
