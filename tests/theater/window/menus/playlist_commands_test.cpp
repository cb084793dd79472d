/*
 * Exercises the playlist, queue and shuffle commands against real panels, with a recording host in
 * place of the window. A test typically fills a TPopupContext by hand, runs a command on it and
 * reads the outcome from the panels' histories, the files on disk or the host's log. The log is
 * one ordered list of strings, so comparing it whole checks which requests reached the window, in
 * what order, and that no other logged request did. The fixture supplies the custom panel and the
 * albums of two artists; tests that need an artist panel make their own and detach it from the
 * host before it is destroyed.
 */
#include "theater/window/menus/playlist_commands.h"

#include "foundation/process/environment.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The queue, playlist and play-more commands on the real song-list panels of the views' test
// bed (their playlist and queue folders in a private folder), the window's part recorded.

namespace {

class CommandsHost : public TPlaylistCommandsHost {
public:
    // Both panels are borrowed. The host neither creates nor frees them, so whoever owns a panel
    // has to clear the pointer if commands may still run after the panel is gone.
    TCompilationRenderer* custom = nullptr;
    TCompilationRenderer* artist = nullptr;
    QStringList log;

    TCompilationRenderer* CustomRenderer() override { return custom; }
    TCompilationRenderer* ArtistRenderer() override { return artist; }
    // A fixed answer that is not logged. It turns up as the playlist's name when AddToPlaylist is
    // called with an empty name.
    QString FilterStateCaption() override { return QStringLiteral("70's"); }
    TCompilation* ArtistGroup(const TAlbum* album) override { return album->ArtistGroup; }
    void ClearSongSelection() override { log << QStringLiteral("clear selection"); }
    void ClearBrowserAlbumSelection() override { log << QStringLiteral("clear browser albums"); }
    void RedrawScreen() override { log << QStringLiteral("redraw"); }
    void ShuffleSimilarArtists(const QString& name, bool sortOnly) override
    {
        // The flag becomes a suffix, so "similar Bob" and "similar Bob sorted" tell the shuffle
        // from the mere sort in the expected logs.
        log << QStringLiteral("similar %1%2").arg(name, sortOnly ? QStringLiteral(" sorted") : QString());
    }
    void ShuffleBrowserAlbums() override { log << QStringLiteral("browser shuffle"); }
    // Logs the request before answering, so the log shows it even when filterComesOn makes the
    // answer false. The genre and start folder versions work the same way.
    bool ShowFilterEntryAlone(int entry) override
    {
        log << QStringLiteral("filter %1 alone").arg(entry);
        return filterComesOn;
    }
    bool ShowGenreAlone(int genre) override
    {
        log << QStringLiteral("genre %1 alone").arg(genre);
        return filterComesOn;
    }
    bool ShowStartFolderAlone(int folder) override
    {
        log << QStringLiteral("start folder %1 alone").arg(folder);
        return filterComesOn;
    }
    // The shared answer of the three "alone" requests. False plays the case where the filter does
    // not come on, after which a shuffle must not go ahead.
    bool filterComesOn = true;
    void ReloadPlaylistPicture(TCompilation* playlist) override
    {
        log << QStringLiteral("picture of %1").arg(playlist->Title);
    }
};

class PlaylistCommands : public zv::test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // mkpath also creates missing parent folders and succeeds when the folder is already
        // there.
        QDir().mkpath(gQueueDir);
        custom_ = MakePanel(0);
        host_.custom = custom_.get();
        // Ann gets two albums of three songs and Bob one album of two. The different sizes matter:
        // both artists have an "Album 0", so in the expected titles the number of songs shows
        // whose album was taken.
        ann_ = MakeAlbums(QStringLiteral("Ann"), 2, 3);
        bob_ = MakeAlbums(QStringLiteral("Bob"), 1, 2);
        // The artist is written on the album itself, apart from the songs' tags. One test gives a
        // song another tag artist to tell the two sources apart.
        for (TAlbum* album : ann_)
            album->Artist = QStringLiteral("Ann");
        bob_[0]->Artist = QStringLiteral("Bob");
    }
    void TearDown() override
    {
        // The panel goes before the base class takes down its test bed. A test may already have
        // released it, since resetting an empty unique_ptr does nothing.
        custom_.reset();
        PanelTest::TearDown();
    }

    // The target of a click on an album. Song, playlist and panel keep their defaults; a test that
    // needs one of them sets it on the returned copy.
    TPopupContext albumEntry(TAlbum* album) const
    {
        TPopupContext context;
        context.PopupAlbum = album;
        context.PopupKind = popup_kind::kAlbum;
        return context;
    }
    // Fills in the song's album as well as the song, so PopupKind alone decides whether a command
    // takes the one song or the whole album.
    TPopupContext songRow(TSong* song) const
    {
        TPopupContext context;
        context.PopupAlbum = song->Album;
        context.PopupSong = song;
        context.PopupKind = popup_kind::kSong;
        return context;
    }
    // "Album n/Song m" of each song, in order (the albums' folders are named by title).
    static QString label(const TSong* song)
    {
        // The artist is not part of the label: the first song of Ann's first album and the first
        // of Bob's both read "Album 0/Song 1".
        return QFileInfo(song->FullPath()).dir().dirName() + u'/' + song->Title();
    }
    // A null list gives no titles, so a missing playlist shows up as a failed comparison instead
    // of a crash.
    static QStringList titles(TCompilation* list)
    {
        QStringList out;
        for (int i = 0; list && i < list->Songs->Count(); ++i)
            out << label(list->Songs->GetSong(i));
        return out;
    }
    static QStringList titles(TSongListIterator* songs)
    {
        QStringList out;
        // Goes on from whatever iterator NextSong returns, and ends at a null iterator or at one
        // without a current song. A null argument gives an empty list.
        for (TSongListIterator* it = songs ? songs->FirstSong() : nullptr; it && it->CurrentSong();
             it = it->NextSong(1))
            out << label(it->CurrentSong());
        return out;
    }

    std::unique_ptr<TCompilationRenderer> custom_;
    CommandsHost host_;
    // Initialised from host_, which therefore has to be declared first: members are constructed in
    // the order of their declaration.
    TPlaylistCommands commands_ {host_};
    std::vector<TAlbum*> ann_;
    std::vector<TAlbum*> bob_;
};

TEST_F(PlaylistCommands, TheTargetSongsOfEachKindOfMenuTarget)
{
    // An empty playlist set together with an album must not win: the expected songs are the two of
    // Bob's album, not none.
    TCompilation empty(QStringLiteral("Empty"), QString());
    TPopupContext emptyPlaylist = albumEntry(bob_[0]);
    emptyPlaylist.PopupCompilation = &empty;
    // Song and album are set just as for a song row, and only the kind differs. The row would give
    // Song 2 alone; as an album header the same target gives all three songs.
    TPopupContext header = songRow(ann_[1]->Songs->GetSong(1));
    header.PopupKind = popup_kind::kAlbum;
    // No album is set, so the artist has to be found through the song. Bob has one album, hence
    // two titles.
    TPopupContext artistHeader;
    artistHeader.PopupSong = bob_[0]->Songs->GetSong(0);
    artistHeader.PopupKind = popup_kind::kArtistInfo;
    struct Case {
        const char* name;
        TPopupContext context;
        QStringList songs;
    };
    const Case cases[] = {
        {"a song row: that song alone", songRow(ann_[0]->Songs->GetSong(1)), {"Album 0/Song 2"}},
        {"an album header: its songs", header, {"Album 1/Song 1", "Album 1/Song 2", "Album 1/Song 3"}},
        {"an empty playlist is forgotten", emptyPlaylist, {"Album 0/Song 1", "Album 0/Song 2"}},
        {"an artist header: the artist's albums", artistHeader, {"Album 0/Song 1", "Album 0/Song 2"}},
        {"nothing", TPopupContext(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TSongListIterator> songs = commands_.GetTargetSongs(c.context);
        // With nothing to play the result has to be a null pointer, not an iterator over no songs.
        // titles() alone could not tell the two apart.
        EXPECT_EQ(songs == nullptr, c.songs.isEmpty());
        EXPECT_EQ(titles(songs.get()), c.songs);
    }
}

TEST_F(PlaylistCommands, EnqueueWithoutAQueueStartsOneNamedQueueThenAppendsToIt)
{
    // The commands work on the active history, here the first one.
    TAlbumHistory* queues = custom_->GetHistory(custom_->GetActiveHistory());
    // The test needs a history without entries; otherwise the first Enqueue would not show that a
    // queue gets created.
    ASSERT_EQ(queues->GetCount(), 0);

    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, songRow(ann_[0]->Songs->GetSong(2)));
    ASSERT_EQ(queues->GetCount(), 1);
    // The history hands its entries out as albums, so the cast is needed to reach the playlist's
    // own members. It holds here because the one entry is the queue just made.
    auto* queue = static_cast<TCompilation*>(queues->GetEntry(0));
    EXPECT_EQ(queue->GetPlaylistName(), QStringLiteral("Queue"));
    EXPECT_EQ(queue->PlaylistFile, gPlaylistsDir + QStringLiteral("/Queue.m3u"));
    EXPECT_EQ(custom_->GetShownCompilation(), queue) << "the new queue is made current";
    EXPECT_EQ(titles(queue), QStringList {QStringLiteral("Album 0/Song 3")}) << "a song row queues the song";

    // Now there is a queue: the album's songs join it.
    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, albumEntry(bob_[0]));
    EXPECT_EQ(queues->GetCount(), 1);
    // The order shows that songs are added at the end: Ann's Song 3 from the first click, then the
    // two songs of Bob's album.
    EXPECT_EQ(titles(queue),
              (QStringList {QStringLiteral("Album 0/Song 3"), QStringLiteral("Album 0/Song 1"),
                            QStringLiteral("Album 0/Song 2")}));
    // "Start new Queue" always starts another one.
    commands_.mnPlayInQueueClick(TQueueCommand::StartNewQueue, albumEntry(ann_[1]));
    ASSERT_EQ(queues->GetCount(), 2);
    EXPECT_EQ(titles(custom_->GetShownCompilation()),
              (QStringList {QStringLiteral("Album 1/Song 1"), QStringLiteral("Album 1/Song 2"),
                            QStringLiteral("Album 1/Song 3")}));
    // One for each of the three commands run, whether it started a queue or added to one.
    EXPECT_EQ(host_.log.count(QStringLiteral("clear selection")), 3);
}

TEST_F(PlaylistCommands, AQueueOnTheQueuesTabIsFreedWithThePanel)
{
    // The panel owns the playlists of both tabs; a queue made while the second tab is active
    // must go with the panel as the first tab's playlists do.
    ASSERT_GE(custom_->GetHistoryCount(), 2);
    // Has to come before the command, which puts the queue on the active history. The checks below
    // find it in history 1 and nothing in history 0.
    custom_->SetActiveHistory(1);
    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, albumEntry(ann_[0]));
    TAlbumHistory* queues = custom_->GetHistory(1);
    ASSERT_EQ(queues->GetCount(), 1);
    EXPECT_EQ(titles(static_cast<TCompilation*>(queues->GetEntry(0))),
              (QStringList {QStringLiteral("Album 0/Song 1"), QStringLiteral("Album 0/Song 2"),
                            QStringLiteral("Album 0/Song 3")}));
    EXPECT_EQ(custom_->GetHistory(0)->GetCount(), 0);
    // Frees the panel while the queue is still on it. No expectation follows, so a wrong release
    // would show only as a crash or in a memory checker's report.
    custom_.reset();
    // The host's pointer would otherwise still refer to the freed panel.
    host_.custom = nullptr;
}

TEST_F(PlaylistCommands, NothingToQueueChangesNothing)
{
    // An empty target stops the command before its first request to the window: the empty log
    // means that even the song selection is left alone.
    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, TPopupContext());
    EXPECT_EQ(custom_->GetHistory(0)->GetCount(), 0);
    EXPECT_TRUE(host_.log.isEmpty());
    EXPECT_EQ(commands_.AddToPlaylist({}, nullptr, nullptr, true, QString(), false, false, false), nullptr);
}

TEST_F(PlaylistCommands, ANewPlaylistTakesTheFilterCaptionAndTheRatingFilter)
{
    // Of Ann's six songs only those rated 3 and 2 get through the filter. The one rated -1 and the
    // three whose rating is not set here stay out, which leaves Album 0/Song 1 and Album 1/Song 3.
    ann_[0]->Songs->GetSong(0)->Rating = 3;
    ann_[0]->Songs->GetSong(1)->Rating = -1;
    ann_[1]->Songs->GetSong(2)->Rating = 2;
    TFilterRating best(2, 3, -1, 3, false, true);
    const int before = custom_->GetHistory(0)->GetCount();
    // The playlist is not put on the panel, so the caller owns it and the unique_ptr has to free
    // it.
    const std::unique_ptr<TCompilation> made(
        commands_.AddToPlaylist(ann_, nullptr, &best, false, QString(), false, false, false));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPlaylistName(), QStringLiteral("70's"));
    EXPECT_EQ(titles(made.get()).join(u',').toStdString(), "Album 0/Song 1,Album 1/Song 3");
    EXPECT_EQ(custom_->GetHistory(0)->GetCount(), before) << "not made current: the history is unchanged";
    EXPECT_NE(custom_->GetShownCompilation(), made.get());
}

TEST_F(PlaylistCommands, ClearingAsksOnlyWhenThePlaylistHoldsAlbums)
{
    TCompilation* list = custom_->NewPlaylist(QStringLiteral("Mix"), 0, true);
    TPopupContext context;
    context.PopupCompilation = list;
    // Takes the place of the message box: it replies from MessageAnswers and keeps the questions
    // in Asked(). That list grows over the whole test, so the sizes checked are running totals.
    vcl::ScriptedPrompt prompt;

    commands_.mnPlaylistClear2Click(context);
    EXPECT_TRUE(prompt.Asked().empty()) << "an empty playlist is cleared without a question";

    list->AddAlbum(ann_[0]);
    // The answer is set afresh before each question the test expects.
    prompt.MessageAnswers = {vcl::IDNO};
    commands_.mnPlaylistClear2Click(context);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text,
              QStringLiteral("Do you really want to remove all songs from the playlist: 'Mix' ?"));
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Playlist"));
    EXPECT_EQ(list->Members->Count(), 1) << "No keeps the songs";

    prompt.MessageAnswers = {vcl::IDYES};
    commands_.mnPlaylistClear2Click(context);
    EXPECT_EQ(list->Members->Count(), 0);
}

// "Select All" and "Clear Selection" on the clicked panel: its songs from a song row, its albums
// from an album entry; only the browser selection's tag clears the browser's albums as well.
TEST_F(PlaylistCommands, SelectAllAndClearSelectionActOnTheClickedPanelAndTheBrowsersAlbums)
{
    TCompilation* list = custom_->NewPlaylist(QStringLiteral("Mix"), 0, true);
    list->AddAlbum(ann_[0]);
    list->AddAlbum(bob_[0]);
    // A reference, not a copy, so that the checks see the selection as it stands after each
    // command.
    const TFilterInExclude& songs = *custom_->SongList->SelectedSongs;
    // Looks up the active info set on each call instead of holding on to one.
    const auto albumsSelected = [&] { return custom_->GetActiveInfoSet()->SelectedAlbums->GetCount(); };

    TPopupContext entry = albumEntry(bob_[0]);
    entry.PopupRenderer = custom_.get();
    commands_.mnClearSelectionClick(false, 0, entry);
    // Asks only that the two albums are not both selected any more, not that the count is zero.
    EXPECT_LT(albumsSelected(), 2);
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("redraw")}) << "the browser's albums stay";
    commands_.mnClearSelectionClick(true, 0, entry);
    EXPECT_EQ(albumsSelected(), 2);
    EXPECT_TRUE(songs.IsEmpty()) << "an album entry selects albums, not songs";

    TPopupContext row = songRow(ann_[0]->Songs->GetSong(1));
    row.PopupRenderer = custom_.get();
    // The clicked row belongs to Ann's album, yet Bob's songs are selected too: 3 + 2 = 5.
    commands_.mnClearSelectionClick(true, 0, row);
    EXPECT_EQ(songs.GetCount(), ann_[0]->Songs->Count() + bob_[0]->Songs->Count())
        << "every song of the list";
    commands_.mnClearSelectionClick(false, 0, row);
    EXPECT_TRUE(songs.IsEmpty());

    host_.log.clear();
    commands_.mnClearSelectionClick(false, kBrowserSelectionTag, entry);
    // Checks for this one entry and not the whole log, because the command may log other requests
    // as well.
    EXPECT_TRUE(host_.log.contains(QStringLiteral("clear browser albums")));
}

TEST_F(PlaylistCommands, PlayMoreTypesThatLeaveTheArtistPlaylistGoToTheWindow)
{
    auto artist = MakePanel(1);
    host_.artist = artist.get();
    struct Case {
        int type;
        TAlbum* album;
        const char* log;
    };
    // Types 5 and 7 need an album to take the artist from, so 5 without one does nothing, while 6
    // works on the browser's albums and needs none. Type 10 with an album sends no request to the
    // window.
    const Case cases[] = {
        {5, bob_[0], "similar Bob"},
        {7, bob_[0], "similar Bob sorted"},
        {6, nullptr, "browser shuffle"},
        {5, nullptr, ""},
        {10, bob_[0], ""},
    };
    for (const Case& c : cases) {
        host_.log.clear();
        commands_.PlayMore(c.album, c.type);
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log) << "type " << c.type;
    }
    // The artist panel is local and is destroyed at the end of this test, before the fixture and
    // its host.
    host_.artist = nullptr;
}

TEST_F(PlaylistCommands, DeletingAPlaylistFromItsHistoryCellAsksWhileItHasAFile)
{
    const QString file = Path(gPlaylistsDir, "gone.m3u");
    // A second playlist in the same folder and history, there to show that deleting one leaves the
    // other's file alone.
    WritePlaylist(Path(gPlaylistsDir, "keep.m3u"), {ann_[0]->Songs->GetSong(0)});
    WritePlaylist(file, {ann_[0]->Songs->GetSong(1)});
    ASSERT_TRUE(custom_->AddPlaylistFile(0, Path(gPlaylistsDir, "keep.m3u")));
    ASSERT_TRUE(custom_->AddPlaylistFile(0, file));
    TAlbumHistory* tab = custom_->GetHistory(0);
    TCompilation* gone = tab->FindPlaylistByPath(file);
    ASSERT_NE(gone, nullptr);
    TPopupContext cell;
    cell.PopupCompilation = gone;
    // The kind is a set of flags: a history cell, and more precisely one that holds a playlist.
    cell.PopupKind = popup_kind::kHistoryCell | popup_kind::kPlaylistHistoryCell;
    vcl::ScriptedPrompt prompt;

    prompt.MessageAnswers = {vcl::IDNO};
    commands_.mnPlaylistItemDeleteClick(cell);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_TRUE(prompt.Asked()[0].text.contains(QStringLiteral("\"gone\"")))
        << prompt.Asked()[0].text.toStdString();
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Delete Playlist"));
    EXPECT_TRUE(QFile::exists(file));
    // IndexOf gives a negative number for an entry that is not in the history; the check of the
    // unsaved playlist below relies on the same rule.
    EXPECT_GE(tab->IndexOf(gone), 0) << "No keeps the playlist";

    prompt.MessageAnswers = {vcl::IDYES};
    commands_.mnPlaylistItemDeleteClick(cell);
    EXPECT_FALSE(QFile::exists(file));
    // Looked up by path instead of through the old pointer, because the playlist need not outlive
    // its deletion.
    EXPECT_EQ(tab->FindPlaylistByPath(file), nullptr);
    EXPECT_TRUE(QFile::exists(Path(gPlaylistsDir, "keep.m3u")));

    // A playlist never saved goes without a question; one no panel holds stays untouched.
    TCompilation* unsaved = custom_->NewPlaylist(QStringLiteral("Draft"), 0, true);
    cell.PopupCompilation = unsaved;
    commands_.mnPlaylistItemDeleteClick(cell);
    EXPECT_EQ(prompt.Asked().size(), 2u);
    EXPECT_LT(tab->IndexOf(unsaved), 0);
    // Lives on the stack and on no panel, so a command that freed its target without first finding
    // it in a history would break here.
    TCompilation stranger(QStringLiteral("Stranger"), QString());
    cell.PopupCompilation = &stranger;
    host_.log.clear();
    commands_.mnPlaylistItemDeleteClick(cell);
    EXPECT_EQ(prompt.Asked().size(), 2u);
    EXPECT_TRUE(host_.log.isEmpty());
}

TEST_F(PlaylistCommands, RemovingFromTheHistoriesKeepsFilesAndOtherArtists)
{
    const QString file = Path(gPlaylistsDir, "kept.m3u");
    WritePlaylist(file, {ann_[0]->Songs->GetSong(0)});
    ASSERT_TRUE(custom_->AddPlaylistFile(0, file));
    TCompilation* playlist = custom_->GetHistory(0)->FindPlaylistByPath(file);
    ASSERT_NE(playlist, nullptr);
    auto artist = MakePanel(1);
    host_.artist = artist.get();
    TAlbumHistory* history = artist->GetHistory(artist->GetActiveHistory());
    // Inserted in turn and, as the assertion below confirms, listed in that order. Bob's album
    // lies between Ann's two, so taking it out must close the gap without reordering the rest.
    for (TAlbum* album : {ann_[0], bob_[0], ann_[1]})
        history->Insert(album, nullptr, 0, true);
    const auto entries = [&] {
        std::vector<TAlbum*> out;
        for (int i = 0; i < history->GetCount(); ++i)
            out.push_back(history->GetEntry(i));
        return out;
    };
    ASSERT_EQ(entries(), (std::vector<TAlbum*> {ann_[0], bob_[0], ann_[1]}));

    TPopupContext playlistCell;
    playlistCell.PopupCompilation = playlist;
    playlistCell.PopupKind = popup_kind::kHistoryCell | popup_kind::kPlaylistHistoryCell;
    // The same command serves both panels: a playlist cell is taken off the custom panel's
    // history, an album cell off the artist panel's.
    commands_.mnPlaylistItemRemoveClick(playlistCell);
    EXPECT_EQ(custom_->GetHistory(0)->FindPlaylistByPath(file), nullptr);
    EXPECT_TRUE(QFile::exists(file)) << "removing is not deleting";

    TPopupContext albumCell = albumEntry(bob_[0]);
    albumCell.PopupKind = popup_kind::kHistoryCell | popup_kind::kAlbum;
    commands_.mnPlaylistItemRemoveClick(albumCell);
    EXPECT_EQ(entries(), (std::vector<TAlbum*> {ann_[0], ann_[1]}));
    commands_.mnPlaylistItemRemoveClick(albumCell);
    EXPECT_EQ(entries(), (std::vector<TAlbum*> {ann_[0], ann_[1]})) << "an album not listed changes nothing";

    // Bob's album comes back so that removing an artist has something to spare. The cell names
    // only Ann's second album, but both of hers have to go.
    history->Insert(bob_[0], nullptr, 0, true);
    TPopupContext annCell = albumEntry(ann_[1]);
    annCell.PopupKind = popup_kind::kHistoryCell | popup_kind::kAlbum;
    commands_.mnRemoveArtistClick(annCell);
    EXPECT_EQ(entries(), std::vector<TAlbum*> {bob_[0]});
    host_.artist = nullptr;
}

TEST_F(PlaylistCommands, TheArtistMenuPlaysTheTargetOrTheSongsArtist)
{
    auto artist = MakePanel(1);
    host_.artist = artist.get();
    TSong* guest = ann_[0]->Songs->GetSong(1);
    // Now the song's tag says "Guest" while its album still says "Ann", so the log shows which of
    // the two a command used.
    guest->Tag->SetArtist(QStringLiteral("Guest"));
    struct Case {
        const char* name;
        int type;
        TPopupContext context;
        const char* log;
    };
    // Neither album nor kind is set; "Bob" can only come from the album the song belongs to.
    TPopupContext songOnly;
    songOnly.PopupSong = bob_[0]->Songs->GetSong(0);
    const Case cases[] = {
        {"similar artists of the album's artist", 5, albumEntry(ann_[0]), "similar Ann"},
        {"the sort of a song row takes the song's own artist", 7, songRow(guest), "similar Guest sorted"},
        {"the sort of an album takes its artist", 7, albumEntry(bob_[0]), "similar Bob sorted"},
        {"a song without its album row: the song's album", 5, songOnly, "similar Bob"},
        {"nothing under the mouse", 5, TPopupContext(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.log.clear();
        commands_.mnArtistShuffleSimilarClick(c.type, c.context);
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log);
    }

    // Play and Play Best put the artist's albums on the artist playlist.
    commands_.mnArtistShuffleSimilarClick(8, albumEntry(ann_[1]));
    // The target is one album, but both of Ann's are put on the list: 2 x 3 = 6 songs. The
    // best-songs filter is on at the same time, and the list still holds all six.
    EXPECT_EQ(titles(artist->GetShownCompilation()).size(), 6);
    EXPECT_FALSE(artist->RandomPlay);
    EXPECT_TRUE(artist->GetRatingFilter(false)->Enabled) << "best songs only";
    host_.artist = nullptr;
}

// The filter entry's, the genre's and the start folder's "Shuffle" alike.
TEST_F(PlaylistCommands, AFilterShuffleShowsTheFilterAloneThenPlaysAtRandom)
{
    auto artist = MakePanel(1);
    host_.artist = artist.get();
    artist->ShowAlbum(ann_[0], false, true, false, nullptr);
    using TShuffle = void (TPlaylistCommands::*)(int, bool);
    struct Case {
        // The three commands share one signature, so a member pointer lets the same loop run them
        // all.
        TShuffle command;
        bool comesOn;
        bool best;
        const char* log;
        bool random;
        bool bestFilter;
    };
    // Where comesOn is false the request to show the filter is the only trace: no redraw, no
    // random play, and no rating filter even if best is asked for, as in the first genre row.
    const Case cases[] = {
        {&TPlaylistCommands::mnFilterShuffleClick, false, false, "filter 7 alone", false, false},
        {&TPlaylistCommands::mnFilterShuffleClick, true, false, "filter 7 alone; redraw", true, false},
        {&TPlaylistCommands::mnFilterShuffleClick, true, true, "filter 7 alone; redraw", true, true},
        {&TPlaylistCommands::mnGenreShuffleClick, false, true, "genre 7 alone", false, false},
        {&TPlaylistCommands::mnGenreShuffleClick, true, true, "genre 7 alone; redraw", true, true},
        {&TPlaylistCommands::mnStartDirShuffleClick, false, false, "start folder 7 alone", false, false},
        {&TPlaylistCommands::mnStartDirShuffleClick, true, false, "start folder 7 alone; redraw", true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // The cases share one panel, so both switches are put back first. Otherwise a true left by
        // one case would fail the next one that expects false.
        artist->RandomPlay = false;
        artist->GetRatingFilter(false)->Enabled = false;
        host_.log.clear();
        host_.filterComesOn = c.comesOn;
        (commands_.*c.command)(7, c.best);
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log);
        EXPECT_EQ(artist->RandomPlay, c.random);
        EXPECT_EQ(artist->GetRatingFilter(false)->Enabled, c.bestFilter);
    }
    host_.artist = nullptr;
}

// "Refresh Image" of the album menu reloads the picture of the playlist the menu was opened on;
// without a playlist (a history cell of an album) the item does nothing.
TEST_F(PlaylistCommands, RefreshImageReloadsThePictureOfTheTargetPlaylistOnly)
{
    vcl::TPopupMenu menu(nullptr);
    TPopupContext context;
    // The menu gets a function that returns the context by reference, not a context. The item
    // therefore sees the target as it is at the moment of the click, and one menu serves every
    // case below.
    commands_.AddMenuItems(&menu, [&context]() -> const TPopupContext& { return context; });
    vcl::TMenuItem* item = menu.Items()->FindByName(QStringLiteral("mnPlaylistRefreshImage"));
    ASSERT_NE(item, nullptr);

    TCompilation mix(QStringLiteral("Mix"), QString());
    struct Case {
        const char* name;
        TCompilation* playlist;
        TAlbum* album;
        const char* log;
    };
    const Case cases[] = {
        {"a playlist tab", &mix, nullptr, "picture of Mix; redraw"},
        {"an album without a playlist", nullptr, ann_[0], ""},
        {"nothing", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context = TPopupContext();
        // The kind is the same in all cases, so the difference in outcome comes from the playlist
        // pointer alone.
        context.PopupKind = popup_kind::kPlaylistTab;
        context.PopupCompilation = c.playlist;
        context.PopupAlbum = c.album;
        host_.log.clear();
        item->Click();
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log);
    }
}

}  // namespace
