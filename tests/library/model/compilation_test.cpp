/*
 * Exercises a compilation, which holds a list of member albums and a separate list of songs that
 * must be kept in step with it. The tests add, insert, move, exclude and remove albums or songs,
 * then read both lists, the Modified flag and the kinds of change sent to listeners. Work that
 * reaches outside the model, such as reading and writing playlists or updating artist groups, goes
 * through the hooks in gLibraryLinks, which tests replace with lambdas. Albums placed in global
 * lists belong to the fixture, so they are taken out again before a test ends.
 */
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv::test;

namespace {

// Supplies one empty compilation titled "Mix" and a factory for albums with a single song each.
class CompilationTest : public ModelTest {
protected:
    // Builds an album whose folder, title, artist and song title all derive from the name: "a"
    // gives "/music/a", "Artist a" and a song "a song" at "/music/a/1.mp3". Tests rely on these
    // paths. The returned pointer is borrowed, as the fixture keeps ownership.
    TAlbum* album(const QString& name, int year)
    {
        auto* a = new TAlbum(QStringLiteral("/music/") + name);
        a->Title = name;
        a->Artist = QStringLiteral("Artist ") + name;
        a->Year = year;
        TrackSpec spec;
        spec.title = name + QStringLiteral(" song");
        spec.path = a->Folder + QStringLiteral("/1.mp3");
        AddSong(*a, spec);
        owned.emplace_back(a);
        return a;
    }

    // Declared before the compilation, so it is destroyed after it and the albums outlive the
    // lists that point to them.
    std::vector<std::unique_ptr<TAlbum>> owned;
    TCompilation compilation {QStringLiteral("Mix"), QString()};
};

TEST_F(CompilationTest, YearIsTheSmallestAndAnUndatedAlbumMakesItZero)
{
    compilation.AddAlbum(album(QStringLiteral("a"), 1999));
    compilation.AddAlbum(album(QStringLiteral("b"), 1995));
    EXPECT_EQ(compilation.Year, 1995);
    // Year 0 stands for undated and counts as the smallest, so a single undated member hides the
    // years of the others.
    compilation.AddAlbum(album(QStringLiteral("c"), 0));
    EXPECT_EQ(compilation.Year, 0);
}

TEST_F(CompilationTest, AddedAlbumBringsItsSongs)
{
    TAlbum* a = album(QStringLiteral("a"), 1999);
    EXPECT_TRUE(compilation.AddAlbum(a));
    // Adding a member again is refused and must not bring its songs a second time.
    EXPECT_FALSE(compilation.AddAlbum(a));
    EXPECT_EQ(compilation.Songs->Count(), 1);
    EXPECT_TRUE(compilation.Modified);
}

TEST_F(CompilationTest, TakenSongBringsItsAlbumButNotTheAlbumsOtherSongs)
{
    TAlbum* a = album(QStringLiteral("a"), 1999);
    TrackSpec second;
    second.title = QStringLiteral("a second");
    second.path = a->Folder + QStringLiteral("/2.mp3");
    TSong* song = AddSong(*a, second);
    int notified = 0;
    compilation.AddChangeListener(this, [&](TCompilation*, unsigned char, int, TAlbum*) { ++notified; });

    EXPECT_EQ(compilation.TakeSong(song), 0);
    // Taking the same song twice gives the same result and adds nothing, so callers need not check
    // beforehand.
    EXPECT_EQ(compilation.TakeSong(song), 0);
    EXPECT_EQ(compilation.Songs->Count(), 1);
    EXPECT_EQ(compilation.IndexOfAlbum(a), 0);
    EXPECT_TRUE(compilation.Modified);
    // TakeSong marks the compilation as modified but sends no notification; a caller that wants
    // listeners to know must send one itself.
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(compilation.TakeSong(nullptr), -1);
    // AddSong instead brings the album whole.
    TCompilation other(QStringLiteral("Other"), QString());
    other.AddSong(song);
    EXPECT_EQ(other.Songs->Count(), 2);
}

TEST_F(CompilationTest, InsertPointKeepsASongAmongItsAlbumsSongsInTheAlbumsOrder)
{
    TAlbum* a = album(QStringLiteral("a"), 1999);
    TAlbum* b = album(QStringLiteral("b"), 1999);
    // With the song the factory made, album a now has four: 1.mp3 to 4.mp3.
    for (int i = 2; i <= 4; ++i) {
        TrackSpec spec;
        spec.title = QStringLiteral("a %1").arg(i);
        spec.path = a->Folder + QStringLiteral("/%1.mp3").arg(i);
        AddSong(*a, spec);
    }
    // The album's own list is in its song order.
    std::vector<TSong*> songs;
    // The order is read back from the list instead of assumed, since the list decides how "a song"
    // sorts against "a 2".
    for (int i = 0; i < a->Songs->Count(); ++i)
        songs.push_back(a->Songs->GetSong(i));
    // An ASSERT, because the lines below index up to songs[3].
    ASSERT_EQ(songs.size(), 4u);
    TSong* bSong = b->Songs->GetSong(0);
    // The list holds a's first and third songs, then b's.
    TSongList list(nullptr);
    list.Add(songs[0]);
    list.Add(songs[2]);
    list.Add(bSong);
    // The result is the song to insert before. songs[1] belongs between the first and third, so it
    // goes before the third.
    EXPECT_EQ(TCompilation::FindInsertPoint(songs[1], &list), songs[2]);
    // No later song of album a is in the list, so the last one goes before the first song of the
    // album that follows.
    EXPECT_EQ(TCompilation::FindInsertPoint(songs[3], &list), bSong);
    EXPECT_EQ(TCompilation::FindInsertPoint(songs[2], &list), bSong) << "itself is passed over";
    // Null means there is nothing to insert before. It comes back here because no song follows
    // album b's, and also for an empty list and for a null song.
    EXPECT_EQ(TCompilation::FindInsertPoint(bSong, &list), nullptr);
    TSongList none(nullptr);
    EXPECT_EQ(TCompilation::FindInsertPoint(songs[1], &none), nullptr);
    EXPECT_EQ(TCompilation::FindInsertPoint(nullptr, &list), nullptr);
}

TEST_F(CompilationTest, RemovingTheLastMemberEmptiesEverythingAndNotifiesRemoval)
{
    TAlbum* a = album(QStringLiteral("a"), 1999);
    compilation.AddAlbum(a);
    std::vector<int> kinds;
    compilation.AddChangeListener(
        this, [&](TCompilation*, unsigned char kind, int, TAlbum*) { kinds.push_back(kind); });
    EXPECT_EQ(compilation.RemoveAlbum(a), 0);
    EXPECT_EQ(compilation.Members->Count(), 0);
    EXPECT_EQ(compilation.Songs->Count(), 0);
    // Once the last member is gone, the title "Mix" set by the fixture is cleared as well, not
    // just the fields derived from members.
    EXPECT_EQ(compilation.Title, QString());
    EXPECT_EQ(compilation.Folder, QString());
    EXPECT_EQ(compilation.Artist, QString());
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
    // arrived. Only the last kind is checked, which leaves room for other notifications before it.
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), TCompilation::kAlbumRemoved);
}

TEST_F(CompilationTest, ListenerRegisteredTwiceIsCalledOnce)
{
    int calls = 0;
    const auto listener = [&](TCompilation*, unsigned char, int, TAlbum*) { ++calls; };
    compilation.AddChangeListener(this, listener);
    // The first argument identifies the owner, so registering again under the same one must not
    // lead to a second call.
    compilation.AddChangeListener(this, listener);
    compilation.Notify(TCompilation::kOrderChanged, nullptr, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CompilationTest, ChangesWhileLoadingArriveAsOneBatchThenTheEndMark)
{
    std::vector<int> kinds;
    compilation.AddChangeListener(
        this, [&](TCompilation*, unsigned char kind, int, TAlbum*) { kinds.push_back(kind); });
    // While this is set, Notify collects the kinds instead of calling the listeners.
    compilation.Loading = true;
    compilation.Notify(TCompilation::kAlbumsAdded, nullptr, 0);
    compilation.Notify(TCompilation::kAlbumRemoved, nullptr, 0);
    EXPECT_TRUE(kinds.empty());
    compilation.EndLoading();
    // The two collected kinds arrive merged into the single value 5, followed by 64 as the end
    // mark. A listener therefore has to test the kind for bits and not for equality.
    EXPECT_EQ(kinds, (std::vector<int> {5, 64}));
}

TEST_F(CompilationTest, IncludeSongWithoutSongSwitchesTheExclusionsOffAndNothingElse)
{
    compilation.AddAlbum(album(QStringLiteral("a"), 1999));
    // AddAlbum has set the flag; clearing it makes sure that a true value below could come from
    // IncludeSong alone.
    compilation.Modified = false;
    compilation.IncludeSong(nullptr, true, nullptr);
    EXPECT_FALSE(compilation.Exclusions->Enabled);
    EXPECT_FALSE(compilation.Modified);
    EXPECT_EQ(compilation.Songs->Count(), 1);
}

TEST_F(CompilationTest, ExcludingTheLastSongOfAnAlbumDropsTheMember)
{
    TAlbum* a = album(QStringLiteral("a"), 1999);
    compilation.AddAlbum(a);
    // Passing false excludes the song. It was the album's only one, and a member with no songs
    // left is removed from the list.
    compilation.IncludeSong(a->Songs->GetSong(0), false, nullptr);
    EXPECT_EQ(compilation.Members->Count(), 0);
}

TEST_F(CompilationTest, LibraryNotifiesTheArtistGroupsAndSharesRemovedAlbums)
{
    std::vector<TAlbum*> grouped;
    std::vector<TAlbum*> ungrouped;
    // The hooks record what the library compilation reports to the artist groups, so no groups are
    // needed here.
    gLibraryLinks.ArtistCompilationsAddAlbum = [&](TAlbum* a) { grouped.push_back(a); };
    gLibraryLinks.ArtistCompilationsRemoveAlbum = [&](TAlbum* a) { ungrouped.push_back(a); };
    TAlbum* a = album(QStringLiteral("a"), 1999);
    gLibraryCompilation->AddAlbum(a);
    EXPECT_EQ(grouped, std::vector<TAlbum*> {a});
    gLibraryCompilation->RemoveAlbum(a);
    EXPECT_EQ(ungrouped, std::vector<TAlbum*> {a});
    // The shared list now holds (and will free) the album.
    EXPECT_EQ(gSharedAlbumList->IndexOf(a), 0);
    // Clear drops the pointer without freeing the album. The fixture owns it too, and freeing it
    // here would delete it twice.
    gSharedAlbumList->Clear();
}

TEST_F(CompilationTest, PlaylistWithTwoOfFiveEntriesMissingLoadsThreeSongs)
{
    // Appending to Members directly puts the albums in the library without the notifications and
    // song handling of AddAlbum.
    for (const char* name : {"a", "b", "c"})
        gLibraryCompilation->Members->Append(album(QString::fromLatin1(name), 2000));
    const QStringList entries {QStringLiteral("/music/a/1.mp3"), QStringLiteral("/nowhere/x.mp3"),
                               QStringLiteral("/music/b/1.mp3"), QStringLiteral("/nowhere/y.mp3"),
                               QStringLiteral("/music/c/1.mp3")};
    // The hook replaces the file's content: it returns the five entries and reports through the
    // reference that the paths are not relative.
    gLibraryLinks.ReadPlaylist = [&](const QString&, bool& relative) {
        relative = false;
        return entries;
    };
    const QString file = zv::test::buildPath("library_model_party.m3u");
    // Creates an empty file on disk; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    TCompilation playlist(QString(), file);
    // Entries without a song in the library are skipped without failing the load, so 5 entries
    // less 2 missing ones give 3.
    EXPECT_EQ(playlist.LoadPlaylist(QString(), true), 3);
    EXPECT_EQ(playlist.PlaylistFile, file);
    EXPECT_EQ(playlist.Title, file);
    // Filling the list while loading must not count as a change, or a freshly opened playlist
    // would look unsaved.
    EXPECT_FALSE(playlist.Modified);
    QFile::remove(file);
    // The library list is global and outlives the fixture's albums, so it must not keep pointers
    // to them.
    gLibraryCompilation->Members->Clear();
}

TEST_F(CompilationTest, SavingAnUnmodifiedPlaylistToItsOwnFileWritesNothing)
{
    int writes = 0;
    // Counts the calls and reports success on each, so a needless write would show up in the count
    // and not as a failed save.
    gLibraryLinks.WritePlaylist = [&](const QString&, const QStringList&, bool) { return ++writes > 0; };
    TCompilation playlist(QStringLiteral("list"), QStringLiteral("/tmp/none.m3u"));
    // The empty name stands for the playlist's own file. With nothing modified the save succeeds
    // without calling the hook.
    EXPECT_TRUE(playlist.SaveToPlaylist(QString(), true, nullptr));
    EXPECT_EQ(writes, 0);
}

}  // namespace

namespace {

TEST_F(CompilationTest, InsertedAlbumMovesWithoutTouchingSongs)
{
    TAlbum* a = album(QStringLiteral("a"), 1);
    TAlbum* b = album(QStringLiteral("b"), 2);
    TAlbum* c = album(QStringLiteral("c"), 3);
    EXPECT_TRUE(compilation.InsertAlbum(a, 0));
    // A position beyond the end is accepted: the list holds one album when 5 is asked for.
    EXPECT_TRUE(compilation.InsertAlbum(b, 5));
    EXPECT_TRUE(compilation.InsertAlbum(c, 1));
    EXPECT_FALSE(compilation.InsertAlbum(c, 1));
    // False means the album was a member already, not that nothing happened: a is moved. Position
    // 3 in a list of three is taken as the end, which leaves a at index 2.
    EXPECT_FALSE(compilation.InsertAlbum(a, 3));
    EXPECT_EQ(compilation.Members->GetAlbum(2), a);
    // Unlike AddAlbum, InsertAlbum leaves the songs alone, so the caller has to bring them in.
    EXPECT_EQ(compilation.Songs->Count(), 0);
}

TEST_F(CompilationTest, MovedSongStopsBothListsFromSorting)
{
    TAlbum* a = album(QStringLiteral("a"), 1);
    TAlbum* b = album(QStringLiteral("b"), 2);
    compilation.AddAlbum(a);
    compilation.AddAlbum(b);
    // Puts b's song in front of a's.
    compilation.MoveSong(1, 0);
    EXPECT_EQ(compilation.Songs->GetSong(0)->Album, b);
    // 7 is the Compare value of a list that keeps its order by hand. The song's own album list
    // gets it too, since a later sort of either list would undo the move.
    EXPECT_EQ(compilation.Songs->Compare, 7);
    EXPECT_EQ(b->Songs->Compare, 7);
}

TEST_F(CompilationTest, NextSongAfterWalksAcrossMembers)
{
    TAlbum* a = album(QStringLiteral("a"), 1);
    TAlbum* b = album(QStringLiteral("b"), 2);
    compilation.AddAlbum(a);
    compilation.AddAlbum(b);
    // Album a has no further song, so the search goes on with the first song of the next member.
    EXPECT_EQ(compilation.NextSongAfter(a->Songs->GetSong(0), nullptr), b->Songs->GetSong(0));
    // Passed as the second argument, the list limits which songs may be returned; as it is empty,
    // the result is null.
    TSongList only;
    EXPECT_EQ(compilation.NextSongAfter(a->Songs->GetSong(0), &only), nullptr);
}

TEST_F(CompilationTest, SyncAddsAndDropsAMembersSongs)
{
    TAlbum* a = album(QStringLiteral("a"), 1);
    compilation.AddAlbum(a);
    TrackSpec spec;
    spec.path = QStringLiteral("/music/a/2.mp3");
    // The album is already a member, and its new song reaches the compilation only when
    // SyncAlbumSongs is called.
    AddSong(*a, spec);
    // The result is the signed change in the number of songs: 1 when the count goes from 1 to 2,
    // and -1 below when the removed song is dropped again. An album that is no member gives 0.
    EXPECT_EQ(compilation.SyncAlbumSongs(a, false), 1);
    EXPECT_EQ(compilation.Songs->Count(), 2);
    a->Songs->RemovePath(QStringLiteral("/music/a/1.mp3"));
    EXPECT_EQ(compilation.SyncAlbumSongs(a, true), -1);
    EXPECT_EQ(compilation.Songs->Count(), 1);
    EXPECT_EQ(compilation.SyncAlbumSongs(album(QStringLiteral("x"), 1), false), 0);
}

TEST_F(CompilationTest, AlbumsOrderedBySongsKeepSonglessMembersFirst)
{
    TAlbum* a = album(QStringLiteral("a"), 1);
    TAlbum* b = album(QStringLiteral("b"), 2);
    TAlbum* empty = album(QStringLiteral("e"), 3);
    compilation.Members->Append(a);
    compilation.Members->Append(empty);
    compilation.Members->Append(b);
    // Songs go in with b before a, the reverse of the members' order, so that the reordering can
    // be seen.
    compilation.Songs->Add(b->Songs->GetSong(0));
    compilation.Songs->Add(a->Songs->GetSong(0));
    // Albums follow the place of their songs in the list, which puts b before a. The album without
    // a song there has no such place and goes to the front.
    compilation.OrderAlbumsBySongs();
    EXPECT_EQ(compilation.Members->GetAlbum(0), empty);
    EXPECT_EQ(compilation.Members->GetAlbum(1), b);
    EXPECT_EQ(compilation.Members->GetAlbum(2), a);
}

TEST_F(CompilationTest, ArtistSummaryJoinsTheGroupsOnce)
{
    TCompilation queen {QString(), QString()};
    queen.Artist = QStringLiteral("Queen");
    TCompilation abba {QString(), QString()};
    abba.Artist = QStringLiteral("Abba");
    TAlbum* a = album(QStringLiteral("a"), 1);
    TAlbum* b = album(QStringLiteral("b"), 2);
    TAlbum* c = album(QStringLiteral("c"), 3);
    a->ArtistGroup = &queen;
    b->ArtistGroup = &abba;
    c->ArtistGroup = &queen;
    for (TAlbum* member : {a, b, c})
        compilation.Members->Append(member);
    // The names come from the artist groups, not from the albums' own "Artist a" and the like.
    // They are joined in the order of first appearance, so the second "Queen" is left out.
    EXPECT_EQ(compilation.GetArtistSummary(), QStringLiteral("Queen + Abba"));
}

TEST_F(CompilationTest, PlaylistFileMovesWithItsPicture)
{
    QTemporaryDir dir;
    const QString oldFile = dir.filePath(QStringLiteral("old.m3u"));
    QFile(oldFile).open(QIODevice::WriteOnly);
    // The picture belongs to the playlist by its base name alone, so renaming the list has to
    // rename it along.
    QFile(dir.filePath(QStringLiteral("old.bmp"))).open(QIODevice::WriteOnly);
    TCompilation playlist(QStringLiteral("old"), oldFile);
    const QString newFile = dir.filePath(QStringLiteral("new.m3u"));
    EXPECT_TRUE(playlist.SetPlaylistFile(newFile));
    EXPECT_TRUE(QFile::exists(newFile));
    EXPECT_FALSE(QFile::exists(oldFile));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("new.bmp"))));
    // The title follows the new file's base name.
    EXPECT_EQ(playlist.Title, QStringLiteral("new"));
    EXPECT_TRUE(playlist.Modified);
    // Setting the file it already has succeeds, although no old file is left to move. An empty
    // name is refused.
    EXPECT_TRUE(playlist.SetPlaylistFile(newFile));
    EXPECT_FALSE(playlist.SetPlaylistFile(QString()));
}

TEST_F(CompilationTest, AddSongFileFindsTheLibrarySongAndPlacesIt)
{
    TAlbum* a = album(QStringLiteral("a"), 1);
    TAlbum* b = album(QStringLiteral("b"), 2);
    gLibraryCompilation->Members->Append(a);
    gLibraryCompilation->Members->Append(b);
    std::vector<int> kinds;
    compilation.AddChangeListener(
        this, [&](TCompilation*, unsigned char kind, int, TAlbum*) { kinds.push_back(kind); });
    TSong* first = compilation.AddSongFile(QStringLiteral("/music/b/1.mp3"), nullptr, false, false, false);
    EXPECT_EQ(first, b->Songs->GetSong(0));
    // The second argument is the song to insert before, so this one lands at index 0; null in the
    // call above adds at the end.
    TSong* second = compilation.AddSongFile(QStringLiteral("/music/a/1.mp3"), first, false, false, false);
    EXPECT_EQ(compilation.Songs->GetSong(0), second);
    EXPECT_EQ(compilation.Members->Count(), 2);
    // One notification of kind 1 for each added song, even though both calls also brought in an
    // album.
    EXPECT_EQ(kinds, (std::vector<int> {1, 1}));
    // Giving the compilation itself as the place moves a song that is already present to the end.
    // The order goes from a, b to b, a, and null is returned because nothing was added.
    EXPECT_EQ(compilation.AddSongFile(QStringLiteral("/music/a/1.mp3"), &compilation, false, false, false),
              nullptr);
    EXPECT_EQ(compilation.Songs->GetSong(1), second);
    // A path the library doesn't know gives null when these flags are false.
    EXPECT_EQ(compilation.AddSongFile(QStringLiteral("/nowhere/1.mp3"), nullptr, false, false, false),
              nullptr);
    gLibraryCompilation->Members->Clear();
}

TEST_F(CompilationTest, MemberAlbumsAndSongsAreFoundByAllTheirFieldsOnly)
{
    TAlbum* a = album(QStringLiteral("Blue"), 1999);
    TAlbum* b = album(QStringLiteral("Green"), 2001);
    TrackSpec dawnTrack;
    dawnTrack.title = QStringLiteral("Dawn");
    dawnTrack.artist = QStringLiteral("Someone");
    dawnTrack.track = 4;
    dawnTrack.path = b->Folder + QStringLiteral("/04 Dawn.mp3");
    TSong* dawn = AddSong(*b, dawnTrack);
    compilation.AddAlbum(a);
    compilation.AddAlbum(b);

    // The title is compared without regard to case but the folder exactly: "GREEN" matches,
    // "/music/green" doesn't.
    EXPECT_EQ(compilation.FindAlbumByTitleAndFolder(QStringLiteral("GREEN"), QStringLiteral("/music/Green")),
              b);
    EXPECT_EQ(compilation.FindAlbumByTitleAndFolder(QStringLiteral("Green"), QStringLiteral("/music/Blue")),
              nullptr);
    EXPECT_EQ(compilation.FindAlbumByTitleAndFolder(QStringLiteral("Green"), QStringLiteral("/music/green")),
              nullptr);

    // The first two rows differ in case alone and must find the song. The others change one field
    // each (track, title, artist, file name), and one mismatch is enough to find nothing.
    const struct {
        const char* fileName;
        const char* title;
        const char* artist;
        int track;
        bool found;
    } cases[] = {
        {"04 Dawn.mp3", "Dawn", "Someone", 4, true},  {"04 DAWN.MP3", "dawn", "SOMEONE", 4, true},
        {"04 Dawn.mp3", "Dawn", "Someone", 5, false}, {"04 Dawn.mp3", "Dusk", "Someone", 4, false},
        {"04 Dawn.mp3", "Dawn", "Other", 4, false},   {"05 Dawn.mp3", "Dawn", "Someone", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(compilation.FindSong(QString::fromLatin1(c.fileName), QString::fromLatin1(c.title),
                                       QString::fromLatin1(c.artist), c.track),
                  c.found ? dawn : nullptr);
    }
}

}  // namespace
