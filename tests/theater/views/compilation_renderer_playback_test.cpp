/*
 * Each test builds a panel in front of a test window, asks it for the next, previous, random or
 * numbered song, and judges the answer by window.deckPlays, the window's record of songs sent to a
 * deck. Showing an album first matters, because it makes that album's first song the current one
 * from which the later steps count. RepeatAll and RandomPlay on the panel decide what happens at
 * the ends of the list. Missing songs are made by deleting their files from disk while the songs
 * stay in the album.
 */
#include "theater/views/compilation_renderer.h"

#include "audio/song_in_play.h"
#include "foundation/system/settings_store.h"
#include "library/filters/rating_filter.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/prompt.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/comp_render_info_set.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>

namespace {

class PanelPlaybackTest : public zv::test::ShownPanelTest {
protected:
    // The artist panel showing one album of Songs songs; its first song is opened paused.
    TAlbum* ShowOneAlbum(int songs)
    {
        panel = MakePanel(1);
        TAlbum* album = MakeAlbums(QStringLiteral("Ann"), 1, songs)[0];
        EXPECT_TRUE(panel->ShowAlbum(album, false, true, false, nullptr));
        return album;
    }
    // Null when nothing has been played, so a comparison with a song fails cleanly instead of
    // reading the back of an empty record.
    TSong* LastPlayed() const { return window.deckPlays.empty() ? nullptr : window.deckPlays.back().song; }
    // Also false when nothing has been played, so expecting false here says a song is running only
    // together with a check that one was played at all.
    bool LastPaused() const { return !window.deckPlays.empty() && window.deckPlays.back().paused; }
};

// One input and one expected result: repeat is set on the panel, and paused is how the first song
// must then arrive on the deck.
struct EndCase {
    bool repeat;
    bool paused;
};

class EndOfList : public PanelPlaybackTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfList, NextAfterTheLastSongGoesBackToTheFirst)
{
    const EndCase c = GetParam();
    TAlbum* album = ShowOneAlbum(3);
    panel->RepeatAll = c.repeat;
    // Makes the last of the three songs (index 2) the current one, so that the next step has to
    // cross the end of the list.
    ASSERT_TRUE(panel->PlaySong(album->Songs->GetSong(2), -1, false, true, false, false));
    ASSERT_TRUE(panel->PlayNextSong(true));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(0));
    // Both cases return to song 0 and only the pause flag tells them apart: with repeat the music
    // goes on, without it the song is opened but held.
    EXPECT_EQ(LastPaused(), c.paused);
}

INSTANTIATE_TEST_SUITE_P(Repeat, EndOfList, ::testing::Values(EndCase {false, true}, EndCase {true, false}));

TEST_F(PanelPlaybackTest, SequentialNextAndPreviousFollowTheList)
{
    TAlbum* album = ShowOneAlbum(3);
    ASSERT_TRUE(panel->PlayNextSong(false));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(1));
    ASSERT_TRUE(panel->PlayPreviousSong(false));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(0));
    // Before the first song comes the last with repeat, the first itself without.
    EXPECT_EQ(panel->AdjacentSong(album->Songs->GetSong(0), false), album->Songs->GetSong(2));
    // The panel starts with repeat on, which is why the check above wraps from song 0 to song 2.
    // Only from here on is the start of the list a real end.
    panel->RepeatAll = false;
    EXPECT_EQ(panel->AdjacentSong(album->Songs->GetSong(0), false), album->Songs->GetSong(0));
    EXPECT_FALSE(panel->PlayPreviousSong(false));
}

TEST_F(PanelPlaybackTest, ARandomRoundNeverRepeatsASong)
{
    TAlbum* album = ShowOneAlbum(6);
    panel->RandomPlay = true;
    // The song opened by ShowOneAlbum already counts as chosen in this round, so the set starts
    // with it and five picks use up the six songs.
    std::set<TSong*> chosen {album->Songs->GetSong(0)};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(panel->PlayNextSong(false));
        // The insertion reports false for a song already in the set, so a repeated pick fails at
        // the very step that made it.
        EXPECT_TRUE(chosen.insert(LastPlayed()).second) << "pick " << i;
    }
    // Every song was chosen: without repeat playback stays where it is, with repeat a new round
    // starts.
    panel->RepeatAll = false;
    EXPECT_EQ(panel->GetNextSong(LastPlayed(), false), LastPlayed());
    panel->RepeatAll = true;
    TSong* next = panel->GetNextSong(LastPlayed(), true);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, LastPlayed());
}

// A shown song whose file is gone gives way to the next song whose file is there, in the list's
// order: past the last only with repeat.
TEST_F(PanelPlaybackTest, ShowingASongWhoseFileIsGoneStartsTheNextOneThere)
{
    struct Case {
        const char* artist;
        bool repeat;
        int started;  // the song played, -1 none
    };
    // Songs 2 and 3 are gone and song 2 is asked for. With repeat the search passes 3, wraps and
    // starts song 0; without repeat it ends after 3 and starts none.
    for (const Case c : {Case {"Bo", true, 0}, Case {"Cy", false, -1}}) {
        SCOPED_TRACE(c.artist);
        panel = MakePanel(1);
        panel->RepeatAll = c.repeat;
        TAlbum* album = MakeAlbums(QString::fromLatin1(c.artist), 1, 4)[0];
        for (int i : {2, 3})
            QFile::remove(album->Songs->GetSong(i)->FullPath());
        // The window and its record serve both cases, so only plays added after this count are
        // looked at.
        const std::size_t plays = window.deckPlays.size();
        panel->ShowAlbum(album, false, true, false, album->Songs->GetSong(2));
        if (c.started < 0) {
            EXPECT_EQ(window.deckPlays.size(), plays);
        } else {
            ASSERT_EQ(window.deckPlays.size(), plays + 1);
            EXPECT_EQ(LastPlayed(), album->Songs->GetSong(c.started));
        }
    }
}

TEST_F(PanelPlaybackTest, MissingFilesAreSkippedAndAClickOnOneIsReported)
{
    TAlbum* album = ShowOneAlbum(4);
    for (int i : {1, 2})
        QFile::remove(album->Songs->GetSong(i)->FullPath());
    // From song 0 the step passes over the deleted songs 1 and 2 and lands on 3.
    ASSERT_TRUE(panel->PlayNextSong(false));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(3));

    // It has to exist before the click, so that the message the click causes ends up in Asked().
    vcl::ScriptedPrompt prompt;
    const std::size_t plays = window.deckPlays.size();
    panel->PlaySongClicked(album->Songs->GetSong(1));
    EXPECT_EQ(window.deckPlays.size(), plays);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("File not found"));
    EXPECT_EQ(prompt.Asked()[0].text,
              QStringLiteral("Song file not found:\r\n\"") + album->Songs->GetSong(1)->FullPath()
                  + QStringLiteral("\"\r\n\r\nIt might have been deleted, renamed or gone "
                                   "offline."));
    panel->PlaySongClicked(album->Songs->GetSong(3));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(3));
    EXPECT_FALSE(LastPaused());
}

TEST_F(PanelPlaybackTest, StartPlaybackGivesUpWhenEveryFileIsMissing)
{
    TAlbum* album = ShowOneAlbum(3);
    for (int i = 0; i < 3; ++i)
        QFile::remove(album->Songs->GetSong(i)->FullPath());
    // With repeat on, a search that only kept wrapping would never find a file to stop at, so
    // these calls also show that it ends, in list order and in random order.
    for (bool random : {false, true}) {
        panel->RandomPlay = random;
        panel->RepeatAll = false;
        EXPECT_FALSE(panel->StartPlayback(true, false, false, true)) << random;
        panel->RepeatAll = true;
        EXPECT_FALSE(panel->StartPlayback(false, false, false, true)) << random;
    }
}

TEST_F(PanelPlaybackTest, PlayAlbumWithRandomIsSavedAndMakesTheDeckCurrent)
{
    panel = MakePanel(1);
    auto settings = MakeSettings();
    panel->LoadSettings(*settings, QStringLiteral("Preview"), QString(), QString(), false);
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 2, 3);
    panel->PlayAlbum(albums[1], true, false);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[1]);
    EXPECT_EQ(window.currentDeck, 1);
    ASSERT_NE(LastPlayed(), nullptr);
    EXPECT_FALSE(LastPaused());
    panel->SaveSettings(*settings, false);
    // Reads from the section name given to LoadSettings. The default passed below is false, so a
    // true result can come only from the value that was saved.
    settings->SetSection(QStringLiteral("Preview"));
    EXPECT_TRUE(settings->ReadBoolValue(QStringLiteral("Random Play"), false));

    // Best songs only: no song is rated, yet one starts, in order.
    const std::size_t plays = window.deckPlays.size();
    panel->PlayAlbum(albums[0], false, true);
    EXPECT_FALSE(panel->RandomPlay);
    EXPECT_FALSE(panel->PrimaryInfo->RatingFilter->IncludeUnrated);
    EXPECT_EQ(panel->PrimaryInfo->RatingFilter->MinRating, 2);
    ASSERT_GT(window.deckPlays.size(), plays);
    ASSERT_NE(LastPlayed(), nullptr);
    // Checks that the song is the first of its own album, which shows list order without relying
    // on the song's name.
    EXPECT_EQ(LastPlayed()->Album->Songs->GetSong(0), LastPlayed());
    EXPECT_FALSE(LastPaused());
}

TEST_F(PanelPlaybackTest, ThePlayedSongStackGivesThePreviousSong)
{
    TAlbum* album = ShowOneAlbum(3);
    TSongInPlay record;
    // The same record object is reused for each song. Adding 2, 2 and 0 leaves two entries,
    // because a song equal to the latest one is not stacked again, and the null added afterwards
    // is ignored.
    for (int i : {2, 2, 0}) {
        record.Song = album->Songs->GetSong(i);
        panel->AddPlayedSong(&record);
    }
    panel->AddPlayedSong(nullptr);
    ASSERT_EQ(panel->PlayedSongs.size(), 2u);
    // The song in play is the newest entry, so going back must pass over it and reach song 2.
    window.inPlay.Song = album->Songs->GetSong(0);
    ASSERT_TRUE(panel->PlayPreviousSong(true));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(2));
    EXPECT_EQ(panel->PlayedSongs.size(), 1u);
    // With a single entry left there is nothing earlier to return to.
    EXPECT_FALSE(panel->PlayPreviousSong(true));
}

TEST_F(PanelPlaybackTest, PlayTrackNumberCountsThePanelsSongs)
{
    TAlbum* album = ShowOneAlbum(4);
    // Track numbers count from one, so 3 is index 2. Zero is taken as the first song, while 9 in a
    // list of four is refused.
    ASSERT_TRUE(panel->PlayTrackNumber(3));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(2));
    ASSERT_TRUE(panel->PlayTrackNumber(0));
    EXPECT_EQ(LastPlayed(), album->Songs->GetSong(0));
    EXPECT_FALSE(panel->PlayTrackNumber(9));
}

}  // namespace
