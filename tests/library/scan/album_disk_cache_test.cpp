/*
 * Checks that the album cache turns its text lines into albums and songs and writes the same bytes
 * back. A test puts hand-made lines into a file, Load() fills the global library from it, and the
 * test then looks at the albums or at the file Save() wrote. Save() needs an enabled cache that is
 * marked as modified, so tests of its output set that mark or rely on a load that dropped
 * something. The library and the file manager are globals shared by the tests, and TearDown()
 * clears both.
 */
#include "library/scan/album_disk_cache.h"

#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "tags/facade/mp3_tag.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two album lines written by hand from the format: an album of ABBA with its flag word 0 and a
// song with an artist of its own, and an album without title whose flag word holds IsSplit and
// the chosen song order 6 (512 + 6 x 1024 + 16), its song carrying album title and year and no
// genre (255).
const QByteArray kAbbaLine = QByteArrayLiteral("0\x1F/music/ABBA/Arrival\x1F"
                                               "Arrival\x1E"
                                               "ABBA\x1E"
                                               "1976\x1E"
                                               "Pop\x1E"
                                               "-2\x1E"
                                               "132000000000000000\x1E"
                                               "132000000000000001\x1E"
                                               "0\x1E"
                                               "\x1F"
                                               "01 - When I Kissed the Teacher.mp3\x1E"
                                               "1\x1E"
                                               "When I Kissed the Teacher\x1E"
                                               "181\x1E"
                                               "13\x1E"
                                               "0\x1E"
                                               "132000000000000000\x1E"
                                               "132000000000000001\x1E"
                                               "\x1E"
                                               "\x1E"
                                               "\x1E"
                                               "4200000\x1E"
                                               "192\x1E"
                                               "\x1F"
                                               "02 - Dum Dum Diddle.mp3\x1E"
                                               "2\x1E"
                                               "Dum Dum Diddle\x1E"
                                               "172\x1E"
                                               "13\x1E"
                                               "0\x1E"
                                               "131000000000000000\x1E"
                                               "131000000000000001\x1E"
                                               "Benny\x1E"
                                               "\x1E"
                                               "1977\x1E"
                                               "4100000\x1E"
                                               "192\x1E"
                                               "\r\n");
// The title is a single blank, which stands for an empty title and is written back as a blank. The
// song has no artist of its own and takes the album's. The literals are broken up because a hex
// escape swallows every hex digit after it: "\x1E" directly followed by "A" would be read as one
// escape.
const QByteArray kQueenLine = QByteArrayLiteral("0\x1F/music/Queen/Jazz\x1F"
                                                " \x1E"
                                                "Queen\x1E"
                                                "0\x1E"
                                                "\x1E"
                                                "3\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "6672\x1E"
                                                "\x1F"
                                                "Jazz 01.mp3\x1E"
                                                "1\x1E"
                                                "Mustapha\x1E"
                                                "183\x1E"
                                                "255\x1E"
                                                "5\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "\x1E"
                                                "Jazz\x1E"
                                                "1978\x1E"
                                                "3000000\x1E"
                                                "256\x1E"
                                                "\r\n");

// Texts beyond ASCII everywhere a record holds one: the album's title and artist, a song's own
// artist and album title, its title, a genre name outside the table and its file name.
const QByteArray kBjorkLine = QByteArrayLiteral("0\x1F/music/Bj\xC3\xB6rk/Homog\xC3\xA9nic\x1F"
                                                "Homog\xC3\xA9nic\x1E"
                                                "Bj\xC3\xB6rk\x1E"
                                                "1997\x1E"
                                                "\xC3\x89"
                                                "lectronique\x1E"
                                                "-2\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "\x1F"
                                                "01 J\xC3\xB3ga.mp3\x1E"
                                                "1\x1E"
                                                "J\xC3\xB3ga \xE2\x80\x93 live\x1E"
                                                "305\x1E"
                                                "\xC3\x89"
                                                "lectronique \xC3\xA0 part\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "\x1E"
                                                "\x1E"
                                                "\x1E"
                                                "5000000\x1E"
                                                "320\x1E"
                                                "\x1F"
                                                "02 Hunter.mp3\x1E"
                                                "2\x1E"
                                                "Hunter\x1E"
                                                "255\x1E"
                                                "255\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "0\x1E"
                                                "Bj\xC3\xB6rk & Mark Bell\x1E"
                                                "Homog\xC3\xA9nic (\xC3\xA9"
                                                "dition)\x1E"
                                                "\x1E"
                                                "4000000\x1E"
                                                "256\x1E"
                                                "\r\n");

// Cache bytes as a text whose separators show in a failure: 0x1E as "|", 0x1F as "^".
std::string shown(QByteArray bytes)
{
    // Takes the bytes by value, so the replacements work on a copy and the caller's data stays as
    // it was.
    return bytes.replace('\x1E', '|').replace('\x1F', '^').toStdString();
}

// Gives every test an enabled cache and a folder of its own, with the global library as the place
// albums are loaded into.
class AlbumDiskCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLibraryModel();
        // The folder carries the name of the running test, so files of one test, such as a saved
        // cache or a log, are not found by another.
        folder_ = zv::test::TempEnv::root() + QStringLiteral("/cache-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(folder_);
    }

    void TearDown() override
    {
        // Some tests point gFileManager at a manager on their own stack. That object is already
        // gone when TearDown() runs, so the pointer must not be kept for the next test.
        gFileManager = nullptr;
        // The library outlives the fixture. Albums left in it would be counted by the next test.
        library().ClearAndFreeAll(true);
    }

    static TAlbumList& library() { return *gLibraryCompilation->Members; }

    // Passes writeFile a relative path such as "cache-LinesAreSavedInByteOrder/MusicDB.mpc". The
    // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = zv::test::writeFile(
            QFileInfo(folder_).fileName() + QLatin1Char('/') + QString::fromLatin1(name), bytes);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }

    // Loads the bytes into the library.
    TAlbumDiskCache& load(const QByteArray& bytes)
    {
        // Just the cache file is written, without a digest beside it. The tests expect such a file
        // to load all the same.
        cache_.Load(&library(), write("MusicDB.mpc", bytes));
        return cache_;
    }

    QString folder_;
    TAlbumDiskCache cache_ {true};
};

}  // namespace

// The three lines are already in the order a save gives them, "/music/ABBA" before "/music/Bj"
// before "/music/Queen", so the saved file can be compared with the input as it stands.
TEST_F(AlbumDiskCacheTest, AFileWrittenByHandLoadsAndSavesByteForByte)
{
    load(kAbbaLine + kBjorkLine + kQueenLine);
    ASSERT_EQ(cache_.Count, 3);
    // Nothing has changed since the load, so without this mark there would be nothing to save.
    cache_.SetModified(true);
    const QString saved = folder_ + QStringLiteral("/saved.mpc");
    ASSERT_TRUE(cache_.Save(saved));
    EXPECT_EQ(shown(zv::test::readFile(saved)), shown(kAbbaLine + kBjorkLine + kQueenLine));
}

// The lines go in the wrong way round. They first differ after "/music/", where "A" (0x41) sorts
// before "Q" (0x51). Save() without a path writes to the file that was loaded.
TEST_F(AlbumDiskCacheTest, LinesAreSavedInByteOrder)
{
    load(kQueenLine + kAbbaLine);
    cache_.SetModified(true);
    ASSERT_TRUE(cache_.Save());
    EXPECT_EQ(shown(zv::test::readFile(cache_.FileName)), shown(kAbbaLine + kQueenLine));
}

// The two times need 64 bits and differ by 1 in the last digit, so a swap of the fields or a loss
// of precision would show.
TEST_F(AlbumDiskCacheTest, TheAlbumRecordGivesTheAlbumsFields)
{
    load(kAbbaLine + kQueenLine);
    ASSERT_EQ(library().Count(), 2);
    const TAlbum& abba = *library().GetAlbum(0);
    EXPECT_EQ(abba.Folder, QStringLiteral("/music/ABBA/Arrival"));
    EXPECT_EQ(abba.Title, QStringLiteral("Arrival"));
    EXPECT_EQ(abba.Artist, QStringLiteral("ABBA"));
    EXPECT_EQ(abba.Year, 1976);
    EXPECT_EQ(abba.Genre, QStringLiteral("Pop"));
    EXPECT_EQ(abba.Rating, -2);
    EXPECT_EQ(abba.NewestCreationTime, 132000000000000000u);
    EXPECT_EQ(abba.NewestWriteTime, 132000000000000001u);
    EXPECT_TRUE(abba.RatingLoaded);
    EXPECT_EQ(abba.Songs->Count(), 2);
}

// The song order is part of the flag word, and a word of 0 must read as -1, not as order 0.
TEST_F(AlbumDiskCacheTest, FlagWordZeroLeavesEveryFlagOffAndTheSongOrderAutomatic)
{
    load(kAbbaLine);
    const TAlbum& abba = *library().GetAlbum(0);
    EXPECT_FALSE(abba.MultiAlbum);
    EXPECT_FALSE(abba.VariousArtists);
    EXPECT_FALSE(abba.UnknownArtist);
    EXPECT_FALSE(abba.UnknownTitle);
    EXPECT_FALSE(abba.IsSplit);
    EXPECT_EQ(abba.SongOrder, -1);
}

// The flag word 6672 divided by 1024 gives the order 6, and the remaining 528 is 512 + 16.
TEST_F(AlbumDiskCacheTest, ABlankTitleAndAChosenSongOrderReadBack)
{
    load(kQueenLine);
    const TAlbum& jazz = *library().GetAlbum(0);
    EXPECT_EQ(jazz.Title, QString());
    EXPECT_EQ(jazz.SongOrder, 6);
    EXPECT_TRUE(jazz.IsSplit);
    EXPECT_EQ(jazz.Rating, 3);
}

// The first song's artist field is empty, so it answers with the album's ABBA. The second stores
// Benny and 1977, which must win over the album's artist and its year 1976. The full path is put
// together from the album's folder and the song's file name.
TEST_F(AlbumDiskCacheTest, SongsTakeTheAlbumsValuesUnlessTheirOwnAreStored)
{
    load(kAbbaLine);
    const TSongList& songs = *library().GetAlbum(0)->Songs;
    const TMP3Tag& first = *songs.GetSong(0)->Tag;
    const TMP3Tag& second = *songs.GetSong(1)->Tag;
    EXPECT_EQ(first.FullPath(), QStringLiteral("/music/ABBA/Arrival/01 - When I Kissed the Teacher.mp3"));
    EXPECT_EQ(first.Artist(), QStringLiteral("ABBA"));
    EXPECT_EQ(second.Artist(), QStringLiteral("Benny"));
    EXPECT_EQ(second.Year(), QStringLiteral("1977"));
    EXPECT_EQ(second.Duration, 172u);
}

// Each case breaks one rule of the line format, and the expected result is an empty library
// instead of a half-filled album.
TEST_F(AlbumDiskCacheTest, DamagedLinesAreDroppedOneByOne)
{
    struct Case {
        const char* name;
        QByteArray line;
    };
    // The record starting with 0x1E has a title field without even the blank that kQueenLine uses
    // for an empty title. The last case is a complete album that lacks just its CR LF, as in a
    // file cut off at the end.
    const Case cases[] = {
        {"no 0x1F at all", "0 /music/x Title\r\n"},
        {"a folder of one character",
         "0\x1F/\x1F"
         "T\x1E"
         "A\x1E"
         "0\x1E"
         "\x1E"
         "-2\x1E"
         "0\x1E"
         "0\x1E"
         "0\x1E"
         "\x1F"
         "a.mp3\x1E"
         "1\x1E"
         "T\x1E"
         "100\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\r\n"},
        {"a record starting with 0x1E",
         "0\x1F/music/x\x1F\x1E"
         "A\x1E\r\n"},
        {"a ninth album field before the songs",
         "0\x1F/music/x\x1F"
         "T\x1E"
         "A\x1E"
         "0\x1E"
         "\x1E"
         "-2\x1E"
         "0\x1E"
         "0\x1E"
         "0\x1E"
         "extra\x1E"
         "\x1F"
         "a.mp3\x1E"
         "1\x1E"
         "T\x1E"
         "100\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\r\n"},
        {"songs without length and title",
         "0\x1F/music/x\x1F"
         "T\x1E"
         "A\x1E"
         "0\x1E"
         "\x1E"
         "-2\x1E"
         "0\x1E"
         "0\x1E"
         "0\x1E"
         "\x1F"
         "a.mp3\x1E"
         "1\x1E"
         "\x1E"
         "0\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\r\n"},
        {"no CR LF after the last line", kAbbaLine.chopped(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each load, so that an album let in by one case is not counted again in
        // the next.
        library().ClearAndFreeAll(true);
        load(c.line);
        EXPECT_EQ(library().Count(), 0);
    }
}

TEST_F(AlbumDiskCacheTest, AZeroByteReadsAs0x14AndIsLogged)
{
    const QString log = folder_ + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(log));
    QByteArray line = kAbbaLine;
    // The length 9 is given because the text holds a zero byte, at which a plain C string would
    // end. The 0x1E in the search text limits the change to the title: in the folder, "Arrival" is
    // followed by 0x1F.
    line.replace("Arrival\x1E", QByteArray("Arri\0val\x1E", 9));
    load(line);
    // The log is closed before it is read back below.
    CloseLog();
    ASSERT_EQ(library().Count(), 1);
    EXPECT_EQ(library().GetAlbum(0)->Title, QStringLiteral("Arri\x14val"));
    EXPECT_TRUE(zv::test::readFile(log).contains("MusicDB: found Zero"));
}

// With /music/ABBA as the start directory the Queen album lies outside and is dropped during the
// load. SetModified() is not called here: Save() succeeds because the drop itself marked the cache
// as modified.
TEST_F(AlbumDiskCacheTest, AFolderOutsideTheStartDirectoriesIsDroppedAndTheNextSaveRewrites)
{
    TFileManager manager(0);
    manager.AddStartDirectory(QStringLiteral("/music/ABBA"));
    gFileManager = &manager;
    load(kAbbaLine + kQueenLine);
    EXPECT_EQ(library().Count(), 1);
    ASSERT_TRUE(cache_.Save());
    EXPECT_EQ(shown(zv::test::readFile(cache_.FileName)), shown(kAbbaLine));
}

// A file manager exists but has no start directories. An empty list must not count as "everything
// is outside", and the cache must not be marked for a rewrite.
TEST_F(AlbumDiskCacheTest, WithoutStartDirectoriesNothingIsDropped)
{
    TFileManager manager(0);
    gFileManager = &manager;
    load(kAbbaLine + kQueenLine);
    EXPECT_EQ(library().Count(), 2);
    EXPECT_FALSE(cache_.Modified);
}

// The eleven albums, "Album 10" to "Album 20", share the parent /music/ABBA, which is expected as
// the guessed start directory. The manager has none before the load.
TEST_F(AlbumDiskCacheTest, StartDirectoriesAreGuessedOnceTheCacheHasLoaded)
{
    QByteArray lines;
    for (int i = 10; i < 21; ++i)
        lines += QByteArray(kAbbaLine).replace("/music/ABBA/Arrival",
                                               "/music/ABBA/Album " + QByteArray::number(i));
    TFileManager manager(0);
    gFileManager = &manager;
    // OpenGlobal() leaves the new cache in gAlbumDiskCache. The test deletes it and resets the
    // pointer, since TearDown() does not.
    TAlbumDiskCache::OpenGlobal(true, &library(), write("MusicDB.mpc", lines));
    EXPECT_EQ(gAlbumDiskCache->Count, 11);
    EXPECT_EQ(manager.GetStartDirectory(0), QStringLiteral("/music/ABBA"));
    delete gAlbumDiskCache;
    gAlbumDiskCache = nullptr;
}

// The first save clears the modified mark, so the second has nothing to do and returns false.
TEST_F(AlbumDiskCacheTest, SavingTwiceWithoutAChangeWritesOnce)
{
    load(kAbbaLine);
    cache_.SetModified(true);
    EXPECT_TRUE(cache_.Save());
    EXPECT_FALSE(cache_.Save());
}

// The file holds a valid album, so the empty library is due to the false given to the constructor.
// Marking the cache as modified does not make it save either.
TEST_F(AlbumDiskCacheTest, ADisabledCacheNeitherLoadsNorSaves)
{
    TAlbumDiskCache disabled(false);
    disabled.Load(&library(), write("MusicDB.mpc", kAbbaLine));
    EXPECT_EQ(library().Count(), 0);
    disabled.SetModified(true);
    EXPECT_FALSE(disabled.Save(folder_ + QStringLiteral("/never.mpc")));
}

TEST_F(AlbumDiskCacheTest, ARepeatedFolderAForeignFileNameAndATitleWithCRLoadAsOneAlbum)
{
    // The second line repeats the folder; the file name holds the Latin-1 byte 0xE9, which is
    // no UTF-8; the title holds a lone CR (only CR LF ends a line).
    QByteArray line = kAbbaLine;
    line.replace("01 - When I Kissed the Teacher.mp3", "01 - Caf\xE9.mp3");
    line.replace("Dum Dum Diddle\x1E", "Dum Dum\rDiddle\x1E");
    // The same line twice must give one album with two songs, not two albums or four songs.
    // Leaving out the repeat marks the cache as modified, so the Save() below writes without a
    // call of SetModified().
    load(line + line);
    ASSERT_EQ(library().Count(), 1);
    EXPECT_TRUE(cache_.Modified);
    EXPECT_EQ(library().GetAlbum(0)->Songs->Count(), 2);

    ASSERT_TRUE(cache_.Save());
    QByteArray expected = line;
    // The lone CR is read as part of the title but written as a blank. The byte 0xE9 in the file
    // name has to come back unchanged.
    expected.replace("Dum Dum\rDiddle", "Dum Dum Diddle");
    EXPECT_EQ(shown(zv::test::readFile(cache_.FileName)), shown(expected));
}

// Albums that follow each other with the same artist or genre share one text (a library of an
// artist's folders holds one), while any other value read between them is read as it stands.
TEST_F(AlbumDiskCacheTest, AlbumsInARowShareTheirArtistAndGenreAndEveryAlbumKeepsItsOwnValues)
{
    // The album's artist, year (0) and genre fields, each after a 0x1E.
    const auto artistYearGenre = [](const QByteArray& artist, const QByteArray& genre) -> QByteArray {
        return "\x1E" + artist + "\x1E" + "0" + "\x1E" + genre;
    };
    // Builds a line from kQueenLine by exchanging folder, artist and genre. The search text is
    // 0x1E, "Queen", 0x1E, "0", 0x1E, with the empty genre right behind it, so one replacement
    // sets both values. "Queen" in the folder follows a slash and does not match.
    const auto line = [&](const char* folder, const QByteArray& artist, const QByteArray& genre) {
        QByteArray made = kQueenLine;
        made.replace("/music/Queen/Jazz", folder);
        made.replace(artistYearGenre("Queen", ""), artistYearGenre(artist, genre));
        return made;
    };
    struct Album {
        const char* folder;
        QString artist;
        QString genre;
    };
    // The first two albums agree in both values. "ABBA Tribute" starts with the artist before it,
    // so a comparison of the beginning alone would mix them up. The fourth returns to ABBA with an
    // empty genre, and the last has an artist beyond ASCII. The folders are in byte order, so the
    // save at the end can be compared directly.
    const std::vector<Album> albums = {
        {"/m/a1", QStringLiteral("ABBA"), QStringLiteral("Pop")},
        {"/m/a2", QStringLiteral("ABBA"), QStringLiteral("Pop")},
        {"/m/a3", QStringLiteral("ABBA Tribute"), QStringLiteral("Pop")},
        {"/m/a4", QStringLiteral("ABBA"), QString()},
        {"/m/a5", QString::fromUtf8("Bj\xC3\xB6rk"), QStringLiteral("Pop")},
    };
    QByteArray bytes;
    for (const Album& album : albums)
        bytes += line(album.folder, album.artist.toUtf8(), album.genre.toUtf8());
    load(bytes);
    ASSERT_EQ(library().Count(), int(albums.size()));
    for (int i = 0; i < library().Count(); ++i) {
        SCOPED_TRACE(albums[size_t(i)].folder);
        const TAlbum& album = *library().GetAlbum(i);
        EXPECT_EQ(album.Folder, QString::fromLatin1(albums[size_t(i)].folder));
        EXPECT_EQ(album.Artist, albums[size_t(i)].artist);
        EXPECT_EQ(album.Genre, albums[size_t(i)].genre);
        // The song line stores no artist, so this value has to come from its album.
        EXPECT_EQ(album.Songs->GetSong(0)->Artist(), albums[size_t(i)].artist);
    }
    const auto album = [](int i) { return library().GetAlbum(i); };
    // Compares addresses, not characters: equal pointers mean that both strings share one buffer.
    // The genre is checked between the second and third album, whose artists differ, so the two
    // values are shared independently of each other.
    EXPECT_EQ(album(0)->Artist.constData(), album(1)->Artist.constData());
    EXPECT_EQ(album(1)->Genre.constData(), album(2)->Genre.constData());

    // A save gives the same bytes back.
    cache_.SetModified(true);
    const QString saved = folder_ + QStringLiteral("/saved.mpc");
    ASSERT_TRUE(cache_.Save(saved));
    EXPECT_EQ(shown(zv::test::readFile(saved)), shown(bytes));
}

// Flipped bits in a saved cache still parse, as other albums or other songs: each is caught by the
// digest saved beside the cache, logged, and the library left to the folder scan.
TEST_F(AlbumDiskCacheTest, FlippedBitsInASavedCacheAreCaughtAndNothingIsTaken)
{
    load(kAbbaLine + kBjorkLine + kQueenLine);
    cache_.SetModified(true);
    const QString saved = folder_ + QStringLiteral("/flipped.mpc");
    ASSERT_TRUE(cache_.Save(saved));
    const QByteArray sound = zv::test::readFile(saved);
    ASSERT_FALSE(sound.isEmpty());
    {
        // A check with the undamaged file comes first. Without it, a cache that refused every
        // saved file would pass the cases below.
        library().ClearAndFreeAll(true);
        TAlbumDiskCache cache(true);
        cache.Load(&library(), saved);
        EXPECT_EQ(cache.Count, 3) << "the sound cache loads whole";
    }
    // A damage is a list of single bits to flip, each given by its place in the file and its
    // number within the byte, 0 being the lowest.
    struct Flip {
        const char* name;
        std::vector<std::pair<qsizetype, int>> bits;  // byte offset, bit number
    };
    const qsizetype queen = sound.indexOf("Queen");
    const qsizetype year = sound.indexOf("1976");
    // The flips are chosen so that damaged text can still look plausible. Bit 0 of byte 5 turns
    // "/music" into "/muric", and bit 1 of the last digit turns the year 1976 into 1974, as "6" is
    // 0x36 and "4" is 0x34. The flip in the last byte spoils the LF that ends the file.
    const Flip flips[] = {
        {"one bit of a folder", {{5, 0}}},
        {"one bit of a year", {{year + 3, 1}}},
        {"one bit of an artist", {{queen, 5}}},
        {"the last byte", {{sound.size() - 1, 2}}},
        {"twenty bits across the file",
         [&] {
             std::vector<std::pair<qsizetype, int>> bits;
             // Places are 37 bytes apart, from 0 to at most 703, and the bit number runs through 0
             // to 7. The modulo keeps a place inside the file if that is shorter.
             for (int i = 0; i < 20; ++i)
                 bits.push_back({(i * 37) % sound.size(), i % 8});
             return bits;
         }()},
    };
    const QString log = folder_ + QStringLiteral("/Logfile.txt");
    for (const Flip& flip : flips) {
        SCOPED_TRACE(flip.name);
        // Starts from the sound bytes each time, so damages do not add up and two flips cannot
        // cancel each other across cases.
        QByteArray damaged = sound;
        for (const auto& [offset, bit] : flip.bits)
            damaged[offset] = char(damaged[offset] ^ (1 << bit));
        ASSERT_NE(damaged, sound);
        // Written straight to the file and not through Save(), so the digest beside it still
        // belongs to the sound bytes.
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        library().ClearAndFreeAll(true);
        // A message left from the case before would otherwise satisfy the check of the log.
        QFile::remove(log);
        ASSERT_TRUE(OpenLog(log));
        TAlbumDiskCache cache(true);
        cache.Load(&library(), saved);
        CloseLog();
        EXPECT_EQ(library().Count(), 0);
        // The refused cache counts as modified, so a later save can replace the damaged file.
        EXPECT_TRUE(cache.Modified);
        EXPECT_TRUE(
            zv::test::readFile(log).contains("MusicDB: damaged, the library is read again from its folders"));
    }
}
