/*
 * Turns tag fields into file and folder names and file names back into tag fields, then moves
 * files by such patterns. The naming tests fill a TMP3Tag in memory and give it a path that is
 * only parsed, while the move tests create real files and look at where they end up. Cover names
 * also depend on the global gCoverNameCase, which a test must put back after changing it.
 */
#include "tags/facade/mp3_tag.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/tags/tag_fixtures.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs FormatFileName with the arguments these tests do not vary held at false, 0 or empty. The
// name comes back through the last argument.
QString Format(const TMP3Tag& tag, const char* pattern, bool folderMode = false, int maxArtist = 0,
               bool addExtension = false, bool unknownArtist = false)
{
    QString result;
    tag.FormatFileName(QString::fromLatin1(pattern), false, maxArtist, 0, folderMode, addExtension, 0, 0,
                       unknownArtist, false, false, QString(), result);
    return result;
}

// A track of 0 leaves the number unset, and empty texts give the missing fields the suppression
// cases need. The fixed path supplies "old name" for %F and ".mp3" for the added extension; the
// move tests replace it with a real one.
TMP3Tag TagRecord(const char* artist, const char* album, const char* title, int track, const char* year)
{
    TMP3Tag tag;
    tag.SetArtist(QString::fromLatin1(artist));
    tag.SetAlbum(QString::fromLatin1(album));
    tag.SetTitle(QString::fromLatin1(title));
    if (track)
        tag.SetTrackNumber(track);
    tag.SetYear(QString::fromLatin1(year));
    tag.SetFilePath(QStringLiteral("/music/old name.mp3"));
    return tag;
}

// A missing field takes its separator with it, so "%T - %S" without a track gives "Intro" and not
// " - Intro". The artist is the exception: an empty one becomes "Unknown Artist", and the
// unknownArtist flag forces that even where "Band" is set. A lone % at the end and the unknown %Q
// leave nothing behind.
TEST(FileNamePatterns, PlaceholdersAndSuppression)
{
    const TMP3Tag tag = TagRecord("Band", "Record", "Intro", 3, "1999");
    const TMP3Tag bare = TagRecord("", "Record", "Intro", 0, "");
    EXPECT_EQ(Format(tag, "%T - %S"), "03 - Intro");
    EXPECT_EQ(Format(bare, "%T - %S"), "Intro");
    EXPECT_EQ(Format(tag, "%Y - %B"), "1999 - Record");
    EXPECT_EQ(Format(bare, "%Y - %B"), "Record");
    EXPECT_EQ(Format(bare, "%A"), "Unknown Artist");
    EXPECT_EQ(Format(tag, "%A", false, 0, false, true), "Unknown Artist");
    EXPECT_EQ(Format(tag, "%S%"), "Intro");
    EXPECT_EQ(Format(tag, "%Q%S"), "Intro");
    EXPECT_EQ(Format(tag, "%F"), "old name");
    EXPECT_EQ(Format(tag, "%S", false, 0, true), "Intro.mp3");
    EXPECT_EQ(Format(TagRecord("A very long artist name", "B", "S", 0, ""), "%A", false, 0),
              "A very long artist name");  // 0 means no practical limit
}

// Only slashes of the pattern part folders, and both kinds come out as "/". A slash inside a field
// is removed, since "Up/Down" would otherwise make two folders, and the colon goes too.
TEST(FileNamePatterns, FolderModeCleansComponents)
{
    const TMP3Tag tag = TagRecord("Up/Down", "Live: 1", "S", 0, "");
    EXPECT_EQ(Format(tag, "%A/%B", true), "UpDown/Live 1");
    EXPECT_EQ(Format(tag, "%A\\%B", true), "UpDown/Live 1");
}

TEST(FileNamePatterns, CoverNames)
{
    QString name;
    BuildCoverFileName(QStringLiteral("AC/DC"), QStringLiteral("Back"), QStringLiteral("%A - %B"),
                       QStringLiteral("JPG"), name);
    EXPECT_EQ(name, "ACDC - Back.JPG");
    // Case mode 1 lowers the whole name, extension included.
    gCoverNameCase = 1;
    BuildCoverFileName(QStringLiteral("ABBA"), QStringLiteral("Gold"), QStringLiteral("%A - %B"),
                       QStringLiteral("JPG"), name);
    EXPECT_EQ(name, "abba - gold.jpg");
    // The setting is global, so leaving it at 1 would lower the next name here and those of later
    // tests in the same process.
    gCoverNameCase = 0;
    TMP3Tag tag = TagRecord("Band", "Record", "S", 0, "2001");
    tag.BuildCoverFileName(QStringLiteral("%Y %B"), QStringLiteral("png"), name);
    EXPECT_EQ(name, "2001 Record.png");
}

// A leading, trailing or inner number can become the track: "05 Song" gives 5, while "3rd" stays
// text. In "75 Years" the number is dropped from the part but not taken as a track. A copy mark
// such as "(2)" is cut off, and underscores count as spaces.
TEST(FileNamePatterns, SplitFileName)
{
    const struct {
        const char* name;
        int track;
        QStringList parts;
    } cases[] = {{"07 - Artist - Album - Song.mp3", 7, {"Artist", "Album", "Song"}},
                 {"Song(2).mp3", 0, {"Song"}},
                 {"3rd - 05 Song.mp3", 5, {"3rd", "Song"}},
                 {"Band - 75 Years.mp3", 0, {"Band", "Years"}},
                 {"Band - Title - 12.mp3", 12, {"Band", "Title"}},
                 {"my_song_name.mp3", 0, {"my song name"}}};
    for (const auto& c : cases) {
        TMP3Tag tag;
        tag.SetFilePath(QStringLiteral("/m/") + QString::fromLatin1(c.name));
        QStringList parts;
        int track = 0;
        tag.SplitFileName(QStringLiteral("#-"), parts, true, track);
        EXPECT_EQ(track, c.track) << c.name;
        EXPECT_EQ(parts, c.parts) << c.name;
        EXPECT_TRUE(tag.Valid) << c.name;
    }
}

// The folder gives the album and, where it reads "Artist - Album", the artist as well; otherwise
// the artist is the folder above. "Vol.2" is cut at its dot. An artist in the file name wins over
// the folder, so "Who - What" gives Who and not Band.
TEST(FileNamePatterns, FillFromFolderNames)
{
    const struct {
        const char* path;
        const char* artist;
        const char* album;
        const char* title;
    } cases[] = {{"/m/Artist - Album/Track.mp3", "Artist", "Album", "Track"},
                 {"/m/Band/Vol.2/Track.mp3", "Band", "Vol", "Track"},
                 {"/m/Band/Album/Who - What.mp3", "Who", "Album", "What"}};
    for (const auto& c : cases) {
        TMP3Tag tag;
        tag.SetFilePath(QString::fromLatin1(c.path));
        tag.FillFromFileName(true, true, false, true);
        EXPECT_EQ(tag.Artist(), c.artist) << c.path;
        EXPECT_EQ(tag.Album(), c.album) << c.path;
        EXPECT_EQ(tag.Title(), c.title) << c.path;
    }
}

TEST(FileNamePatterns, MoveToPatternFolderNeverOverwrites)
{
    const QString first = zv::test::writeFile(QStringLiteral("move/song.mp3"), QByteArray("one"));
    TMP3Tag tag = TagRecord("Band", "Record", "S", 0, "");
    tag.SetFilePath(first);
    QString moved;
    tag.MoveToPatternFolder(first, QStringLiteral("%A/%B"), false, 0, 0, moved);
    EXPECT_EQ(moved, QFileInfo(first).path() + QStringLiteral("/Band/Record/song.mp3"));
    EXPECT_TRUE(QFileInfo::exists(moved));
    EXPECT_FALSE(QFileInfo::exists(first));

    // The first file has moved away, so its old path is free for a second one that heads for the
    // same, now occupied, target. It has to take a numbered name there.
    const QString second = zv::test::writeFile(QStringLiteral("move/song.mp3"), QByteArray("two"));
    TMP3Tag other = TagRecord("Band", "Record", "S", 0, "");
    other.SetFilePath(second);
    QString movedAgain;
    other.MoveToPatternFolder(second, QStringLiteral("%A/%B"), false, 0, 0, movedAgain);
    EXPECT_EQ(QFileInfo(movedAgain).fileName(), "song(1).mp3");
    EXPECT_TRUE(QFileInfo::exists(moved));  // the first file is untouched
}

// Each text serves as both artist and album, so it could climb out of the folder at either level
// of the pattern.
TEST(FileNamePatterns, MoveToPatternFolderNeverLeavesTheFilesFolder)
{
    const char* const hostile[] = {"..", "../..", "/etc", "a/../../..", "..\\.."};
    for (const char* text : hostile) {
        SCOPED_TRACE(text);
        const QString file = zv::test::writeFile(QStringLiteral("jail/inner/song.mp3"), QByteArray("x"));
        const QString base = QFileInfo(file).path();
        TMP3Tag tag = TagRecord(text, text, "S", 0, "");
        tag.SetFilePath(file);
        QString moved;
        tag.MoveToPatternFolder(file, QStringLiteral("%A/%B"), false, 0, 0, moved);
        // An empty result means that the file was not moved, which is accepted as long as it still
        // exists.
        const QString where = moved.isEmpty() ? file : moved;
        EXPECT_TRUE(QFileInfo::exists(where));
        // The added slash keeps a sibling whose name merely begins like the base folder from
        // passing.
        EXPECT_TRUE(QFileInfo(where).absoluteFilePath().startsWith(base + QLatin1Char('/')));
        if (!moved.isEmpty())
            QFile::rename(moved, file);
    }
}

}  // namespace
