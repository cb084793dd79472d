/*
 * Checks the history entry made from a song in play: what it takes over, which songs in play it
 * recognises and how it finds its song again in the album. The fixture keeps one album with two
 * songs that share artist, album and title, so a test that confuses them shows up at once. Playing
 * wraps a song for the constructor and for Matches.
 */
#include "theater/views/song_history_item.h"

#include "audio/song_in_play.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::test::AddSong;
using zv::test::SongSpec;

class SongHistoryItemTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        album = std::make_unique<TAlbum>(QStringLiteral("/music/a"));
        first = AddSong(*album,
                        SongSpec(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Intro"), 1,
                                 QStringLiteral("/music/a/1.mp3")));
        second = AddSong(*album,
                         SongSpec(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Intro"), 2,
                                  QStringLiteral("/music/a/2.mp3")));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the album is released before the base class takes down what it set
        // up.
        album.reset();
        ModelTest::TearDown();
    }
    static TSongInPlay Playing(TSong* song)
    {
        TSongInPlay inPlay;
        inPlay.Song = song;
        return inPlay;
    }

    std::unique_ptr<TAlbum> album;
    TSong* first = nullptr;
    TSong* second = nullptr;
};

TEST_F(SongHistoryItemTest, SameSongMatchesAndAnotherTrackOfTheSameTitleDoesNot)
{
    const TSongInPlay one = Playing(first);
    const TSongHistoryItem item(&one);
    EXPECT_EQ(item.Album, album.get());
    EXPECT_EQ(item.TrackNumber, 1);
    EXPECT_TRUE(item.Matches(&one));
    // Album and title agree with the first song; only track number and path differ, and that must
    // be enough to refuse the match.
    const TSongInPlay two = Playing(second);
    EXPECT_FALSE(item.Matches(&two));
    EXPECT_FALSE(item.Matches(nullptr));

    // An entry made from null stays empty, with track 0, and its lookup answers null.
    const TSongHistoryItem empty(nullptr);
    EXPECT_EQ(empty.Album, nullptr);
    EXPECT_TRUE(empty.Title.isEmpty());
    EXPECT_EQ(empty.TrackNumber, 0);
    EXPECT_EQ(empty.FindSong(), nullptr);
}

TEST_F(SongHistoryItemTest, FindSongLooksUpTitleAndTrackFromTheAlbumsEnd)
{
    const TSongInPlay one = Playing(first);
    TSongHistoryItem item(&one);
    EXPECT_EQ(item.FindSong(), first);
    // Upper case still finds "Intro", so the title is compared without regard to case, and track 1
    // still picks the first song.
    item.Title = QStringLiteral("INTRO");
    EXPECT_EQ(item.FindSong(), first);
    // Any track: the last song of that title.
    item.TrackNumber = -1;
    EXPECT_EQ(item.FindSong(), second);
    // The album no longer has a song of that title.
    item.Title = QStringLiteral("Outro");
    EXPECT_EQ(item.FindSong(), nullptr);
}

}  // namespace
