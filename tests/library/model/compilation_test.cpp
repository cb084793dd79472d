#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zv::test;

namespace {

class CompilationTest : public ModelTest {
protected:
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

    std::vector<std::unique_ptr<TAlbum>> owned;
    TCompilation compilation {QStringLiteral("Mix"), QString()};
};

TEST_F(CompilationTest, YearIsTheSmallestAndAnUndatedAlbumMakesItZero)
{
    compilation.AddAlbum(album(QStringLiteral("a"), 1999));
    compilation.AddAlbum(album(QStringLiteral("b"), 1995));
    EXPECT_EQ(compilation.Year, 1995);
    compilation.AddAlbum(album(QStringLiteral("c"), 0));
    EXPECT_EQ(compilation.Year, 0);
}

TEST_F(CompilationTest, AddedAlbumBringsItsSongs)
{
    TAlbum* a = album(QStringLiteral("a"), 1999);
    EXPECT_TRUE(compilation.AddAlbum(a));
    EXPECT_FALSE(compilation.AddAlbum(a));
    EXPECT_EQ(compilation.Songs->Count(), 1);
    EXPECT_TRUE(compilation.Modified);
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
    EXPECT_EQ(compilation.Title, QString());
    EXPECT_EQ(compilation.Folder, QString());
    EXPECT_EQ(compilation.Artist, QString());
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), TCompilation::kAlbumRemoved);
}

TEST_F(CompilationTest, ListenerRegisteredTwiceIsCalledOnce)
{
    int calls = 0;
    const auto listener = [&](TCompilation*, unsigned char, int, TAlbum*) { ++calls; };
    compilation.AddChangeListener(this, listener);
    compilation.AddChangeListener(this, listener);
    compilation.Notify(TCompilation::kOrderChanged, nullptr, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CompilationTest, ChangesWhileLoadingArriveAsOneBatchThenTheEndMark)
{
    std::vector<int> kinds;
    compilation.AddChangeListener(
        this, [&](TCompilation*, unsigned char kind, int, TAlbum*) { kinds.push_back(kind); });
    compilation.Loading = true;
    compilation.Notify(TCompilation::kAlbumsAdded, nullptr, 0);
    compilation.Notify(TCompilation::kAlbumRemoved, nullptr, 0);
    EXPECT_TRUE(kinds.empty());
    compilation.EndLoading();
    EXPECT_EQ(kinds, (std::vector<int> {5, 64}));
}

TEST_F(CompilationTest, IncludeSongWithoutSongSwitchesTheExclusionsOffAndNothingElse)
{
    compilation.AddAlbum(album(QStringLiteral("a"), 1999));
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
    compilation.IncludeSong(a->Songs->GetSong(0), false, nullptr);
    EXPECT_EQ(compilation.Members->Count(), 0);
}

TEST_F(CompilationTest, LibraryNotifiesTheArtistGroupsAndSharesRemovedAlbums)
{
    std::vector<TAlbum*> grouped;
    std::vector<TAlbum*> ungrouped;
    gLibraryLinks.ArtistCompilationsAddAlbum = [&](TAlbum* a) { grouped.push_back(a); };
    gLibraryLinks.ArtistCompilationsRemoveAlbum = [&](TAlbum* a) { ungrouped.push_back(a); };
    TAlbum* a = album(QStringLiteral("a"), 1999);
    gLibraryCompilation->AddAlbum(a);
    EXPECT_EQ(grouped, std::vector<TAlbum*> {a});
    gLibraryCompilation->RemoveAlbum(a);
    EXPECT_EQ(ungrouped, std::vector<TAlbum*> {a});
    // The shared list now holds (and will free) the album.
    EXPECT_EQ(gSharedAlbumList->IndexOf(a), 0);
    gSharedAlbumList->Clear();
}

TEST_F(CompilationTest, PlaylistWithTwoOfFiveEntriesMissingLoadsThreeSongs)
{
    for (const char* name : {"a", "b", "c"})
        gLibraryCompilation->Members->Append(album(QString::fromLatin1(name), 2000));
    const QStringList entries {QStringLiteral("/music/a/1.mp3"), QStringLiteral("/nowhere/x.mp3"),
                               QStringLiteral("/music/b/1.mp3"), QStringLiteral("/nowhere/y.mp3"),
                               QStringLiteral("/music/c/1.mp3")};
    gLibraryLinks.ReadPlaylist = [&](const QString&, bool& relative) {
        relative = false;
        return entries;
    };
    const QString file = QStringLiteral(ZV_BINARY_DIR "/library_model_party.m3u");
    QFile(file).open(QIODevice::WriteOnly);
    TCompilation playlist(QString(), file);
    EXPECT_EQ(playlist.LoadPlaylist(QString(), true), 3);
    EXPECT_EQ(playlist.PlaylistFile, file);
    EXPECT_EQ(playlist.Title, file);
    EXPECT_FALSE(playlist.Modified);
    QFile::remove(file);
    gLibraryCompilation->Members->Clear();
}

TEST_F(CompilationTest, SavingAnUnmodifiedPlaylistToItsOwnFileWritesNothing)
{
    int writes = 0;
    gLibraryLinks.WritePlaylist = [&](const QString&, const QStringList&, bool) { return ++writes > 0; };
    TCompilation playlist(QStringLiteral("list"), QStringLiteral("/tmp/none.m3u"));
    EXPECT_TRUE(playlist.SaveToPlaylist(QString(), true, nullptr));
    EXPECT_EQ(writes, 0);
}

}  // namespace
