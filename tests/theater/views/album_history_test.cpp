#include "theater/views/album_history.h"

#include "drawing/elems.h"
#include "library/files/winamp_playlist.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/input_state.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"
#include "theater/views/play_info.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

namespace {

using zv::test::AddSong;
using zv::test::SongSpec;

// Gives each test a model, a recording window and an empty folder on disk. Tests that need one
// history use the member; further ones are locals, which are gone before TearDown runs.
class AlbumHistoryTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ConnectPlaylistFiles();
        // The process id keeps test processes that run side by side out of each other's files. Ids
        // come round again, so a folder left by an earlier process is removed before the new one
        // is made.
        folder = QDir::tempPath() + QStringLiteral("/zv-history-")
            + QString::number(QCoreApplication::applicationPid());
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        input.SetApplicationActive(true);
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so without this reset the history would outlive
        // both the play info registry and the model.
        history.reset();
        TPlayInfo::FreeRegistry();
        QDir(folder).removeRecursively();
        ModelTest::TearDown();
    }

    // Library albums of two songs each; the library frees them.
    std::vector<TAlbum*> MakeAlbums(int count)
    {
        std::vector<TAlbum*> made;
        for (int i = 0; i < count; ++i) {
            // library grows after the loop, so the numbering runs on from call to call: a first
            // call for 3 albums makes /music/0 to /music/2, and the next starts at /music/3. The
            // playlists in the tests name /music/0/1.mp3, the first song of the first album.
            const QString albumFolder = QStringLiteral("/music/%1").arg(made.size() + library.size());
            auto* album = new TAlbum(albumFolder);
            for (int track = 1; track <= 2; ++track)
                AddSong(*album,
                        SongSpec(QStringLiteral("Artist"), QStringLiteral("Album %1").arg(i),
                                 QStringLiteral("t"), track,
                                 albumFolder + QStringLiteral("/%1.mp3").arg(track)));
            gLibraryCompilation->Members->Append(album);
            made.push_back(album);
        }
        library.insert(library.end(), made.begin(), made.end());
        return made;
    }
    std::unique_ptr<TAlbumHistory> MakeHistory(int kind = 0)
    {
        return std::make_unique<TAlbumHistory>(window, kind, QStringLiteral("History"),
                                               QStringLiteral("History"), 1, 9, true, folder);
    }
    // The lines of a file the history wrote (CR LF ends each).
    static QStringList Lines(const QString& path)
    {
        // Skipping empty parts drops the piece behind the last CR LF, so the size is the number of
        // lines. A blank line inside the file goes unnoticed too.
        return QString::fromUtf8(zv::test::readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QString Path(const QString& name) const { return folder + u'/' + name; }
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
    // The bytes go out unchanged, with no text mode, so tests can write broken UTF-8 and choose
    // their own line ends. The file is closed on return and can be loaded at once. A failed
    // assertion leaves this helper alone; the test itself runs on.
    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::vector<TAlbum*> EntriesOf(const TAlbumHistory& h) const
    {
        std::vector<TAlbum*> entries;
        for (int i = 0; i < h.GetCount(); ++i)
            entries.push_back(h.GetEntry(i));
        return entries;
    }
    // The handler may sit in either slot; an element that has it in both counts once.
    int CountElems(const TElemEvent& handler) const
    {
        int count = 0;
        for (const TElem* e : zv::test::RegisteredElems())
            if (e->OnMouseDown == handler || e->OnRegionChange == handler)
                ++count;
        return count;
    }
    // Counts wheel handlers of any owner, so a test that expects none must not have painted
    // anything else with a wheel.
    int CountWheelElems() const
    {
        int count = 0;
        for (const TElem* e : zv::test::RegisteredElems())
            if (e->OnMouseWheel)
                ++count;
        return count;
    }

    // Declared first, so it is set up before the window and the history and is destroyed after
    // them.
    zv::test::ViewEnvironment env;
    zv::test::RecordingViewHost window;
    vcl::FakeInputState input;
    QString folder;
    // Albums in the order they were made, over all MakeAlbums calls; these pointers do not own
    // them.
    std::vector<TAlbum*> library;
    std::unique_ptr<TAlbumHistory> history;
};

// The two limits count differently. With an album limit of 20 the save writes 19 albums, strictly
// below it; with a last index of 200 it writes 201 playlists, p0 to p200. Both lists are longer
// than either limit, so each cut is really made by its limit.
TEST_F(AlbumHistoryTest, SaveWritesAlbumsOnlyBelowTheLimitAndPlaylistsUpToTheLastIndex)
{
    history = MakeHistory();
    for (TAlbum* album : MakeAlbums(250))
        history->Insert(album, nullptr, 0, true);
    ASSERT_TRUE(history->SaveToFile(Path("albums.mph"), 200, 20));
    const QStringList albumLines = Lines(Path("albums.mph"));
    ASSERT_EQ(albumLines.size(), 19);
    // Insert with these arguments adds at the end, so the first album made is the first line. An
    // entry without a recorded play is written with -1 and 0 behind its key.
    EXPECT_EQ(albumLines.first(), library.front()->GetKey() + QStringLiteral("|-1|0"));

    auto playlists = MakeHistory();
    // None of these playlist files exists on disk: saving needs the path alone, whereas loading
    // drops a playlist whose file is missing.
    for (int i = 0; i < 251; ++i)
        playlists->Insert(
            new TCompilation(QStringLiteral("p%1").arg(i), Path(QStringLiteral("p%1.m3u").arg(i))), nullptr,
            0, true);
    ASSERT_TRUE(playlists->SaveToFile(Path("lists.mph"), 200, 20));
    const QStringList listLines = Lines(Path("lists.mph"));
    ASSERT_EQ(listLines.size(), 201);
    EXPECT_EQ(listLines.last(), Path("p200.m3u") + QStringLiteral("|-1|0"));
}

TEST_F(AlbumHistoryTest, SavedAlbumsAndPositionsReadBackInOrder)
{
    const std::vector<TAlbum*> albums = MakeAlbums(3);
    history = MakeHistory();
    for (TAlbum* album : albums)
        history->Insert(album, nullptr, 0, true);
    // The play moves the third album to the front, so the saved order is 2, 0, 1. Its line carries
    // the song's index counted from zero, here 1, and then the position 42.
    history->AddPlayed(albums[2]->Songs->GetSong(1), 42);
    ASSERT_TRUE(history->SaveToFile(Path("h.mph"), 200, 20));
    EXPECT_EQ(Lines(Path("h.mph")).first(), albums[2]->GetKey() + QStringLiteral("|1|42"));

    auto loaded = MakeHistory();
    ASSERT_TRUE(loaded->LoadFromFile(Path("h.mph"), 200, true));
    EXPECT_EQ(EntriesOf(*loaded), (std::vector<TAlbum*> {albums[2], albums[0], albums[1]}));
    // The position of the saved album was not wiped by the save.
    EXPECT_EQ(TPlayInfo::Find(0, albums[2]->GetKey())->Position, 42);
}

// Of the lines in the file two yield an entry: the whole album line and the playlist that exists.
// The heading, the bare key, the garbage and the missing playlist are passed over without making
// the load fail.
TEST_F(AlbumHistoryTest, LoadingSkipsWhatItCannotPlaceAndKeepsTheRest)
{
    const std::vector<TAlbum*> albums = MakeAlbums(3);
    Write("songs.M3U", "/music/0/1.mp3\r\n");
    const QByteArray key0 = albums[0]->GetKey().toUtf8();
    const QByteArray key1 = albums[1]->GetKey().toUtf8();
    const QByteArray key2 = albums[2]->GetKey().toUtf8();
    Write("h.mph",
          "#1.1\r\n" + key0 + "|0|5\r\n"  // a whole line
              + key1 + "\r\n"  // the key alone finds nothing
              + "garbage\xff\xfe|x\r\n"  // neither a key nor UTF-8
              + Path("songs.M3U").toUtf8() + "|0|0\r\n"  // a playlist, extension in capitals
              + Path("missing.m3u").toUtf8() + "|0|0\r\n");  // its file is gone
    history = MakeHistory();
    ASSERT_TRUE(history->LoadFromFile(Path("h.mph"), 200, true));
    ASSERT_EQ(history->GetCount(), 2);
    EXPECT_EQ(history->GetEntry(0), albums[0]);
    auto* playlist = dynamic_cast<TCompilation*>(history->GetEntry(1));
    ASSERT_NE(playlist, nullptr);
    EXPECT_EQ(playlist->PlaylistFile, Path("songs.M3U"));
    EXPECT_EQ(playlist->Songs->Count(), 1);

    // With false as the last argument playlists are left out even if their file exists, so the
    // album alone remains.
    auto withoutPlaylists = MakeHistory();
    ASSERT_TRUE(withoutPlaylists->LoadFromFile(Path("h.mph"), 200, false));
    EXPECT_EQ(EntriesOf(*withoutPlaylists), std::vector<TAlbum*> {albums[0]});

    // The key followed by two numbers is found; the last index limits the lines read.
    Write("h2.mph", key1 + "|0|0\r\n" + key2 + "|0|0\r\n");
    // A last index of 0 still reads one line, the one with index 0; the second album is never
    // reached.
    auto limited = MakeHistory();
    ASSERT_TRUE(limited->LoadFromFile(Path("h2.mph"), 0, false));
    EXPECT_EQ(EntriesOf(*limited), std::vector<TAlbum*> {albums[1]});

    auto absent = MakeHistory();
    EXPECT_FALSE(absent->LoadFromFile(Path("none.mph"), 200, true));
    // The name is taken over even when loading fails, so the history knows its file before that
    // file exists.
    EXPECT_EQ(absent->FileName, Path("none.mph"));
}

// A file as no save writes it (a line cut short, a control character) would bring in whatever
// its damage names: it is set aside with a warning and the tab reads it as missing.
TEST_F(AlbumHistoryTest, ADamagedFileIsSetAsideAndReadAsMissing)
{
    const std::vector<TAlbum*> albums = MakeAlbums(2);
    const QByteArray key0 = albums[0]->GetKey().toUtf8();
    const QByteArray key1 = albums[1]->GetKey().toUtf8();
    const QString file = Path("h.mph");
    const QString aside = file + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    // The first text stops after a bar, without the last number and the line end; the second has
    // the control byte 0x02 within a key. Both begin with a good line, yet no entry may come in:
    // damage rejects the whole file, unlike a complete line that merely finds nothing.
    for (const QByteArray& bytes :
         {key0 + "|0|0\r\n" + key1 + "|1|", key0 + "|0|0\r\n" + key1 + "\x02|0|0\r\n"}) {
        SCOPED_TRACE(bytes.toStdString());
        // Both rounds use the same name for the file set aside, so the one from the first round
        // has to go before the second.
        QFile::remove(aside);
        Write("h.mph", bytes);
        zv::test::LogCapture log;
        history = MakeHistory();
        EXPECT_FALSE(history->LoadFromFile(file, 200, true));
        EXPECT_EQ(history->GetCount(), 0);
        EXPECT_EQ(history->FileName, file);
        EXPECT_EQ(zv::test::readFile(aside), bytes);
        EXPECT_EQ(
            log.takeLines(),
            QStringList {QStringLiteral("Warning: The history file %1 was damaged: it was moved to %2 and a "
                                        "new, empty one was made")
                             .arg(file, aside)});
    }
}

// The saved line is the path followed by |-1|0, so it holds three bars. Cutting at the first one
// would leave a path ending in "a"; the two numbers have to be split off from the end.
TEST_F(AlbumHistoryTest, PlaylistPathHoldingABarReadsBackWhole)
{
    Write("a|b.m3u", "/music/0/1.mp3\r\n");
    history = MakeHistory();
    history->Insert(new TCompilation(QStringLiteral("a|b"), Path("a|b.m3u")), nullptr, 0, true);
    ASSERT_TRUE(history->SaveToFile(Path("h.mph"), 200, 20));

    auto loaded = MakeHistory();
    ASSERT_TRUE(loaded->LoadFromFile(Path("h.mph"), 200, true));
    ASSERT_EQ(loaded->GetCount(), 1);
    EXPECT_NE(loaded->FindPlaylistByPath(Path("a|b.m3u")), nullptr);
}

TEST_F(AlbumHistoryTest, LineOfAnotherCodePageReadsAsWindows1252)
{
    // "Café.m3u" on disk; the history line names it in Windows-1252 (0xE9), as an older
    // program's file would.
    const QString cafe = folder + QStringLiteral("/Caf\u00e9.m3u");
    QFile list(cafe);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("/music/0/1.mp3\r\n");
    // Closing flushes the playlist to disk before the history looks for it.
    list.close();
    // The escape ends at the dot, which is no hex digit, so exactly one byte 0xE9 is written.
    // Followed by a dot, that byte is not valid UTF-8, which is what calls for the other code
    // page.
    Write("h.mph", folder.toUtf8() + "/Caf\xe9.m3u|0|0\r\n");
    history = MakeHistory();
    ASSERT_TRUE(history->LoadFromFile(Path("h.mph"), 200, true));
    ASSERT_EQ(history->GetCount(), 1);
    EXPECT_NE(history->FindPlaylistByPath(cafe), nullptr);
    // Written back, the name is UTF-8.
    ASSERT_TRUE(history->SaveToFile(Path("h.mph"), 200, 20));
    // Compares the whole file, so a heading or a second line would fail here. The numbers read as
    // 0 and 0 come back as -1 and 0.
    EXPECT_EQ(zv::test::readFile(Path("h.mph")), cafe.toUtf8() + "|-1|0\r\n");
}

// There is one generation of backup: the save with an entry moves "old" into the .bak file, and
// "older" is lost. An empty history returns false before either file changes, so it cannot wipe a
// good one.
TEST_F(AlbumHistoryTest, SaveKeepsTheOldFileAsBackupAndAnEmptyHistoryTouchesNothing)
{
    const std::vector<TAlbum*> albums = MakeAlbums(2);
    Write("h.mph", "old\r\n");
    Write("h.mph.bak", "older\r\n");
    history = MakeHistory();
    EXPECT_FALSE(history->SaveToFile(Path("h.mph"), 200, 20));
    EXPECT_EQ(zv::test::readFile(Path("h.mph")), QByteArray("old\r\n"));
    EXPECT_EQ(zv::test::readFile(Path("h.mph.bak")), QByteArray("older\r\n"));

    history->Insert(albums[0], nullptr, 0, true);
    ASSERT_TRUE(history->SaveToFile(Path("h.mph"), 200, 20));
    EXPECT_EQ(zv::test::readFile(Path("h.mph.bak")), QByteArray("old\r\n"));
    EXPECT_EQ(zv::test::readFile(Path("h.mph")), albums[0]->GetKey().toUtf8() + "|-1|0\r\n");
}

TEST_F(AlbumHistoryTest, FailedSaveIsLoggedWithTheFileName)
{
    const std::vector<TAlbum*> albums = MakeAlbums(1);
    history = MakeHistory();
    history->Insert(albums[0], nullptr, 0, true);
    zv::test::LogCapture log;
    // The parent folder does not exist, so the file cannot be created there.
    const QString target = Path("no-such-folder/h.mph");
    EXPECT_FALSE(history->SaveToFile(target, 200, 20));
    EXPECT_TRUE(log.takeLines().join(u'\n').contains(target));
}

TEST_F(AlbumHistoryTest, PlaysGoToTheInsertPlaceUnlessRecordingIsOff)
{
    const std::vector<TAlbum*> albums = MakeAlbums(3);
    history = MakeHistory();
    for (TAlbum* album : albums)
        history->Insert(album, nullptr, 0, true);
    // Scrolled away from the top on purpose: recording a play must bring the strip back to index
    // 0, where the played album now stands.
    history->FirstVisible = 2;
    history->AddPlayed(albums[1]->Songs->GetSong(0), 7);
    EXPECT_EQ(EntriesOf(*history), (std::vector<TAlbum*> {albums[1], albums[0], albums[2]}));
    EXPECT_EQ(history->FirstVisible, 0);

    history->RecordPlays = false;
    history->AddPlayed(albums[2]->Songs->GetSong(0), 7);
    EXPECT_EQ(history->GetEntry(0), albums[1]);

    // The index is the place in the finished list: from 1, 0, 2 the album goes to index 2, which
    // gives 0, 2, 1.
    history->MoveTo(albums[1], 2);
    EXPECT_EQ(EntriesOf(*history), (std::vector<TAlbum*> {albums[0], albums[2], albums[1]}));
    history->RemoveAlbum(albums[0], false);
    EXPECT_EQ(EntriesOf(*history), (std::vector<TAlbum*> {albums[2], albums[1]}));
}

TEST_F(AlbumHistoryTest, StripWhoseEntriesFitHasNoNavigationBar)
{
    const std::vector<TAlbum*> albums = MakeAlbums(2);
    history = MakeHistory();
    for (TAlbum* album : albums)
        history->Insert(album, nullptr, 0, true);
    history->Paint(window.offscreen, vcl::Rect(10, 0, 100, 300), false, 0);
    EXPECT_EQ(history->VisibleCount, 2);
    EXPECT_EQ(CountElems(TElemEvent::Of<&TAlbumHistory::ItemClick>(history.get())), 2);
    EXPECT_EQ(CountWheelElems(), 0);
    // One gap lies between the two thumbnails and none follows the last, so the painted area ends
    // at the second thumbnail and not at the 300 it was offered.
    EXPECT_EQ(history->PaintRect.Bottom, 2 * gListThumbSize + TAlbumHistory::kThumbGap);

    // While the first album plays on the album deck its thumbnail says so.
    const auto helpIds = [&] {
        std::vector<int> ids;
        for (const TElem* e : zv::test::RegisteredElems())
            if (e->OnMouseDown == TElemEvent::Of<&TAlbumHistory::ItemClick>(history.get()))
                ids.push_back(e->Id);
        return ids;
    };
    window.playingDeck = 1;
    window.currentDeck = 1;
    window.inPlay.Song = albums[0]->Songs->GetSong(0);
    // Starts the element list afresh; otherwise helpIds would also return the cells of the paint
    // before.
    gElemManager->ResetElems(false);
    history->Paint(window.offscreen, vcl::Rect(10, 0, 100, 300), false, 0);
    EXPECT_EQ(helpIds(),
              (std::vector<int> {TAlbumHistory::kPlayingEntryHelpId, TAlbumHistory::kEntryHelpId}));
    // The second entry's album is playing now, and neither cell gets the playing id: the mark
    // belongs to the first entry.
    window.inPlay.Song = albums[1]->Songs->GetSong(0);
    gElemManager->ResetElems(false);
    history->Paint(window.offscreen, vcl::Rect(10, 0, 100, 300), false, 0);
    EXPECT_EQ(helpIds(), (std::vector<int> {TAlbumHistory::kEntryHelpId, TAlbumHistory::kEntryHelpId}));
    // The window outlives the test body, so it must not keep a pointer to a song of the library
    // into the teardown.
    window.inPlay.Song = nullptr;
}

TEST_F(AlbumHistoryTest, StripScrollsByItsBarAndWheelWithinItsEntries)
{
    const std::vector<TAlbum*> albums = MakeAlbums(6);
    history = MakeHistory();
    for (TAlbum* album : albums)
        history->Insert(album, nullptr, 0, true);
    // Two thumbnails fit.
    history->Paint(window.offscreen, vcl::Rect(10, 0, 100, 2 * gListThumbSize + 10), false, 0);
    ASSERT_EQ(history->VisibleCount, 2);
    ASSERT_EQ(CountWheelElems(), 1);
    TElem* pageDown = nullptr;
    for (const TElem* e : zv::test::RegisteredElems())
        if (e->OnMouseDown == TElemEvent::Of<&TAlbumHistory::ScrollClick>(history.get())
            && e->Value == list_navigator::kPageDown)
            pageDown = const_cast<TElem*>(e);
    ASSERT_NE(pageDown, nullptr);
    // Six entries less the two shown.
    EXPECT_EQ(pageDown->Param, 4);  // hidden entries

    // A click on page down moves the strip by one entry, not by the two that are visible.
    history->ScrollClick(pageDown, 0, 0);
    EXPECT_EQ(history->FirstVisible, 1);
    EXPECT_EQ(window.animatedRedraws, 1);

    TElem wheel(0, 4);
    history->ScrollWheel(&wheel, false, 0, vcl::TPoint());
    EXPECT_EQ(history->FirstVisible, 2);
    // The thumbnails after the shown ones were asked for in advance.
    EXPECT_EQ(window.preloaded, (std::vector<TAlbum*> {albums[4], albums[5]}));
    // Five more steps from 2 would reach 7; the strip stops at 4, the six entries less the two
    // visible.
    for (int i = 0; i < 5; ++i)
        history->ScrollWheel(&wheel, false, 0, vcl::TPoint());
    EXPECT_EQ(history->FirstVisible, 4);  // the last two fill the strip

    // Leaving the strip scrolls it back to the top.
    history->RegionChanged(nullptr, 0, 0);
    EXPECT_EQ(history->FirstVisible, 0);
}

// One of the two entries is hidden here, so a step to index 1 would stay within the list. A
// history this short is still not scrolled, and no redraw is asked for.
TEST_F(AlbumHistoryTest, StripOfTwoEntriesNeverScrolls)
{
    const std::vector<TAlbum*> albums = MakeAlbums(2);
    history = MakeHistory();
    for (TAlbum* album : albums)
        history->Insert(album, nullptr, 0, true);
    history->Paint(window.offscreen, vcl::Rect(10, 0, 100, gListThumbSize + 10), false, 0);
    ASSERT_EQ(history->VisibleCount, 1);
    TElem pageDown(list_navigator::kPageDown, 1);
    history->ScrollClick(&pageDown, 0, 0);
    EXPECT_EQ(history->FirstVisible, 0);
    EXPECT_EQ(window.redraws, 0);
}

TEST_F(AlbumHistoryTest, ThumbnailClickHandsOverTheEntryAndItsPlayInfo)
{
    Write("p.m3u", "/music/0/1.mp3\r\n");
    history = MakeHistory();
    auto* playlist = new TCompilation(QStringLiteral("p"), Path("p.m3u"));
    history->Insert(playlist, nullptr, 0, true);
    history->FirstVisible = 0;
    TAlbum* clicked = nullptr;
    TPlayInfo* info = nullptr;
    vcl::TPoint at;
    // The handler captures locals by reference while the history lives until TearDown, so nothing
    // may click an entry after the test body ends.
    history->OnItemClick = [&](TElem*, TAlbumHistory*, TAlbum* entry, TPlayInfo* playInfo, int x, int y) {
        clicked = entry;
        info = playInfo;
        at = vcl::TPoint(x, y);
    };
    history->Paint(window.offscreen, vcl::Rect(10, 20, 100, 300), false, 0);
    TElem* cell = nullptr;
    for (const TElem* e : zv::test::RegisteredElems())
        if (e->OnMouseDown == TElemEvent::Of<&TAlbumHistory::ItemClick>(history.get()))
            cell = const_cast<TElem*>(e);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Id, TAlbumHistory::kEntryHelpId);

    // Param is the index of the entry. With a single entry, 1 lies past the end, and the click
    // must be dropped without calling the handler.
    cell->Param = 1;
    history->ItemClick(cell, 3, 4);
    EXPECT_EQ(clicked, nullptr);
    cell->Param = 0;
    history->ItemClick(cell, 3, 4);
    EXPECT_EQ(clicked, playlist);
    // The playlist was never played, yet the handler still receives a play info with its key.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Key, playlist->GetKey());
    // The handler gets window coordinates: the cell's corner at 10, 20 plus the click at 3, 4
    // inside it.
    EXPECT_EQ(at.x(), 13);
    EXPECT_EQ(at.y(), 24);
}

}  // namespace
