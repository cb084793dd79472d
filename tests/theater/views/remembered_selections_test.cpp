/*
 * Checks that the selected albums and excluded songs of a compilation come back, either from the
 * memory of a TRememberedSelections or from a file in gDataDir. The fixture builds three albums of
 * two songs and a playlist that holds them all, and points gDataDir to a temporary folder. The
 * tests change the selection or the exclusions, remember or save them, and compare what a restore
 * or a load gives back.
 */
#include "theater/views/remembered_selections.h"

#include "foundation/files/digests.h"
#include "foundation/process/environment.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/files.h"
#include "tests/theater/views/recording_view_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

namespace {

using zv::test::AddSong;
using zv::test::SongSpec;

class RememberedSelectionsTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        savedDataDir = gDataDir;
        // The process id keeps runs at the same time in separate folders. What an earlier run with
        // the same id left is removed below, before the folder is made.
        gDataDir = QDir::tempPath() + QStringLiteral("/zv-selections-")
            + QString::number(QCoreApplication::applicationPid());
        QDir(gDataDir).removeRecursively();
        QDir().mkpath(gDataDir);
        for (int i = 0; i < 3; ++i) {
            const QString folder = QStringLiteral("/music/s/%1").arg(i);
            albums.push_back(std::make_unique<TAlbum>(folder));
            albums.back()->Title = QStringLiteral("Album %1").arg(i);
            albums.back()->Artist = QStringLiteral("Artist %1").arg(i);
            for (int t = 1; t <= 2; ++t)
                AddSong(*albums.back(),
                        SongSpec(albums.back()->Artist, albums.back()->Title,
                                 QStringLiteral("Song %1").arg(t), t,
                                 folder + QStringLiteral("/%1.mp3").arg(t)));
            playlist.AddAlbum(albums.back().get());
        }
    }
    void TearDown() override
    {
        // The playlist outlives this body and was given bare pointers, so its lists are emptied
        // before the albums are freed.
        playlist.Members->Clear();
        playlist.Songs->Clear();
        albums.clear();
        // The folder has to go before gDataDir is restored; the other way round this would delete
        // the saved data folder.
        QDir(gDataDir).removeRecursively();
        gDataDir = savedDataDir;
        ModelTest::TearDown();
    }
    TSong* SongOf(int album, int index) const { return albums[album]->Songs->GetSong(index); }

    QString savedDataDir;
    std::vector<std::unique_ptr<TAlbum>> albums;
    TCompilation playlist {QStringLiteral("list"), QStringLiteral("/lists/My List.m3u")};
    TFilterInExclude selection {false, false};
    TFilterInExclude exclusions {true, false};
};

TEST_F(RememberedSelectionsTest, FileIsNamedByTheKeyAndAnEmptyKeyHasNone)
{
    // The key of "/lists/My List.m3u" is the file name without folder and extension, in lower
    // case; the selection file is named by its CRC-32 in decimal.
    const QByteArray key = QByteArray("my list");
    EXPECT_EQ(SelectionFilePath(&playlist, selection_file::kAlbums),
              gDataDir + u'/' + QString::number(CRC32OfBuffer(key.constData(), key.size()))
                  + QStringLiteral(".mts"));
    // Without a path the group has no key until an album joins it.
    TCompilation group(QStringLiteral("group"), QString());
    EXPECT_TRUE(SelectionFilePath(&group, selection_file::kSongs).isEmpty());
    group.AddAlbum(albums[0].get());
    EXPECT_FALSE(SelectionFilePath(&group, selection_file::kSongs).isEmpty());
    group.Members->Clear();
    group.Songs->Clear();
}

TEST_F(RememberedSelectionsTest, SelectedAlbumsAreWrittenOnlyWhenMoreThanOne)
{
    const QString path = SelectionFilePath(&playlist, selection_file::kAlbums);
    selection.Add(albums[0].get());
    selection.Add(albums[2].get());
    SaveSelectionFile(&playlist, selection, true, selection_file::kAlbums);
    EXPECT_EQ(LoadSelectionFile(&playlist, selection_file::kAlbums, true),
              (std::vector<TModelItem*> {albums[0].get(), albums[2].get()}));

    // With one album left, saving deletes the file written above, so the old pair cannot come
    // back.
    selection.Remove(albums[2].get());
    SaveSelectionFile(&playlist, selection, true, selection_file::kAlbums);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RememberedSelectionsTest, SongLinesNeedAllFourFields)
{
    const QString path = SelectionFilePath(&playlist, selection_file::kSongs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literals are split after \x1e because a hex escape swallows every hex digit that
    // follows: the A of Artist and the 2 would otherwise become part of it.
    file.write("1.mp3\x1eSong 1\x1e"
               "Artist 1\r\n"  // three fields
               "2.mp3\x1eSong 2\x1e"
               "Artist 1\x1e"
               "2\r\n"
               "garbage\r\n");
    file.close();
    // Each album has a 2.mp3 called Song 2, and only the artist points to album 1, whose second
    // song has index 1.
    EXPECT_EQ(LoadSelectionFile(&playlist, selection_file::kSongs, false),
              std::vector<TModelItem*> {SongOf(1, 1)});
}

TEST_F(RememberedSelectionsTest, OneExcludedSongComesBackFromMemoryAndFromTheFile)
{
    TRememberedSelections kept(0);
    exclusions.Add(SongOf(2, 0));
    kept.RememberSongExclusions(&playlist, exclusions);
    kept.SaveSelections(&playlist, selection, exclusions);

    kept.RestoreSongExclusions(&playlist, true, exclusions);
    EXPECT_EQ(exclusions.GetItems(), std::vector<TModelItem*> {SongOf(2, 0)});
    EXPECT_TRUE(exclusions.Enabled);

    // After a restart only the file is left.
    TRememberedSelections restarted(0);
    // The new object remembers nothing and the set is emptied first, so the song can only come
    // from the file.
    exclusions.Clear();
    restarted.RestoreSongExclusions(&playlist, true, exclusions);
    EXPECT_EQ(exclusions.GetItems(), std::vector<TModelItem*> {SongOf(2, 0)});

    // Once nothing is excluded the file goes.
    exclusions.Clear();
    restarted.SaveSelections(&playlist, selection, exclusions);
    EXPECT_FALSE(QFile::exists(SelectionFilePath(&playlist, selection_file::kSongs)));
}

TEST_F(RememberedSelectionsTest, AlbumSelectionComesBackWithTheAlbumToPlay)
{
    TRememberedSelections kept(1);
    selection.Add(albums[0].get());
    selection.Add(albums[1].get());
    kept.RememberAlbumSelection(&playlist, selection);

    kept.RestoreAlbumSelection(&playlist, true, albums[2].get(), false, selection);
    EXPECT_EQ(selection.GetItems(),
              (std::vector<TModelItem*> {albums[0].get(), albums[1].get(), albums[2].get()}));
    EXPECT_TRUE(selection.Enabled);

    // A single remembered album is no selection; a shown playlist then selects all.
    selection.Clear();
    selection.Add(albums[1].get());
    // Remembering again replaces the earlier pair for this playlist.
    kept.RememberAlbumSelection(&playlist, selection);
    kept.RestoreAlbumSelection(&playlist, true, nullptr, false, selection);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_FALSE(selection.Enabled);
    kept.RestoreAlbumSelection(&playlist, true, nullptr, true, selection);
    EXPECT_EQ(selection.GetCount(), 3);

    // Forgotten with its compilation: nothing in memory, no file for a selection of one.
    kept.Forget(&playlist);
    // The selection still holds all three albums here, so an empty result shows that the restore
    // cleared it.
    kept.RestoreAlbumSelection(&playlist, true, nullptr, false, selection);
    EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(RememberedSelectionsTest, SongPreviewsFirstShowingLeavesTheSelectionEmpty)
{
    TRememberedSelections preview(2);
    selection.Add(albums[0].get());
    selection.Add(albums[1].get());
    // Even a selection file of the playlist panel is not read by this panel.
    SaveSelectionFile(&playlist, selection, true, selection_file::kAlbums);
    selection.SetEnabled(true);
    // An album to play and the select-all flag are both passed, and this panel follows neither.
    preview.RestoreAlbumSelection(&playlist, true, albums[2].get(), true, selection);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_TRUE(selection.Enabled);  // left as it was
}

}  // namespace
