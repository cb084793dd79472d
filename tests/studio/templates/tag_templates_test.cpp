/*
 * Exercises a store of artist spellings, genres, album titles and years, and the text file it is
 * loaded from and saved to. The first tests compare keys and fill a store through its setters,
 * then look values up under other spellings. The later ones load hand-made bytes and compare saved
 * bytes exactly. Saving depends on the Modified mark, which is set in a new store and cleared by a
 * successful save. The tests build their own stores; the last one also changes the global gDataDir
 * and puts it back.
 */
#include "studio/templates/tag_templates.h"

#include "foundation/process/environment.h"
#include "tests/support/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The stored spellings, genres and years, and their file "Templates.mpc".

namespace {

// A line is name, 0x1D, genre, and then for each album 0x1E, title, 0x1D, second field, 0x1C,
// year. 0x1D therefore separates two different pairs, and only its place before or after an 0x1E
// tells which.
const QByteArray kGS("\x1D");  // name | genre, title | second field
const QByteArray kRS("\x1E");  // album record
const QByteArray kFS("\x1C");  // second field | year

// The path is returned even when the file could not be opened, so such a failure shows up in the
// caller's LoadTemplates check. The local QFile closes on return, which puts the bytes on disk
// before the caller loads them.
QString Write(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Templates.mpc"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

}  // namespace

TEST(TagTemplates, FuzzyOrders)
{
    // An empty key equals another empty key and sorts before a name, in both argument orders.
    EXPECT_EQ(CompareArtistKeys(QString(), QString()), 0);
    EXPECT_LT(CompareArtistKeys(QString(), QStringLiteral("Kites")), 0);
    EXPECT_GT(CompareArtistKeys(QStringLiteral("Kites"), QString()), 0);
    // Case and punctuation do not tell names apart: a result of 0 means both spellings belong to
    // one entry.
    EXPECT_EQ(CompareArtistKeys(QStringLiteral("The Kites!"), QStringLiteral("the kites")), 0);
    EXPECT_EQ(CompareArtistKeys(QStringLiteral("AC/DC"), QStringLiteral("AC-DC")), 0);
    // Lengths 9 and 5 differ by more than the factor: compared exactly, never fuzzily.
    EXPECT_NE(CompareArtistKeys(QStringLiteral("The Kites"), QStringLiteral("Kites")), 0);
    // In the exact comparison the sign matters too: K comes before T, so "Kites" is less than "The
    // Kites".
    EXPECT_LT(CompareArtistKeys(QStringLiteral("Kites"), QStringLiteral("The Kites")), 0);
    EXPECT_NE(CompareArtistKeys(QStringLiteral("Kites"), QStringLiteral("Moths")), 0);

    EXPECT_EQ(CompareAlbumKeys(QStringLiteral("Harbour Lights"), QStringLiteral("harbour lights")), 0);
    EXPECT_NE(CompareAlbumKeys(QStringLiteral("Harbour"), QStringLiteral("Lanterns")), 0);
    EXPECT_LT(CompareAlbumKeys(QString(), QStringLiteral("Harbour")), 0);
}

TEST(TagTemplates, SetAndFind)
{
    TTagTemplates templates;
    EXPECT_TRUE(templates.Modified) << "a new store counts as modified";
    // Setting a year is enough to create both the artist and the album; neither was added before.
    templates.SetYear(QStringLiteral("Kites"), QStringLiteral("Harbour"), QStringLiteral("1999"));
    EXPECT_EQ(templates.StoredArtistName(QStringLiteral("Kites")), u"Kites")
        << "an unknown artist is created";
    EXPECT_EQ(templates.StoredAlbumTitle(QStringLiteral("Kites"), QStringLiteral("Harbour")), u"Harbour");
    EXPECT_EQ(templates.StoredYear(QStringLiteral("Kites"), QStringLiteral("harbour")), u"1999");

    templates.SetGenre(QStringLiteral("Kites"), QStringLiteral("Rock"));
    // An empty genre does not erase the stored "Rock", and an empty artist name creates no entry,
    // so the count below stays at one.
    templates.SetGenre(QStringLiteral("Kites"), QString());
    templates.SetGenre(QString(), QStringLiteral("Pop"));
    EXPECT_EQ(templates.StoredGenre(QStringLiteral("Kites")), u"Rock");
    EXPECT_EQ(templates.Artists().size(), 1u);

    // "KITES" matches the existing entry, and the flag decides about its spelling: true replaces
    // the stored one, false leaves it, as the next call with "kites" shows.
    templates.AddArtist(QStringLiteral("KITES"), true);
    EXPECT_EQ(templates.StoredArtistName(QStringLiteral("Kites")), u"KITES") << "the spelling replaced";
    templates.AddArtist(QStringLiteral("kites"), false);
    EXPECT_EQ(templates.StoredArtistName(QStringLiteral("Kites")), u"KITES");
    templates.AddAlbum(QStringLiteral("Kites"), QStringLiteral("HARBOUR"), true, false);
    EXPECT_EQ(templates.StoredAlbumTitle(QStringLiteral("Kites"), QStringLiteral("Harbour")), u"HARBOUR");
    EXPECT_TRUE(templates.StoredYear(QStringLiteral("Moths"), QStringLiteral("Harbour")).isEmpty());
    EXPECT_TRUE(templates.Modified) << "setting values leaves the mark";

    // Many distinct names added one after the other stay findable.
    auto name = [](int i) {
        // The generator depends on i alone, so the second loop below can rebuild the names the
        // first one added. Unsigned arithmetic wraps by definition, and i + 1 keeps the first
        // start value from being zero. Letters come from bit 16 upwards because the low bits of
        // such a generator repeat after short periods.
        QString text;
        for (uint32_t x = 2654435761u * static_cast<uint32_t>(i + 1), n = 0; n < 9;
             ++n, x = x * 1103515245u + 12345u)
            text += QChar(u'a' + static_cast<char16_t>((x >> 16) % 26));
        return text;
    };
    // All sixty names go in before the first lookup, so an entry lost by a later insertion is
    // noticed. If two of the names were taken for the same artist, the later genre would replace
    // the earlier one and the G number would differ.
    for (int i = 0; i < 60; ++i)
        templates.SetGenre(name(i), QStringLiteral("G%1").arg(i));
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(templates.StoredGenre(name(i)), QStringLiteral("G%1").arg(i)) << name(i).toStdString();
}

TEST(TagTemplates, TemplateFieldsFollowTheStoredSpellings)
{
    TTagTemplates templates;
    templates.AddAlbum(QStringLiteral("The Kites"), QStringLiteral("Harbour Lights"), true, true);
    templates.SetYear(QStringLiteral("The Kites"), QStringLiteral("Harbour Lights"), QStringLiteral("1999"));
    templates.SetGenre(QStringLiteral("The Kites"), QStringLiteral("Rock"));

    // A different spelling of artist and album finds the stored ones and their genre and year.
    const TTemplateFields found
        = TemplateFieldsFor(templates, QStringLiteral("the kites"), QStringLiteral("harbour lights"));
    EXPECT_EQ(found.Artist, u"The Kites");
    EXPECT_EQ(found.Album, u"Harbour Lights");
    EXPECT_EQ(found.Genre, u"Rock");
    EXPECT_EQ(found.Year, u"1999");

    // A known artist with an album not stored: the artist's values, no album or year.
    const TTemplateFields otherAlbum
        = TemplateFieldsFor(templates, QStringLiteral("The Kites"), QStringLiteral("Lanterns"));
    EXPECT_EQ(otherAlbum.Artist, u"The Kites");
    EXPECT_EQ(otherAlbum.Genre, u"Rock");
    EXPECT_TRUE(otherAlbum.Album.isEmpty());
    EXPECT_TRUE(otherAlbum.Year.isEmpty());

    // "Kites" is too much shorter to be "The Kites": nothing stored for it.
    const TTemplateFields none
        = TemplateFieldsFor(templates, QStringLiteral("Kites"), QStringLiteral("Harbour Lights"));
    // The album title is stored under "The Kites" letter for letter, yet it stays empty too:
    // albums are found only through their artist, so without an artist no field is filled.
    EXPECT_TRUE(none.Artist.isEmpty());
    EXPECT_TRUE(none.Album.isEmpty());
    EXPECT_TRUE(none.Genre.isEmpty());
    EXPECT_TRUE(none.Year.isEmpty());
}

TEST(TagTemplates, FileLinesLoad)
{
    QTemporaryDir dir;
    // The first line holds two albums: "Harbour" with an empty second field and 1999, and
    // "Lanterns" with "kept" and 2003. The last line is blank and must not become an artist with
    // an empty name.
    const QByteArray file = "Kites" + kGS + "Rock" + kRS + "Harbour" + kGS + kFS + "1999" + kRS + "Lanterns"
        + kGS + "kept" + kFS + "2003\r\n" + "Moths\r\n"  // a name alone
        + "Broken" + kGS + "Pop" + kRS + "No Year Mark" + kGS + "2001\r\n"  // album without 0x1C: dropped
        + "Only Genre" + kGS + "Jazz\r\n" + "The Beatles" + kGS + "Beat" + kRS + "Help" + kGS + kFS
        + "1965\r\n" + "the beatles!" + kGS + kRS + "Revolver" + kGS + kFS + "1966\r\n" + "\r\n";
    TTagTemplates templates;
    ASSERT_TRUE(templates.LoadTemplates(Write(dir, file)));
    EXPECT_EQ(templates.StoredGenre(QStringLiteral("Kites")), u"Rock");
    EXPECT_EQ(templates.StoredYear(QStringLiteral("Kites"), QStringLiteral("Harbour")), u"1999");
    EXPECT_EQ(templates.StoredYear(QStringLiteral("Kites"), QStringLiteral("Lanterns")), u"2003");
    EXPECT_EQ(templates.StoredArtistName(QStringLiteral("Moths")), u"Moths");
    // The malformed album takes the whole line with it, the artist "Broken" included, not just the
    // album record.
    EXPECT_TRUE(templates.StoredArtistName(QStringLiteral("Broken")).isEmpty());
    EXPECT_EQ(templates.StoredGenre(QStringLiteral("Only Genre")), u"Jazz");
    // The assertion stops the test here on a null result, because the next line dereferences the
    // pointer.
    ASSERT_NE(templates.FindArtist(QStringLiteral("Only Genre")), nullptr);
    EXPECT_TRUE(templates.FindArtist(QStringLiteral("Only Genre"))->Albums().empty());
    // Two similar names are one entry holding both lines' albums.
    EXPECT_EQ(templates.StoredYear(QStringLiteral("The Beatles"), QStringLiteral("Help")), u"1965");
    EXPECT_EQ(templates.StoredYear(QStringLiteral("The Beatles"), QStringLiteral("Revolver")), u"1966");
    // The four are Kites, Moths, Only Genre and The Beatles.
    EXPECT_EQ(templates.Artists().size(), 4u);

    TTagTemplates missing;
    EXPECT_FALSE(missing.LoadTemplates(dir.filePath(QStringLiteral("none.mpc"))));
    EXPECT_TRUE(missing.Artists().empty());
}

TEST(TagTemplates, FileBytesWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Templates.mpc"));
    TTagTemplates templates;
    templates.AddAlbum(QStringLiteral("Kites"), QStringLiteral("Harbour"), false, false);
    templates.SetYear(QStringLiteral("Kites"), QStringLiteral("Harbour"), QStringLiteral("1999"));
    templates.SetYear(QStringLiteral("Kites"), QStringLiteral("Lanterns"), QStringLiteral("2003"));
    templates.SetGenre(QStringLiteral("Kites"), QStringLiteral("Rock"));
    templates.AddArtist(QStringLiteral("Möths"), false);
    ASSERT_TRUE(templates.SaveTemplates(path));
    EXPECT_FALSE(templates.Modified);
    // An artist without a genre still gets its 0x1D, and an album created through the setters gets
    // an empty second field before 0x1C. The ö is written as UTF-8, the two bytes C3 B6.
    const QByteArray expected = "Kites" + kGS + "Rock" + kRS + "Harbour" + kGS + kFS + "1999" + kRS
        + "Lanterns" + kGS + kFS + "2003\r\n" + "M\xC3\xB6ths" + kGS + "\r\n";
    EXPECT_EQ(zv::test::readFile(path), expected);

    EXPECT_FALSE(templates.SaveTemplates(path)) << "nothing written when not modified";

    // What was read is written back as it was, the second album field included.
    const QByteArray kept = "Kites" + kGS + "Rock" + kRS + "Harbour" + kGS + "second" + kFS + "1999\r\n";
    TTagTemplates reread;
    ASSERT_TRUE(reread.LoadTemplates(Write(dir, kept)));
    // Saving directly after loading succeeds, so loading does not count as a save and leaves the
    // store marked as modified.
    ASSERT_TRUE(reread.SaveTemplates());
    EXPECT_EQ(zv::test::readFile(dir.filePath(QStringLiteral("Templates.mpc"))), kept);
}

// The file is "Templates.mpc" in the data folder; a process that has no data folder has no file,
// rather than one at the root of the file system that every process of the machine would share.
TEST(TagTemplates, TheDefaultFileLivesInTheDataFolderOnly)
{
    // gDataDir is shared by the whole test program. The checks below are EXPECT and not ASSERT, so
    // a failing one does not leave the test before the old value is restored.
    const QString savedDataDir = gDataDir;
    QTemporaryDir dir;
    gDataDir = dir.path();
    TTagTemplates templates;
    templates.SetGenre(QStringLiteral("Kites"), QStringLiteral("Rock"));
    EXPECT_EQ(TTagTemplates::DefaultFileName(), dir.filePath(QStringLiteral("Templates.mpc")));
    EXPECT_TRUE(templates.SaveTemplates());
    // A second store is used so that the genre can only come from the file.
    TTagTemplates reread;
    EXPECT_TRUE(reread.LoadTemplates());
    EXPECT_EQ(reread.StoredGenre(QStringLiteral("Kites")), u"Rock");

    // With no data folder the default name is empty, and both loading and saving report false.
    gDataDir.clear();
    EXPECT_TRUE(TTagTemplates::DefaultFileName().isEmpty());
    TTagTemplates unplaced;
    EXPECT_FALSE(unplaced.LoadTemplates());
    unplaced.SetGenre(QStringLiteral("Kites"), QStringLiteral("Rock"));
    EXPECT_FALSE(unplaced.SaveTemplates());
    EXPECT_TRUE(unplaced.Modified) << "nothing was written";
    gDataDir = savedDataDir;
}
