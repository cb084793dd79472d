/*
 * Drives a TCompilationRenderer against a window that records what the panel asks of it, then
 * checks both sides. The fixture builds a panel of kind 0 (playlists) or kind 1 (artists);
 * ShowAlbum, SelectAlbumIndex or a playlist from the command line then changes what it shows, and
 * may start a song on the panel's deck or queue an album for verification. The recorded lists,
 * such as deckPlays, verifications and guardChanges, keep growing until a test clears them, so
 * counts run on from one step to the next. The settings tests hand one store from a first panel to
 * a second, which stands for a restart.
 */
#include "theater/views/compilation_renderer.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/filters/rating_filter.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/view_host.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/play_info.h"
#include "theater/views/song_list_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>

namespace {

// Adds nothing to PanelTest; it gives these tests their own suite name while they share the
// fixture's window, folders and builders.
class CompilationRendererTest : public zv::test::PanelTest {};

TEST_F(CompilationRendererTest, TabsFollowTheKindAndTheQueueFolder)
{
    // The queue folder has not been made at this point, so the playlist panel has a single tab.
    auto playlists = MakePanel(0);
    ASSERT_EQ(playlists->GetHistoryCount(), 1);
    EXPECT_EQ(playlists->GetHistory(0)->Name, QStringLiteral("Playlists"));
    EXPECT_EQ(playlists->GetHistory(0)->Folder, gPlaylistsDir);
    EXPECT_EQ(playlists->GetHistory(7), playlists->GetHistory(0));  // out of range: the first tab

    // The folder has to exist before the next panel is built: the second tab is checked on a new
    // panel, not on the one made above.
    QDir().mkpath(gQueueDir);
    auto withQueue = MakePanel(0);
    ASSERT_EQ(withQueue->GetHistoryCount(), 2);
    EXPECT_EQ(withQueue->GetHistory(1)->Name, QStringLiteral("Queues"));
    EXPECT_EQ(withQueue->GetHistory(1)->Folder, gQueueDir);

    auto artists = MakePanel(1);
    ASSERT_EQ(artists->GetHistoryCount(), 2);
    EXPECT_EQ(artists->GetHistory(0)->Name, QStringLiteral("History"));
    // The two artist tabs differ in whether plays are recorded in them: History takes them, Charts
    // does not.
    EXPECT_TRUE(artists->GetHistory(0)->RecordPlays);
    EXPECT_EQ(artists->GetHistory(1)->Name, QStringLiteral("Charts"));
    EXPECT_FALSE(artists->GetHistory(1)->RecordPlays);
    EXPECT_EQ(artists->GetHistory(1)->Folder, gQuickPlaylistsDir);
    EXPECT_TRUE(artists->SongList->ShowAlbumHeaders);
    EXPECT_FALSE(playlists->SongList->ShowAlbumHeaders);
}

TEST_F(CompilationRendererTest, AnEmptySectionGivesTheDefaults)
{
    auto panel = MakePanel(1);
    // Every value checked below is first moved off its default, so the test fails if loading an
    // empty section merely leaves the panel as it was. The render mode, for example, goes from 1
    // to 3 and the minimum rating from 4 to -1.
    panel->RandomPlay = true;
    panel->RepeatAll = false;
    panel->SongList->RenderMode = 1;
    panel->Options = TRenderFlags();
    panel->PrimaryInfo->RatingFilter->IncludeUnrated = false;
    panel->PrimaryInfo->RatingFilter->MinRating = 4;
    auto settings = MakeSettings();
    panel->LoadSettings(*settings, QStringLiteral("Preview"), QString(), QString(), false);
    EXPECT_FALSE(panel->RandomPlay);
    EXPECT_TRUE(panel->RepeatAll);
    EXPECT_EQ(panel->GetRenderMode(), 3);
    EXPECT_TRUE(panel->Options.Has(TCompilationRenderer::kOptionRating));
    EXPECT_TRUE(panel->Options.Has(TCompilationRenderer::kOptionLyrics));
    EXPECT_FALSE(panel->Options.Has(TCompilationRenderer::kOptionSpeaker));
    EXPECT_TRUE(panel->PrimaryInfo->RatingFilter->IncludeUnrated);
    EXPECT_EQ(panel->PrimaryInfo->RatingFilter->MinRating, -1);
    EXPECT_TRUE(panel->SongList->ShowPlaylistButton);  // the artist panel's default
    EXPECT_EQ(panel->GetActiveHistory(), 0);
}

// One row of the table below: the panel kind, whether the queue folder exists (which gives kind 0
// its second tab), the index written to the settings and the index expected after loading.
struct ActiveTabCase {
    int kind;
    bool queueFolder;
    int stored;
    int loaded;
};

// WithParamInterface supplies GetParam, so the one test body runs once for each row on top of the
// usual panel fixture.
class ActiveTabSetting : public zv::test::PanelTest, public ::testing::WithParamInterface<ActiveTabCase> {};

TEST_P(ActiveTabSetting, IsClampedToTheTabs)
{
    const ActiveTabCase c = GetParam();
    // Must come before MakePanel, because the folder decides how many tabs the playlist panel gets
    // and so where the stored index is clamped.
    if (c.queueFolder)
        QDir().mkpath(gQueueDir);
    auto panel = MakePanel(c.kind);
    auto settings = MakeSettings();
    settings->WriteSectionInteger(QStringLiteral("S"), QStringLiteral("ActiveHistory"), c.stored);
    panel->LoadSettings(*settings, QStringLiteral("S"), QString(), QString(), false);
    EXPECT_EQ(panel->GetActiveHistory(), c.loaded);
}

// The artist panel has two tabs, so a stored 5 becomes 1 and -3 becomes 0. The playlist panel
// without a queue folder has one tab, so 1 becomes 0; with the folder, 1 is a valid index and
// stays.
INSTANTIATE_TEST_SUITE_P(Tabs, ActiveTabSetting,
                         ::testing::Values(ActiveTabCase {1, false, 5, 1}, ActiveTabCase {1, false, -3, 0},
                                           ActiveTabCase {0, false, 1, 0}, ActiveTabCase {0, true, 1, 1}));

TEST_F(CompilationRendererTest, SettingsRoundTripAndTheIdleSongRecord)
{
    auto panel = MakePanel(0);
    auto settings = MakeSettings();
    panel->LoadSettings(*settings, QStringLiteral("Playlist"), QString(), QString(), false);
    // These values all differ from the defaults of an empty section, so the second panel can get
    // them only from the store.
    panel->RandomPlay = true;
    panel->RepeatAll = false;
    panel->SetRenderMode(2);
    panel->Options.Include(TCompilationRenderer::kOptionSpeaker);
    panel->Options.Exclude(TCompilationRenderer::kOptionLyrics);
    panel->PrimaryInfo->RatingFilter->MinRating = 2;
    panel->PrimaryInfo->RatingFilter->IncludeUnrated = false;
    // SaveSettings is given no section name; the checks below find its values under the section
    // the panel was loaded from.
    panel->SaveSettings(*settings, false);

    settings->SetSection(QStringLiteral("Playlist"));
    // Both parts of the rating filter, the minimum of 2 and the exclusion of unrated songs, go
    // into one integer. Checking the stored 129 itself catches a change of the format that a round
    // trip through the same code would miss.
    EXPECT_EQ(settings->ReadIntegerValue(QStringLiteral("RatingFilter"), 0), 129);
    // No song is in play, so the position is stored as 0. The fallback of -1 tells a stored 0 from
    // a key that was never written.
    EXPECT_EQ(settings->ReadIntegerValue(QStringLiteral("Position"), -1), 0);

    auto again = MakePanel(0);
    again->LoadSettings(*settings, QStringLiteral("Playlist"), QString(), QString(), false);
    EXPECT_TRUE(again->RandomPlay);
    EXPECT_FALSE(again->RepeatAll);
    EXPECT_EQ(again->GetRenderMode(), 2);
    EXPECT_TRUE(again->Options.Has(TCompilationRenderer::kOptionSpeaker));
    EXPECT_FALSE(again->Options.Has(TCompilationRenderer::kOptionLyrics));
    EXPECT_EQ(again->PrimaryInfo->RatingFilter->MinRating, 2);
    EXPECT_FALSE(again->PrimaryInfo->RatingFilter->IncludeUnrated);
}

TEST_F(CompilationRendererTest, ASongInPlayIsSavedAndReopenedPausedAtItsPosition)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 2, 3);
    auto panel = MakePanel(1);
    auto settings = MakeSettings();
    panel->LoadSettings(*settings, QStringLiteral("Preview"), QString(), QString(), false);
    ASSERT_TRUE(panel->ShowAlbum(albums[1], false, true, true, nullptr));
    TSong* playing = albums[1]->Songs->GetSong(2);
    // The record of the song in play belongs to the window, not to the panel. The test fills it by
    // hand with the third song at position 73 on deck 1, and SaveSettings takes the song and
    // position from there.
    window.inPlay.Song = playing;
    window.inPlay.Position = 73;
    window.playingDeck = 1;
    panel->SaveSettings(*settings, false);
    // The history is saved apart from the settings; the restarted panel is given this file's path
    // when it loads.
    ASSERT_TRUE(panel->GetHistory(0)->SaveToFile(root + QStringLiteral("/Preview.mph"), 200, 20));

    auto restarted = MakePanel(1);
    // Forgets the plays of the first panel and the live song record, so what is seen below can
    // only come from the saved settings and history.
    window.deckPlays.clear();
    window.inPlay = TSongInPlay();
    restarted->LoadSettings(*settings, QStringLiteral("Preview"), root + QStringLiteral("/Preview.mph"),
                            QString(), false);
    ASSERT_FALSE(window.deckPlays.empty());
    // The last start is the one that counts, as it is what the deck is left with after loading.
    const auto& last = window.deckPlays.back();
    EXPECT_EQ(last.song, playing);
    EXPECT_EQ(last.start, 73);
    EXPECT_TRUE(last.paused);
    EXPECT_EQ(last.deck, 1);
    EXPECT_EQ(restarted->GetShownCompilation(), albums[1]->ArtistGroup);
}

TEST_F(CompilationRendererTest, ShowAlbumShowsTheArtistGroupAndOpensTheFirstSongPaused)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 3);
    auto panel = MakePanel(1);
    // The second argument asks to keep a group that already contains the album, the fourth asks to
    // play rather than open paused, and the last names a song. With null the panel picks the song
    // itself, here the first one.
    ASSERT_TRUE(panel->ShowAlbum(albums[1], false, true, false, nullptr));
    EXPECT_EQ(panel->GetShownCompilation(), albums[1]->ArtistGroup);
    EXPECT_TRUE(panel->PrimaryInfo->IsLibraryGroup);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[1]);
    ASSERT_EQ(window.deckPlays.size(), 1u);
    EXPECT_EQ(window.deckPlays[0].song, albums[1]->Songs->GetSong(0));
    EXPECT_TRUE(window.deckPlays[0].paused);
    EXPECT_EQ(window.deckPlays[0].deck, 1);
    // Showing the album also enters it in the history tab, at the top.
    EXPECT_EQ(panel->GetHistory(0)->GetEntry(0), albums[1]);

    // Asked to play, a song of the album that is not the one playing starts.
    ASSERT_TRUE(panel->ShowAlbum(albums[2], false, true, true, albums[2]->Songs->GetSong(1)));
    EXPECT_EQ(window.deckPlays.back().song, albums[2]->Songs->GetSong(1));
    EXPECT_FALSE(window.deckPlays.back().paused);
}

// The album whose song a show starts is read again from disk in the background; the window's
// view-switch guard is up while the panel changes and down again before the song starts, and
// on every way out.
TEST_F(CompilationRendererTest, ShowAlbumQueuesTheStartedAlbumAndLowersTheGuardBeforeTheStart)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 3);
    auto panel = MakePanel(1);
    using Verification = zv::test::RecordingViewHost::Verification;

    ASSERT_TRUE(panel->ShowAlbum(albums[1], false, true, false, nullptr));
    EXPECT_EQ(window.verifications, (std::vector<Verification> {{albums[1], false}}));
    ASSERT_EQ(window.deckPlays.size(), 1u);
    EXPECT_FALSE(window.deckPlays[0].guardUp) << "the song starts with the guard down";
    // Up at the start of the show, down before the song starts, and down once more on leaving. The
    // second lowering therefore meets a guard that is already down.
    EXPECT_EQ(window.guardChanges, (std::vector<bool> {true, false, false}));

    // Kept in view while the deck plays the group, nothing starts and nothing is queued.
    window.guardChanges.clear();
    ASSERT_TRUE(panel->ShowAlbum(albums[2], true, true, false, nullptr));
    // The lists were not cleared, so a count of 1 means that this show added nothing to the one
    // before. With no song started, the guard goes down just once, on leaving.
    EXPECT_EQ(window.verifications.size(), 1u);
    EXPECT_EQ(window.deckPlays.size(), 1u);
    EXPECT_EQ(window.guardChanges, (std::vector<bool> {true, false}));

    // The song given to play is the one whose album is queued.
    ASSERT_TRUE(panel->ShowAlbum(nullptr, false, true, true, albums[0]->Songs->GetSong(1)));
    ASSERT_EQ(window.verifications.size(), 2u);
    EXPECT_EQ(window.verifications.back(), (Verification {albums[0], false}));

    // A failed show lowers the guard it raised.
    window.guardChanges.clear();
    // Built by hand on the stack, this album belongs to no artist group, so there is nothing the
    // panel could show for it.
    TAlbum loose(root + QStringLiteral("/music"));
    zv::test::AddSong(loose,
                      zv::test::SongSpec(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), 1,
                                         root + QStringLiteral("/music/z.mp3")));
    EXPECT_FALSE(panel->ShowAlbum(&loose, false, true, false, nullptr));
    // The guard is already up when the missing group is noticed, so the failing path has to lower
    // it too. Nothing is queued on that path.
    EXPECT_EQ(window.guardChanges, (std::vector<bool> {true, false}));
    EXPECT_FALSE(window.viewSwitchGuard);
    EXPECT_EQ(window.verifications.size(), 2u);
}

// The window's side of the same show, as the working host records it: the guard goes up, the
// album is queued, the guard goes down, then the song is opened on the deck.
TEST_F(CompilationRendererTest, TheWorkingHostSeesTheQueueAndTheGuardAroundTheSongsStart)
{
    const auto albums = MakeAlbums(QStringLiteral("Cid"), 2);
    zv::test::ViewHost host(QSize(400, 300));
    {
        // The inner scope destroys the panel before the log is read, while the host, declared
        // first, outlives it.
        TCompilationRenderer panel(host, 1, QStringLiteral("Preview"), TRenderFlags {1, 10, 11, 18}, 4);
        ASSERT_TRUE(panel.ShowAlbum(albums[1], false, true, false, nullptr));
    }
    QStringList seen;
    // Keeps the three kinds of call under test and cuts each after its first argument, so
    // "QueueAlbumVerification 0x… 0" loses its last value and a song start becomes "PlaySongOnDeck
    // 1".
    for (const QString& call : host.Calls())
        if (call.startsWith(QStringLiteral("SetViewSwitchGuard")) || call.startsWith(QStringLiteral("Queue"))
            || call.startsWith(QStringLiteral("PlaySongOnDeck")))
            seen.append(call.section(u' ', 0, 1));
    // The host logs an album as its address in hex, so the expected text is built the same way.
    const QString album = QStringLiteral("0x") + QString::number(quintptr(albums[1]), 16);
    // None of the made-up songs can be opened: each song the panel lists (the artist's two
    // albums) is tried once, in order, and no more.
    QStringList expected {QStringLiteral("SetViewSwitchGuard 1"),
                          QStringLiteral("QueueAlbumVerification ") + album,
                          QStringLiteral("SetViewSwitchGuard 0")};
    for (const TAlbum* each : albums)
        for (int i = 0; i < each->Songs->Count(); ++i)
            expected.append(QStringLiteral("PlaySongOnDeck 1"));
    // The lowering on the way out comes after the last failed attempt to open a song.
    expected.append(QStringLiteral("SetViewSwitchGuard 0"));
    EXPECT_EQ(seen, expected) << seen.join(QLatin1Char('|')).toStdString();
    const std::vector<QString>& calls = host.Calls();
    // The comparison above dropped the second argument, so the full call is looked up here to
    // check that it is 0, the same false the recording window sees.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        QStringLiteral("QueueAlbumVerification ") + album + QStringLiteral(" 0")),
              calls.end());
}

// Focusing an album of the artist panel queues it; the playlist panel's albums are not queued.
TEST_F(CompilationRendererTest, SelectingAnAlbumOfTheArtistPanelQueuesItForVerification)
{
    const auto albums = MakeAlbums(QStringLiteral("Bea"), 3);
    // The expected album is null where the selection must queue nothing; the loop then checks for
    // an empty list instead of one entry.
    struct Case {
        const char* name;
        int kind;
        bool all;  // else the third album, which is not focused yet
        TAlbum* queued;  // null: nothing
    };
    const std::vector<Case> cases = {
        {"artist panel, an album", 1, false, albums[2]},
        {"artist panel, all albums", 1, true, nullptr},
        {"playlist panel, an album", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = MakePanel(c.kind);
        if (c.kind == 0) {
            // One song from each album is enough to make the playlist contain all three albums, so
            // the third can be selected in it.
            panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
            for (TAlbum* album : albums)
                panel->AddSong(album->Songs->GetSong(0));
        } else {
            ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
        }
        // Showing an album on the artist panel queues it as well, so that entry is dropped to
        // leave just what the selection causes.
        window.verifications.clear();

        // Confirms the starting point: the selection below has to move the focus to the third
        // album.
        ASSERT_NE(panel->GetActiveInfoSet()->FocusedAlbum, albums[2]);
        // An index of -1 stands for all albums. The other index is looked up in the displayed
        // list, so the test does not depend on the order in which the panel sorts the albums.
        panel->SelectAlbumIndex(c.all ? -1 : panel->GetDisplayedCompilation()->IndexOfAlbum(albums[2]));
        if (c.queued) {
            ASSERT_EQ(window.verifications.size(), 1u);
            EXPECT_EQ(window.verifications[0].album, c.queued);
        } else {
            EXPECT_TRUE(window.verifications.empty());
        }
    }
}

TEST_F(CompilationRendererTest, KeepingAContainedAlbumKeepsTheGroupAndTheHistoryOrder)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 3);
    auto panel = MakePanel(1);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    TCompilation* group = panel->GetShownCompilation();
    // Puts the third album into the history behind the first; the check after it makes sure that
    // it did not land on top.
    panel->GetHistory(0)->Insert(albums[2], nullptr, 0, true);
    ASSERT_EQ(panel->GetHistory(0)->GetEntry(0), albums[0]);

    ASSERT_TRUE(panel->ShowAlbum(albums[2], true, true, false, nullptr));
    EXPECT_EQ(panel->GetShownCompilation(), group);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[2]);
    // The kept show moves the focus to the third album but leaves its history entry where it was.
    EXPECT_EQ(panel->GetHistory(0)->GetEntry(0), albums[0]);
}

TEST_F(CompilationRendererTest, AnAlbumWithoutGroupIsNotShown)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    auto panel = MakePanel(1);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    TAlbum loose(root + QStringLiteral("/music"));
    zv::test::AddSong(loose,
                      zv::test::SongSpec(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), 1,
                                         root + QStringLiteral("/music/z.mp3")));
    EXPECT_FALSE(panel->ShowAlbum(&loose, false, true, false, nullptr));
    // A refused album leaves the earlier group on show. With neither an album nor a song there is
    // nothing to look up, and the call fails in the same way.
    EXPECT_EQ(panel->GetShownCompilation(), albums[0]->ArtistGroup);
    EXPECT_FALSE(panel->ShowAlbum(nullptr, false, true, false, nullptr));
}

TEST_F(CompilationRendererTest, ShowAlbumResumesTheRememberedSongAtItsPosition)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1, 4);
    // Registered before the show, this makes the panel open the third song at 41 instead of the
    // first song at its beginning, although the call names no song.
    TPlayInfo::Register(0, albums[0], albums[0]->Songs->GetSong(2), 41);
    auto panel = MakePanel(1);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    ASSERT_FALSE(window.deckPlays.empty());
    EXPECT_EQ(window.deckPlays.back().song, albums[0]->Songs->GetSong(2));
    EXPECT_EQ(window.deckPlays.back().start, 41);
}

TEST_F(CompilationRendererTest, AFullyFilteredAlbumStillPlaysFromItsFirstSong)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1, 3);
    auto panel = MakePanel(1);
    // A reference to the panel's own filter, so the last check reads its live state. The test
    // relies on the made-up songs all failing a filter that wants at least 3 and no unrated songs.
    TFilterRating& rating = *panel->PrimaryInfo->RatingFilter;
    rating.IncludeUnrated = false;
    rating.MinRating = 3;
    rating.Enabled = true;
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, true, nullptr));
    ASSERT_FALSE(window.deckPlays.empty());
    EXPECT_EQ(window.deckPlays.back().song, albums[0]->Songs->GetSong(0));
    // Falling back to the first song must not leave the user's filter switched off.
    EXPECT_TRUE(rating.Enabled);
}

TEST_F(CompilationRendererTest, PlaySongStopsForNoSongAndRefusesAMissingFile)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    auto panel = MakePanel(1);
    // Playing no song counts as success and stops the panel's own deck, number 1.
    EXPECT_TRUE(panel->PlaySong(nullptr, -1, false, true, false, false));
    EXPECT_EQ(window.stops, std::vector<int> {1});
    TSong* song = albums[0]->Songs->GetSong(1);
    // The song object stays in the library while its file is gone; PlaySong then returns false
    // before anything reaches the deck.
    QFile::remove(song->FullPath());
    EXPECT_FALSE(panel->PlaySong(song, -1, false, true, false, false));
    EXPECT_TRUE(window.deckPlays.empty());
}

TEST_F(CompilationRendererTest, PlaySongOfASongWithoutItsTrackRecordIsAnInvalidParameter)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    auto panel = MakePanel(1);
    TSong* song = albums[0]->Songs->GetSong(0);
    song->DropTag();
    // A plain try block is used so that the message can be checked as well as the type. The
    // failure line is reached only if PlaySong returns normally.
    try {
        panel->PlaySong(song, -1, false, true, false, false);
        ADD_FAILURE() << "no exception";
    } catch (const EMP3& e) {
        EXPECT_STREQ(e.what(), "invalid parameter");
    }
    // The exception comes before the deck is asked to play, so no start is recorded.
    EXPECT_TRUE(window.deckPlays.empty());
}

TEST_F(CompilationRendererTest, TheCommandLinePlaylistIsFoundInTheTabFolderAndPlayed)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    const QString file = gPlaylistsDir + QStringLiteral("/road.m3u");
    WritePlaylist(file, {albums[0]->Songs->GetSong(1)});
    auto panel = MakePanel(0);
    ASSERT_TRUE(panel->AddPlaylistFile(0, file));
    auto* playlist = panel->GetHistory(0)->FindPlaylistByPath(file);
    ASSERT_NE(playlist, nullptr);

    // The whole argument list is passed, program name first. A name that matches no playlist of
    // the tab leaves this one unshown; "road.m3u", given without its folder, is matched to the
    // full path added above.
    panel->OpenCommandLinePlaylist({QStringLiteral("zorvane"), QStringLiteral("other.m3u")});
    EXPECT_NE(panel->GetShownCompilation(), playlist);
    panel->OpenCommandLinePlaylist({QStringLiteral("zorvane"), QStringLiteral("road.m3u")});
    EXPECT_EQ(panel->GetShownCompilation(), playlist);
    ASSERT_FALSE(window.deckPlays.empty());
    EXPECT_EQ(window.deckPlays.back().song, albums[0]->Songs->GetSong(1));
    EXPECT_FALSE(window.deckPlays.back().paused);
}

TEST_F(CompilationRendererTest, QueriesAnswerForTheShownAndTheDisplayedList)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 2);
    const auto others = MakeAlbums(QStringLiteral("Bob"), 1);
    auto panel = MakePanel(1);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    EXPECT_TRUE(panel->OwnsCompilation(albums[0]->ArtistGroup));
    EXPECT_FALSE(panel->OwnsCompilation(others[0]->ArtistGroup));
    EXPECT_TRUE(panel->ContainsAlbum(albums[1]));  // in the shown group
    EXPECT_FALSE(panel->ContainsAlbum(others[0]));
    panel->SetRenderMode(1);
    EXPECT_FALSE(panel->ContainsAlbum(albums[1]));  // the album list mode counts the tab only
    // Still found in album list mode, because showing it entered it in the history tab; albums[1]
    // was merely part of the shown group.
    EXPECT_TRUE(panel->ContainsAlbum(albums[0]));
    EXPECT_EQ(panel->GetDisplayedCompilation(), panel->GetShownCompilation());
    EXPECT_FALSE(panel->HasSecondList());

    // The panel belongs to deck 1, so with deck 0 current it counts as inactive and its colours
    // are dimmed. With deck 1 current the factor is 1.0 and DimColor returns the colour unchanged.
    // UpdateDimming is called after each change of deck to bring the factor up to date.
    window.currentDeck = 0;
    panel->UpdateDimming();
    EXPECT_DOUBLE_EQ(panel->Dimming, TCompilationRenderer::kInactiveDimming);
    EXPECT_NE(panel->DimColor(vcl::clRed), vcl::clRed);
    window.currentDeck = 1;
    panel->UpdateDimming();
    EXPECT_DOUBLE_EQ(panel->Dimming, 1.0);
    EXPECT_EQ(panel->DimColor(vcl::clRed), vcl::clRed);
}

}  // namespace
