// The engine's questions about what plays: the song, album and artist of the current deck, of a
// given deck, of the latest song and of the preview deck, as a deck starts, stops and previews.

#include "tests/audio/engine_fixture.h"

namespace zv::test {
namespace {

// Expected albums are taken from the model itself, so the tests compare the same object by address
// and not a copy with equal fields.
class EngineQueries : public EngineFixture {
protected:
    TAlbum* AlbumOfSong(FakeSong* song) const { return model.Album(AsSong(song)); }
    // Writes 441000 frames, far more than these tests play, so a song does not reach its end while
    // the questions are asked.
    FakeSong* TenSeconds(const QString& name, int album, const QString& artist)
    {
        return Song(WriteToneWav(name, 10 * 44100), album, artist);
    }
};

TEST_F(EngineQueries, BeforeAnythingPlayedEveryAnswerIsEmpty)
{
    EXPECT_EQ(engine->GetPlayingSong(), nullptr);
    EXPECT_EQ(engine->GetPlayingAlbum(), nullptr);
    EXPECT_TRUE(engine->GetPlayingArtist().isEmpty());
    EXPECT_EQ(engine->GetLatestAlbum(), nullptr);
    EXPECT_EQ(engine->GetPreviewSong(), nullptr);
    EXPECT_EQ(engine->GetPreviewAlbum(), nullptr);
    EXPECT_FALSE(engine->GetIsPlaying());
    // Decks -1 and 4 lie outside the engine's range. The loop therefore also requires that a bad
    // deck number is answered with null, just as an unused deck is.
    for (int deck : {-1, 0, 1, 2, 3, 4})
        EXPECT_EQ(engine->GetDeckAlbum(deck), nullptr) << deck;
}

TEST_F(EngineQueries, APlayingSongIsTheCurrentDecksWithItsAlbumAndArtist)
{
    FakeSong* song = TenSeconds(QStringLiteral("queries-playing.wav"), 3, QStringLiteral("Nina Oslo"));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(song), 0, false, -1));
    TAlbum* album = AlbumOfSong(song);
    EXPECT_EQ(engine->GetPlayingSong(), AsSong(song));
    EXPECT_EQ(engine->GetPlayingAlbum(), album);
    EXPECT_EQ(engine->GetPlayingArtist(), QStringLiteral("Nina Oslo"));
    EXPECT_EQ(engine->GetLatestAlbum(), album);
    EXPECT_TRUE(engine->GetIsPlaying());
    EXPECT_EQ(engine->GetPreviewSong(), nullptr);
    EXPECT_EQ(engine->GetPreviewAlbum(), nullptr);
}

// One question to IsAlbumOnDeck and the answer it must give while a single song plays on deck 1.
struct OnDeckCase {
    const char* name;
    int deck;  // asked about
    bool sameAlbum;  // asked with the album of deck 1's song, else with another
    bool onDeck;
};

class EngineAlbumOnDeck : public EngineQueries, public ::testing::WithParamInterface<OnDeckCase> {};

TEST_P(EngineAlbumOnDeck, OnlyTheDeckThatHoldsASongOfTheAlbumHasIt)
{
    FakeSong* song = TenSeconds(QStringLiteral("queries-on-deck.wav"), 7, QStringLiteral("A"));
    FakeSong* other = TenSeconds(QStringLiteral("queries-other.wav"), 8, QStringLiteral("A"));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(song), 0, false, -1));
    // Both songs are by artist "A" but lie in albums 7 and 8, so only the album can tell them
    // apart. The other song is never played.
    const TAlbum* asked = AlbumOfSong(GetParam().sameAlbum ? song : other);
    EXPECT_EQ(engine->IsAlbumOnDeck(asked, GetParam().deck), GetParam().onDeck);
    // The deck's own album does not depend on the album asked about. In the case "other_album" the
    // deck is 1, so this must still be the playing song's album although IsAlbumOnDeck answers
    // false. Decks 0, 4 and -1 must not give it.
    EXPECT_EQ(engine->GetDeckAlbum(GetParam().deck) == AlbumOfSong(song), GetParam().deck == 1);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EngineAlbumOnDeck,
                         ::testing::Values(OnDeckCase {"its_deck", 1, true, true},
                                           OnDeckCase {"other_album", 1, false, false},
                                           OnDeckCase {"empty_deck", 0, true, false},
                                           OnDeckCase {"deck_out_of_range", 4, true, false},
                                           OnDeckCase {"no_deck", -1, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EngineQueries, ANullAlbumIsOnNoDeckEvenAnEmptyOne)
{
    // Deck 0 is empty and answers null for its album. A bare comparison of the two would find null
    // equal to null and answer true, so a null album has to be refused on its own.
    EXPECT_FALSE(engine->IsAlbumOnDeck(nullptr, 0));
}

TEST_F(EngineQueries, AStoppedSongIsNoLongerPlayingButStaysTheLatestAndTheDecks)
{
    FakeSong* song = TenSeconds(QStringLiteral("queries-stopped.wav"), 2, QStringLiteral("B"));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(song), 0, false, -1));
    // Stopping ends the playing state but does not empty the deck. The questions about what plays
    // turn empty, while the latest album and the album of deck 1 still name the stopped song.
    engine->StopDeck(1, false, 0, true);
    EXPECT_EQ(engine->GetPlayingSong(), nullptr);
    EXPECT_EQ(engine->GetPlayingAlbum(), nullptr);
    EXPECT_TRUE(engine->GetPlayingArtist().isEmpty());
    EXPECT_FALSE(engine->GetIsPlaying());
    EXPECT_EQ(engine->GetLatestAlbum(), AlbumOfSong(song));
    EXPECT_EQ(engine->GetDeckAlbum(1), AlbumOfSong(song));
}

TEST_F(EngineQueries, ThePreviewSongIsKnownOnlyWhileThePreviewDeckIsCurrent)
{
    FakeSong* main = TenSeconds(QStringLiteral("queries-main.wav"), 1, QStringLiteral("C"));
    FakeSong* preview = TenSeconds(QStringLiteral("queries-preview.wav"), 5, QStringLiteral("D"));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(main), 0, false, -1));
    // The preview becomes the current deck, so the playing artist is now that of the preview song,
    // "D". The song on deck 1 stays loaded there.
    ASSERT_TRUE(engine->TogglePreview(AsSong(preview)));
    EXPECT_EQ(engine->GetPreviewSong(), AsSong(preview));
    EXPECT_EQ(engine->GetPreviewAlbum(), AlbumOfSong(preview));
    EXPECT_EQ(engine->GetPlayingArtist(), QStringLiteral("D"));
    EXPECT_TRUE(engine->IsAlbumOnDeck(AlbumOfSong(main), 1));
    // A null song ends the preview. The main song has to be the playing one again without a second
    // PlaySong.
    ASSERT_TRUE(engine->TogglePreview(nullptr));
    EXPECT_EQ(engine->GetPreviewSong(), nullptr);
    EXPECT_EQ(engine->GetPreviewAlbum(), nullptr);
    EXPECT_EQ(engine->GetPlayingAlbum(), AlbumOfSong(main));
}

}  // namespace
}  // namespace zv::test
