/*
 * Checks the texts, keys and folders an album derives from its path, its tag fields and its flags,
 * including the fallbacks when artist or title is unknown. Most tests build a TAlbum on the stack,
 * set public fields directly and compare one getter's result; where songs matter, AddSong attaches
 * them from a TrackSpec. Free functions such as AgeText and RatingText are tested apart from any
 * album. The image store path is the global gImagesDir, so tests that depend on it save it, set it
 * and put it back.
 */
#include "foundation/files/digests.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_texts.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

using AlbumTexts = ModelTest;

TEST_F(AlbumTexts, UnknownArtistShowsTheFolderAbove)
{
    // The artist falls back to the name of the parent folder: for "/music/Queen/Live" that is
    // "Queen", not the album's own folder "Live".
    TAlbum album(QStringLiteral("/music/Queen/Live"));
    album.UnknownArtist = true;
    EXPECT_EQ(album.GetArtistOrFolder(), QStringLiteral("Queen"));
    EXPECT_EQ(album.GetArtistText(), QStringLiteral("Queen"));
}

TEST_F(AlbumTexts, UnknownArtistOfSeveralAlbumsShowsTheFolderItself)
{
    TAlbum album(QStringLiteral("/music/Queen/Live"));
    album.UnknownArtist = true;
    // With several albums in one folder the fallback moves down one level, so the same path now
    // gives "Live" instead of "Queen".
    album.MultiAlbum = true;
    EXPECT_EQ(album.GetArtistOrFolder(), QStringLiteral("Live"));
}

TEST_F(AlbumTexts, UnknownTitleShowsTheFolderWithoutTheArtist)
{
    TAlbum album(QStringLiteral("/music/Queen - Greatest Hits"));
    album.Artist = QStringLiteral("Queen");
    // The folder name starts with the known artist, so "Queen" and the " - " after it are cut and
    // "Greatest Hits" is left.
    album.UnknownTitle = true;
    EXPECT_EQ(album.GetTitleOrFolder(), QStringLiteral("Greatest Hits"));
}

TEST_F(AlbumTexts, VariousArtistsShowAsSuch)
{
    TAlbum album(QStringLiteral("/music/x"));
    album.Artist = QStringLiteral("Abba");
    // The flag wins over the Artist field, which still holds a name.
    album.VariousArtists = true;
    EXPECT_EQ(album.GetArtistText(), QStringLiteral("Various Artists"));
}

TEST_F(AlbumTexts, BestSongTitleScoreLooksAtTheTitlesAlone)
{
    TAlbum album(QStringLiteral("/music/x"));
    album.Artist = QStringLiteral("Various");
    // An album without songs scores 0 for any title, so the score must not divide by the song
    // count unguarded.
    EXPECT_EQ(album.BestSongTitleScore(QStringLiteral("rain")), 0);
    TrackSpec first;
    first.artist = QStringLiteral("Rainbow");
    first.title = QStringLiteral("Sunny days");
    first.path = QStringLiteral("/music/x/01.mp3");
    AddSong(album, first)->CacheFlags |= 1;  // its own artist
    TrackSpec second;
    second.artist = QStringLiteral("Other");
    second.title = QStringLiteral("Purple rain");
    second.path = QStringLiteral("/music/x/02.mp3");
    AddSong(album, second);
    // "rain" is a part of "Purple rain" and scores between 0 and 1, while "sunny days" equals a
    // whole title apart from case and scores exactly 1.0.
    const double word = album.BestSongTitleScore(QStringLiteral("rain"));
    EXPECT_GT(word, 0);
    EXPECT_LT(word, 1.0);
    EXPECT_EQ(album.BestSongTitleScore(QStringLiteral("sunny days")), 1.0);
    // The song's own artist counts for the search score, not here.
    EXPECT_GT(album.GetMatchScore(QStringLiteral("rainbow")), 0);
    EXPECT_EQ(album.BestSongTitleScore(QStringLiteral("rainbow")), 0);
}

TEST_F(AlbumTexts, KeyOfAnEmptyAlbumIsZero)
{
    TAlbum album;
    EXPECT_EQ(album.GetKey(), QStringLiteral("0"));
}

TEST_F(AlbumTexts, KeyIsTheRegisterCrcOfFolderArtistAndTitle)
{
    TAlbum album(QStringLiteral("/music/a"));
    album.Artist = QStringLiteral("Queen");
    album.Title = QStringLiteral("Jazz");
    // The key hashes folder, artist and title joined in this order with no separator, and is the
    // CRC written as a decimal number. Changing the order or adding a separator would change each
    // key, and with it the thumbnail file name built from it.
    const QByteArray bytes("/music/aQueenJazz");
    EXPECT_EQ(album.GetKey(), QString::number(CRC32OfBuffer(bytes.constData(), bytes.size())));
    EXPECT_EQ(album.GetThumbnailName(), album.GetKey() + QStringLiteral(".jpg"));
}

struct AgeCase {
    int days;
    const char* text;
};

class AgeTexts : public ModelTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeTexts, NameTheSpan)
{
    EXPECT_EQ(AgeText(GetParam().days), QString::fromUtf8(GetParam().text));
}

// The values sit on the edges of the spans: 7 days is still "This week" and 8 starts the next one,
// 730 is still "1-2 years" while 800 is counted in whole years. 18249 is one day short of 50 times
// 365, so it gives "49 years" and shows that years are cut, not rounded.
INSTANTIATE_TEST_SUITE_P(Days, AgeTexts,
                         ::testing::Values(AgeCase {0, "This week"}, AgeCase {7, "This week"},
                                           AgeCase {8, "1-4 weeks"}, AgeCase {90, "1-3 months"},
                                           AgeCase {365, "6-12 months"}, AgeCase {730, "1-2 years"},
                                           AgeCase {800, "2 years"}, AgeCase {18249, "49 years"},
                                           AgeCase {20000, "never"}));

TEST_F(AlbumTexts, AverageRatingCountsUnratedSongsAsTheAlbumsDefault)
{
    TAlbum album(QStringLiteral("/music/a"));
    TrackSpec spec;
    AddSong(album, spec)->SetRating(1);
    spec.path = QStringLiteral("/music/a/2.mp3");
    AddSong(album, spec);
    // A mean of 3.0 over two songs needs a sum of 6, so next to the song rated 1 the unrated song
    // enters as 5 instead of being skipped.
    EXPECT_DOUBLE_EQ(album.GetAverageRating(), 3.0);
    EXPECT_EQ(album.GetAverageRatingText(), QStringLiteral("3.00"));
}

TEST_F(AlbumTexts, RatingTextClampsTheRating)
{
    // Ratings below the range take the lowest text and those above it take the highest: -7 reads
    // as "Unrated" and 9 as the same "Best" that 3 gives.
    EXPECT_EQ(RatingText(-7), QStringLiteral("Unrated"));
    EXPECT_EQ(RatingText(3), QStringLiteral("Best"));
    EXPECT_EQ(RatingText(9), QStringLiteral("Best"));
}

TEST_F(AlbumTexts, SplitAlbumKeepsItsPicturesInTheStore)
{
    // The directory is global and shared with other tests. The checks below are EXPECTs, which
    // carry on after a failure, so the restoring line at the end is still reached.
    const QString images = gImagesDir;
    gImagesDir = QStringLiteral("/data/images");
    TAlbum album(QStringLiteral("/music/singles"));
    album.Artist = QStringLiteral("Queen");
    album.Title = QStringLiteral("Jazz");
    EXPECT_EQ(album.GetPictureFolder(), QStringLiteral("/music/singles"));
    album.IsSplit = true;
    // A split album shares its folder with others, so its pictures go to a path made of the
    // lower-cased artist and title below the image store.
    EXPECT_EQ(album.GetPictureFolder(), QStringLiteral("/data/images/queen/jazz"));
    gImagesDir = images;
}

TEST_F(AlbumTexts, PlaylistIsRecognisedByFolderOrTitle)
{
    TAlbum byFolder(QStringLiteral("/lists/Party.M3U"));
    TAlbum byTitle(QStringLiteral("/music/a"));
    byTitle.Title = QStringLiteral("best.m3u");
    TAlbum plain(QStringLiteral("/music/a"));
    EXPECT_TRUE(byFolder.IsPlaylist());
    EXPECT_TRUE(byTitle.IsPlaylist());
    EXPECT_FALSE(plain.IsPlaylist());

    // "m3u" in any case, anywhere in the text; near misses and look-alikes are none.
    const std::pair<const char*, bool> titles[] = {
        {"m3u", true},
        {"M3U", true},
        {"Mix.m3U", true},
        {"a/M3u lists/x", true},
        {"mm3uu", true},
        {"", false},
        {"m3", false},
        {"3u", false},
        {"m 3u", false},
        {"m3v", false},
        {"n3u", false},
        {"\xc2\xb5\x33u", false},  // the micro sign is no "m"
        {"\xef\xbd\x8d\x33u", false},  // nor is the full-width one
    };
    for (const auto& [title, playlist] : titles) {
        TAlbum album(QStringLiteral("/music/a"));
        // Decoding as UTF-8 turns the byte escapes into single look-alike characters. Their "3" is
        // spelled \x33 because a plain 3 after a hex escape would be read as one more hex digit.
        album.Title = QString::fromUtf8(title);
        EXPECT_EQ(album.IsPlaylist(), playlist) << title;
    }
}

TEST_F(AlbumTexts, PlaylistTitleShowsTheFileBaseName)
{
    // Title and folder both hold the playlist's path. GetTitleText cuts directory and extension,
    // while GetTitleOrFolder cuts the directory alone.
    TCompilation playlist(QStringLiteral("/lists/Party Mix.m3u"), QStringLiteral("/lists/Party Mix.m3u"));
    EXPECT_EQ(playlist.GetTitleText(), QStringLiteral("Party Mix"));
    EXPECT_EQ(playlist.GetTitleOrFolder(), QStringLiteral("Party Mix.m3u"));
}

TEST_F(AlbumTexts, AgeOfAnAlbumIsCountedInWholeDays)
{
    TAlbum album;
    album.NewestCreationTime = album.NewestWriteTime = 1000;
    // One day in units of 100 nanoseconds: 86400 seconds times 10000000. The extra third of a day
    // below must be dropped, so that 8 days and 8 hours count as 8.
    const uint64_t day = 864000000000ull;
    EXPECT_EQ(album.GetAgeText(1000 + 8 * day + day / 3), QStringLiteral("1-4 weeks"));
    // With no time passed since the newest date the text is empty, not "This week".
    EXPECT_EQ(album.GetAgeText(1000), QString());
}

TEST_F(AlbumTexts, AverageBitrateIsRounded)
{
    TAlbum album(QStringLiteral("/music/a"));
    TrackSpec spec;
    AddSong(album, spec)->Tag->Bitrate = 128;
    spec.path = QStringLiteral("/music/a/2.mp3");
    AddSong(album, spec)->Tag->Bitrate = 193;
    // (128 + 193) / 2 is 160.5, which rounds up to 161; an integer division would give 160.
    EXPECT_EQ(album.GetAverageBitrate(), 161);
}

}  // namespace

namespace {

// Points the image store at a fixed directory for the length of one test, so the expected paths
// don't depend on the machine.
class ArtistFolders : public AlbumTexts {
protected:
    void SetUp() override
    {
        AlbumTexts::SetUp();
        images = gImagesDir;
        gImagesDir = QStringLiteral("/data/images");
    }

    void TearDown() override
    {
        gImagesDir = images;
        AlbumTexts::TearDown();
    }

    // The directory in force before the test, written back in TearDown.
    QString images;
};

TEST_F(ArtistFolders, AlbumUsesItsGroupsArtistAndASongOfVariousArtistsItsOwn)
{
    TCompilation group {QString(), QString()};
    group.Artist = QStringLiteral("The Beatles");
    TAlbum album(QStringLiteral("/music/b"));
    album.Artist = QStringLiteral("Beatles, The");
    // The name used comes from the group: "The Beatles" loses its leading article and is
    // lower-cased to "beatles".
    album.ArtistGroup = &group;
    EXPECT_EQ(TArtist::GetImageFolder(&album), QStringLiteral("/data/images/beatles"));
    TAlbum various(QStringLiteral("/music/v"));
    // On an album of various artists the song's own artist names the folder, here "Cher". Without
    // one the folder is "unknown", and a null item gives an empty path.
    various.VariousArtists = true;
    TrackSpec spec;
    spec.artist = QStringLiteral("Cher");
    std::unique_ptr<TSong> song(MakeSong(&various, spec));
    EXPECT_EQ(TArtist::GetImageFolder(song.get()), QStringLiteral("/data/images/cher"));
    spec.artist.clear();
    std::unique_ptr<TSong> nameless(MakeSong(&various, spec));
    EXPECT_EQ(TArtist::GetImageFolder(nameless.get()), QStringLiteral("/data/images/unknown"));
    EXPECT_EQ(TArtist::GetImageFolder(nullptr), QString());
}

TEST_F(ArtistFolders, CollectsTheFoldersNamedAfterTheArtist)
{
    TCompilation group {QString(), QString()};
    group.Artist = QStringLiteral("queen");
    TAlbum jazz(QStringLiteral("/music/Queen/Jazz"));
    TAlbum live(QStringLiteral("/music/Queen/Live/CD1"));
    TAlbum other(QStringLiteral("/music/Mixed/Hits"));
    for (TAlbum* album : {&jazz, &live, &other}) {
        album->Artist = QStringLiteral("Queen");
        album->ArtistGroup = &group;
        group.Members->Append(album);
    }
    QStringList folders;
    // The result counts the folders found. Jazz and Live both lie below "/music/Queen" and add it
    // once, even though Live is two levels deeper; Mixed has no folder named after the artist and
    // adds nothing. With the image store's own folder in front that makes 2.
    EXPECT_EQ(TArtist::CollectImageFolders(&jazz, folders), 2);
    EXPECT_EQ(folders, (QStringList {QStringLiteral("/data/images/queen"), QStringLiteral("/music/Queen")}));
    // The albums are declared after the group and so are destroyed before it; emptying the list
    // keeps the group from holding pointers to dead albums.
    group.Members->Clear();
}

}  // namespace
