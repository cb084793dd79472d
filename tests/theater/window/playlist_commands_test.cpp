/*
 * Drives the queue, playlist and play-more commands the way menu clicks do, and checks the
 * resulting playlists on real panels. A test describes the clicked item with a popup context,
 * passes it to the commands and then looks at the panel's history, the shown playlist or the
 * host's log. The host supplies the panels and the filter caption and records the requests meant
 * for the window. Each test gets new panels and albums from the fixture, so queues do not carry
 * over.
 */
#include "theater/window/playlist_commands.h"

#include "foundation/process/environment.h"
#include "library/filters/rating_filter.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/prompt.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/window/album_popup.h"
#include "theater/window/mouse_input.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

// The queue, playlist and play-more commands on the real song-list panels of the views' test
// bed (their playlist and queue folders in a private folder), the window's part recorded.

namespace {

class CommandsHost : public TPlaylistCommandsHost {
public:
    // Borrowed from the test that made the panel. A null artist panel is the normal state here;
    // just one test supplies one.
    TCompilationRenderer* custom = nullptr;
    TCompilationRenderer* artist = nullptr;
    QStringList log;

    TCompilationRenderer* CustomRenderer() override { return custom; }
    TCompilationRenderer* ArtistRenderer() override { return artist; }
    // A fixed caption, which a playlist made without a name must take as its own.
    QString FilterStateCaption() override { return QStringLiteral("70's"); }
    TCompilation* ArtistGroup(const TAlbum* album) override { return album->ArtistGroup; }
    void ClearSongSelection() override { log << QStringLiteral("clear selection"); }
    void RedrawScreen() override { log << QStringLiteral("redraw"); }
    void ShuffleSimilarArtists(const QString& name, bool sortOnly) override
    {
        log << QStringLiteral("similar %1%2").arg(name, sortOnly ? QStringLiteral(" sorted") : QString());
    }
    void ShuffleBrowserAlbums() override { log << QStringLiteral("browser shuffle"); }
};

class PlaylistCommands : public zv::test::PanelTest {
protected:
    void SetUp() override
    {
        // The base has to set up its test bed first; the folders, panels and albums below are
        // built on it.
        PanelTest::SetUp();
        QDir().mkpath(gQueueDir);
        custom_ = MakePanel(0);
        host_.custom = custom_.get();
        // Two albums of three songs for Ann, one of two for Bob. Both artists have an "Album 0",
        // so a label does not tell them apart; the number of songs does.
        ann_ = MakeAlbums(QStringLiteral("Ann"), 2, 3);
        bob_ = MakeAlbums(QStringLiteral("Bob"), 1, 2);
        for (TAlbum* album : ann_)
            album->Artist = QStringLiteral("Ann");
        // The play-more commands pass the album's artist name on to the window, so it is filled in
        // here.
        bob_[0]->Artist = QStringLiteral("Bob");
    }
    void TearDown() override
    {
        // The panel must go before the base takes down the test bed it was made in.
        custom_.reset();
        PanelTest::TearDown();
    }

    // No song is set, so the target can only be the album as a whole.
    TPopupContext albumEntry(TAlbum* album) const
    {
        TPopupContext context;
        context.PopupAlbum = album;
        context.PopupKind = popup_kind::kAlbum;
        return context;
    }
    // Fills in the album as well as the song; the kind is what makes the commands take the song
    // alone.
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
        return QFileInfo(song->FullPath()).dir().dirName() + u'/' + song->Title();
    }
    static QStringList titles(TCompilation* list)
    {
        QStringList out;
        // A null list gives an empty result, so a missing playlist fails the comparison instead of
        // crashing the test.
        for (int i = 0; list && i < list->Songs->Count(); ++i)
            out << label(list->Songs->GetSong(i));
        return out;
    }
    static QStringList titles(TSongListIterator* songs)
    {
        QStringList out;
        // Rewinds first, so the result does not depend on where the iterator stood, then steps one
        // song at a time until there is no iterator or no current song.
        for (TSongListIterator* it = songs ? songs->FirstSong() : nullptr; it && it->CurrentSong();
             it = it->NextSong(1))
            out << label(it->CurrentSong());
        return out;
    }

    std::unique_ptr<TCompilationRenderer> custom_;
    CommandsHost host_;
    TPlaylistCommands commands_ {host_};
    std::vector<TAlbum*> ann_;
    std::vector<TAlbum*> bob_;
};

TEST_F(PlaylistCommands, TheTargetSongsOfEachKindOfMenuTarget)
{
    TCompilation empty(QStringLiteral("Empty"), QString());
    TPopupContext emptyPlaylist = albumEntry(bob_[0]);
    emptyPlaylist.PopupCompilation = &empty;
    // Keeps the song and changes only the kind, which shows that the kind decides: three songs
    // instead of one.
    TPopupContext header = songRow(ann_[1]->Songs->GetSong(1));
    header.PopupKind = popup_kind::kAlbum;
    // Has a song but no album, so the artist must be found through the song.
    TPopupContext artistHeader;
    artistHeader.PopupSong = bob_[0]->Songs->GetSong(0);
    artistHeader.PopupKind = popup_kind::kArtistInfo;
    struct Case {
        const char* name;
        TPopupContext context;
        QStringList songs;
    };
    // Song indexes start at 0 and titles at 1, so GetSong(1) is "Song 2". The empty playlist takes
    // precedence over nothing: the command falls back to Bob's album from the same context.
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
        // No target must come back as null, not as an iterator without songs.
        EXPECT_EQ(songs == nullptr, c.songs.isEmpty());
        EXPECT_EQ(titles(songs.get()), c.songs);
    }
}

TEST_F(PlaylistCommands, EnqueueWithoutAQueueStartsOneNamedQueueThenAppendsToIt)
{
    // The commands work on the active history, here the first one.
    TAlbumHistory* queues = custom_->GetHistory(custom_->GetActiveHistory());
    ASSERT_EQ(queues->GetCount(), 0);

    // Index 2 is "Song 3". With no queue in the history, Enqueue has to create one.
    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, songRow(ann_[0]->Songs->GetSong(2)));
    ASSERT_EQ(queues->GetCount(), 1);
    auto* queue = static_cast<TCompilation*>(queues->GetEntry(0));
    EXPECT_EQ(queue->GetPlaylistName(), QStringLiteral("Queue"));
    EXPECT_EQ(queue->PlaylistFile, gPlaylistsDir + QStringLiteral("/Queue.m3u"));
    EXPECT_EQ(custom_->GetShownCompilation(), queue) << "the new queue is made current";
    EXPECT_EQ(titles(queue), QStringList {QStringLiteral("Album 0/Song 3")}) << "a song row queues the song";

    // Now there is a queue: the album's songs join it.
    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, albumEntry(bob_[0]));
    EXPECT_EQ(queues->GetCount(), 1);
    EXPECT_EQ(titles(queue),
              (QStringList {QStringLiteral("Album 0/Song 3"), QStringLiteral("Album 0/Song 1"),
                            QStringLiteral("Album 0/Song 2")}));
    // "Start new Queue" always starts another one.
    commands_.mnPlayInQueueClick(TQueueCommand::StartNewQueue, albumEntry(ann_[1]));
    ASSERT_EQ(queues->GetCount(), 2);
    EXPECT_EQ(titles(custom_->GetShownCompilation()),
              (QStringList {QStringLiteral("Album 1/Song 1"), QStringLiteral("Album 1/Song 2"),
                            QStringLiteral("Album 1/Song 3")}));
    // One entry for each of the three commands, whether it started a queue or added to one.
    EXPECT_EQ(host_.log.count(QStringLiteral("clear selection")), 3);
}

TEST_F(PlaylistCommands, NothingToQueueChangesNothing)
{
    commands_.mnPlayInQueueClick(TQueueCommand::Enqueue, TPopupContext());
    EXPECT_EQ(custom_->GetHistory(0)->GetCount(), 0);
    // The selection is kept too: with nothing to queue the command must stop before clearing it.
    EXPECT_TRUE(host_.log.isEmpty());
    EXPECT_EQ(commands_.AddToPlaylist({}, nullptr, nullptr, true, QString(), false, false, false), nullptr);
}

TEST_F(PlaylistCommands, ANewPlaylistTakesTheFilterCaptionAndTheRatingFilter)
{
    // Three songs of two albums get a rating. Those with 3 and 2 must pass the filter and the one
    // with -1 must not; the other songs keep the rating they were made with and are left out as
    // well.
    ann_[0]->Songs->GetSong(0)->Rating = 3;
    ann_[0]->Songs->GetSong(1)->Rating = -1;
    ann_[1]->Songs->GetSong(2)->Rating = 2;
    TFilterRating best(2, 3, -1, 3, false, true);
    const int before = custom_->GetHistory(0)->GetCount();
    // The empty name makes the command use the host's filter caption. As the playlist is not made
    // current, no history takes it and the test owns the result.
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
    vcl::ScriptedPrompt prompt;

    commands_.mnPlaylistClear2Click(context);
    // The prompt has no answer prepared at this point, so a question here would be unexpected.
    EXPECT_TRUE(prompt.Asked().empty()) << "an empty playlist is cleared without a question";

    list->AddAlbum(ann_[0]);
    prompt.MessageAnswers = {vcl::IDNO};
    commands_.mnPlaylistClear2Click(context);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text,
              QStringLiteral("Do you really want to remove all songs from the playlist: 'Mix' ?"));
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Playlist"));
    // Counts members, not songs: the album was added as one member although it has three songs.
    EXPECT_EQ(list->Members->Count(), 1) << "No keeps the songs";

    prompt.MessageAnswers = {vcl::IDYES};
    // The same click as before with the other answer; now the playlist must end up empty.
    commands_.mnPlaylistClear2Click(context);
    EXPECT_EQ(list->Members->Count(), 0);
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
    // Types 5 and 7 differ only in the sorted order and need an album to name the artist, so type
    // 5 without one asks for nothing. Type 6 works without an album. Type 10 must not reach the
    // window at all.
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
    // The artist panel is local and is destroyed at the end of this test, while the host lives on
    // through the teardown.
    host_.artist = nullptr;
}

}  // namespace
