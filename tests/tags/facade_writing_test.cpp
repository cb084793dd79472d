// The tag facade's writing side: genres, SaveToFile for every type, WriteGenre.
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tags/pictures/embedded_pictures.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/tags/tag_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using zv::test::readFile;
using zv::test::writeFile;

namespace {

using tagfix::kFrame128;
using tagfix::kMpeg1L3_128_44k;

using tagfix::Frames;

// A small JPEG picture file's bytes.
QByteArray JpegBytes()
{
    // One flat colour is enough, because the test compares the encoded bytes with the cover read
    // back and never looks at pixels.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(0xFF336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named outright: a QBuffer has no file name whose suffix could tell QImage what
    // to write.
    image.save(&buffer, "JPEG");
    return bytes;
}

// Takes over the raw pointer ReadTagFromPath returns, so a test that leaves early through a failed
// ASSERT does not leak it. The pointer can be null, hence the ASSERT_TRUE that usually follows.
// The tests here leave useFileName off, so the texts they compare are meant to come from the tags.
std::unique_ptr<TMP3Tag> Read(const QString& path, bool useFileName = false)
{
    return std::unique_ptr<TMP3Tag>(ReadTagFromPath(path, useFileName));
}

// SetGenre takes a text made of digits as a number: "17" and "007" give 17 and 7, and 300 comes
// out as 126, which shows as nothing. Other texts are looked up by name regardless of case, so
// "rock" is 17. What matches neither, such as "-1" or "12x", gets index 255 and is kept as free
// text, which GetGenreText then shows.
TEST(FacadeGenres, SetGenre)
{
    struct Case {
        const char* text;
        uint32_t index;
        const char* genreText;
        const char* shown;  // GetGenreText
    } cases[] = {
        {"17", 17, "", "Rock"},
        {"300", 126, "", ""},
        {"-1", 255, "-1", "-1"},
        {"rock", 17, "", "Rock"},
        {"Dance Hall", 125, "", "Dance Hall"},
        {"", 255, "", ""},
        {"12x", 255, "12x", "12x"},
        {"007", 7, "", "Hip-Hop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMP3Tag tag;
        // A text left over from before makes the rows with an empty genreText prove that SetGenre
        // clears it, rather than that it was never set.
        tag.StoreGenreText(QStringLiteral("before"));
        tag.SetGenre(QString::fromLatin1(c.text));
        EXPECT_EQ(tag.GenreIndex, c.index);
        EXPECT_EQ(tag.GenreText(), QString::fromLatin1(c.genreText));
        EXPECT_EQ(tag.GetGenreText(), QString::fromLatin1(c.shown));
    }
}

// A name that is in the table becomes an index, and an index without a name must show as an empty
// text.
TEST(FacadeGenres, SetGenreTextNeverSelectsTheEmptyEntry)
{
    TMP3Tag tag;
    tag.SetGenreText(QStringLiteral("Acapella"));
    EXPECT_EQ(tag.GenreIndex, 123u);
    tag.GenreIndex = 200;
    // Without a stored text, only the index 200 is left to supply a name, and it has none.
    tag.StoreGenreText(QString());
    EXPECT_EQ(tag.GetGenreText(), QString());
}

// The four extensions get the same bytes, so it is the file's type by name that varies here. A
// refused save has to return false and leave each byte as it was.
TEST(FacadeWriting, ReadOnlyTypesAreNotWritten)
{
    for (const char* extension : {"flac", "aac", "m4a", "wav"}) {
        SCOPED_TRACE(extension);
        const QByteArray before = QByteArray("fLaC") + Frames();
        const QString path = writeFile(QStringLiteral("ro.") + QString::fromLatin1(extension), before);
        TMP3Tag tag;
        tag.SetFilePath(path);
        // With a tag flag set, the refusal cannot come from missing flags, which is the case the
        // next test covers.
        tag.HasID3v2 = true;
        tag.SetTitle(QStringLiteral("Title"));
        EXPECT_FALSE(tag.SaveToFile());
        EXPECT_EQ(readFile(path), before);
    }
}

// A title alone does not decide which tag to write: with neither HasID3v1 nor HasID3v2 set,
// SaveToFile has nothing to produce and reports false. Code that fills a new record for an
// untagged MP3 must therefore set a flag first, as the tests below do.
TEST(FacadeWriting, AnMp3RecordWithoutTagFlagsIsNotWritten)
{
    const QString path = writeFile(QStringLiteral("noflags.mp3"), Frames());
    TMP3Tag tag;
    tag.SetFilePath(path);
    tag.SetTitle(QStringLiteral("Title"));
    EXPECT_FALSE(tag.SaveToFile());
    EXPECT_EQ(readFile(path), Frames());
}

TEST(FacadeWriting, Id3v1OnlyCutsTheYearAndKeepsTheGenreByte)
{
    const QString path = writeFile(QStringLiteral("v1only.mp3"), Frames());
    TMP3Tag tag;
    tag.SetFilePath(path);
    // Only the record at the end is asked for, so the audio must stay at byte 0 with no ID3v2 tag
    // put before it.
    tag.HasID3v1 = true;
    tag.SetTitle(QStringLiteral("Title"));
    tag.SetYear(QStringLiteral("199912"));
    tag.GenreIndex = 255;
    ASSERT_TRUE(tag.SaveToFile());
    const QByteArray bytes = readFile(path);
    EXPECT_EQ(bytes.left(Frames().size()), Frames());
    // The year starts at byte 93 of the 128-byte record: 3 for "TAG", then 30 each for title,
    // artist and album. It has four bytes, so "199912" is stored as "1999".
    EXPECT_EQ(bytes.mid(bytes.size() - 128 + 93, 4), QByteArray("1999"));
    // The genre is the record's last byte, and 255 has to pass through as it is, not be replaced
    // by a listed genre.
    EXPECT_EQ(uint8_t(bytes[bytes.size() - 1]), 255);
    EXPECT_FALSE(bytes.startsWith("ID3"));
}

// Starts from a file with an ID3v2 tag, audio, a lyrics block and an ID3v1 record, in that order.
// One save must bring both tags up to date, carry the lyrics over and leave the frames between
// them alone.
TEST(FacadeWriting, BothTagsAreWrittenTogetherAroundUnchangedAudio)
{
    const QByteArray lyrics = tagfix::Lyrics3Block({{"IND", "10"}, {"LYR", "Words"}});
    const QByteArray before = tagfix::Id3v2Tag(3, tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "Old")))
        + Frames() + lyrics + tagfix::Id3v1Record("Old", "", "", "", "", 0, 255);
    const QString path = writeFile(QStringLiteral("both.mp3"), before);
    auto tag = Read(path);
    ASSERT_TRUE(tag);
    tag->SetTitle(QStringLiteral("New title"));
    tag->SetArtist(QStringLiteral("Artist"));
    tag->SetTrackNumber(4);
    tag->SetGenre(QStringLiteral("Jazz"));
    ASSERT_TRUE(tag->SaveToFile());

    const QByteArray after = readFile(path);
    // The new ID3v2 tag may differ in length from the old one, so the audio is looked for where
    // the written tag says it ends.
    const int64_t head = tagfix::TagLength(after);
    EXPECT_EQ(after.mid(head, Frames().size()), Frames());
    // SaveToFile also refreshes the size held in the record, so the caller need not read the file
    // again.
    EXPECT_EQ(tag->FileSize, uint32_t(after.size()));
    auto back = Read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Title(), QStringLiteral("New title"));
    EXPECT_EQ(back->TrackNumber, 4);
    EXPECT_EQ(back->GetGenreText(), QStringLiteral("Jazz"));
    // The facade could be showing the ID3v2 values, so the record is read on its own to prove that
    // it was written too. Jazz is number 8 there, and the lyrics were never touched by the test.
    TID3v1 v1;
    ASSERT_TRUE(v1.ReadFromFile(path));
    EXPECT_EQ(v1.Title, QStringLiteral("New title"));
    EXPECT_EQ(v1.Lyrics, QStringLiteral("Words"));
    EXPECT_EQ(v1.GenreID, 8);
}

TEST(FacadeWriting, FilesWhoseNamesAreNotUtf8AreSavedUnderTheirOwnNames)
{
    // The names hold a Latin-1 byte and a cut-off UTF-8 sequence, as old file systems do.
    const QStringList sources = {
        writeFile(QStringLiteral("bytes.mp3"), Frames()),
        zv::test::oggTone(QStringLiteral("bytes.ogg"), 12, {}),
        zv::test::ffmpegTone(QStringLiteral("bytes.wma"), 12,
                             {QStringLiteral("-c:a"), QStringLiteral("wmav2")}),
    };
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        ASSERT_FALSE(source.isEmpty());
        const QByteArray name = "caf\xe9 \xc3." + QFileInfo(source).suffix().toLatin1();
        // From here on the file is known only by this QString, so reading, saving and replacing it
        // must all turn the string back into the same odd bytes.
        const QString path = zv::test::copyToByteName(source, name);
        ASSERT_FALSE(path.isEmpty());
        // The first save rebuilds the file (a new tag), the second writes a title of the same
        // length (in place where the format allows).
        for (const QString& title : {QStringLiteral("First!"), QStringLiteral("Second")}) {
            auto tag = Read(path);
            ASSERT_TRUE(tag);
            // The MP3 copy starts without any tag, and without this flag its first save would be
            // refused.
            tag->HasID3v2 = true;
            tag->SetTitle(title);
            ASSERT_TRUE(tag->SaveToFile());
            auto back = Read(path);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Title(), title);
        }
        // A picture (under such a name too) and lyrics go into the types that embed them.
        if (name.endsWith(".ogg"))
            continue;
        const QByteArray jpeg = JpegBytes();
        // The picture's name holds a Latin-1 byte as well, so opening the source picture is tested
        // along with opening the music file.
        const QString picture
            = zv::test::copyToByteName(writeFile(QStringLiteral("bytes.jpg"), jpeg), "caf\xe9.jpg");
        ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(path, picture, false, true, QStringLiteral("la la")));
        QByteArray cover;
        ASSERT_TRUE(ReadFrontCover(path, cover));
        EXPECT_EQ(cover, jpeg);
        TWMATagData data;
        // The same call reads the lyrics back from both the MP3 and the WMA copy.
        ASSERT_TRUE(WMExtractLyrics(path, data));
        EXPECT_EQ(data.Lyrics, QStringLiteral("la la"));
        // Adding the picture and the lyrics rewrites tag data, and the title saved before must
        // survive that.
        EXPECT_EQ(Read(path)->Title(), QStringLiteral("Second"));
    }
}

// Each file starts with the title "Old", so the save has to replace one field and add four others,
// and a fresh read must return all five.
TEST(FacadeWriting, OggAndWmaRoundTrip)
{
    const QStringList files = {
        // Both long enough to pass the reader's 30,000-byte floor for music files.
        zv::test::oggTone(QStringLiteral("facade.ogg"), 12,
                          {QStringLiteral("-c"), QStringLiteral("TITLE=Old")}),
        zv::test::ffmpegTone(QStringLiteral("facade.wma"), 12,
                             {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-metadata"),
                              QStringLiteral("title=Old")}),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        auto tag = Read(file);
        ASSERT_TRUE(tag);
        tag->SetTitle(QStringLiteral("New"));
        tag->SetArtist(QStringLiteral("Someone"));
        tag->SetAlbum(QStringLiteral("Record"));
        tag->SetTrackNumber(3);
        tag->SetGenre(QStringLiteral("Rock"));
        ASSERT_TRUE(tag->SaveToFile());
        auto back = Read(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Title(), QStringLiteral("New"));
        EXPECT_EQ(back->Artist(), QStringLiteral("Someone"));
        EXPECT_EQ(back->Album(), QStringLiteral("Record"));
        EXPECT_EQ(back->TrackNumber, 3);
        EXPECT_EQ(back->GetGenreText(), QStringLiteral("Rock"));
        // Ogg and WMA keep their tags inside the container. A save could damage its structure and
        // still give the right texts back, so the whole file is decoded as well.
        EXPECT_TRUE(zv::test::decodesCleanly(file));
    }
}

// The folders and the file name offer an artist, a title and track 7. WriteGenre must add the
// genre to what the tag already holds and store none of those guesses, or changing a genre would
// fill in fields the user never entered.
TEST(FacadeWriting, WriteGenreWritesNoGuessFromTheFileName)
{
    const QByteArray before
        = tagfix::Id3v2Tag(3, tagfix::Id3v2Frame(3, "TALB", tagfix::TextData(0, "Album"))) + Frames();
    const QString path = writeFile(QStringLiteral("Guessed Artist/Album/07 - Guessed Title.mp3"), before);
    ASSERT_TRUE(TMP3Tag::WriteGenre(path, QStringLiteral("Blues")));
    const std::vector<tagfix::Frame> frames = tagfix::WrittenFrames(readFile(path));
    std::vector<QByteArray> ids;
    for (const tagfix::Frame& f : frames)
        ids.push_back(f.id);
    // The genre frame comes first and the old album frame stays. Any title, artist or track frame
    // would make the lists differ.
    EXPECT_EQ(ids, (std::vector<QByteArray> {"TCON", "TALB"}));
    // The genre is stored by its name in encoding 0, not as a number.
    EXPECT_EQ(frames[0].data, tagfix::TextData(0, "Blues"));
}

}  // namespace

// A file with both tags whose ID3v2 tag holds the artist: a new artist of the old length changes a
// page at each end, written in place (the file keeps its inode), the ID3v1 record first; the
// record's changes may cross a page boundary, as the old ID3v2 tag hides them until it is
// written itself. Where the ID3v2 tag lacks the artist, a reader would take the new record's
// artist before the ID3v2 tag is written, so the file is replaced by a whole copy instead. A
// genre the ID3v2 tag holds by name hides the record's new genre number as one held by number.
TEST(FacadeWriting, BothEndsAreWrittenInPlaceOnlyWhereTheId3v2TagHidesTheRecordsChanges)
{
    struct Case {
        const char* name;
        bool v2HoldsArtist;
        bool recordCrossesAPage;
        bool genreByName;
        bool inPlace;
    };
    for (const Case& c :
         {Case {"covered.mp3", true, false, false, true}, Case {"uncovered.mp3", false, false, false, false},
          Case {"crossing.mp3", true, true, false, true}, Case {"genre.mp3", true, false, true, true}}) {
        SCOPED_TRACE(c.name);
        QByteArray body = tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "Song"));
        if (c.v2HoldsArtist)
            body += tagfix::Id3v2Frame(3, "TPE1", tagfix::TextData(0, "Old Band"));
        if (c.genreByName)
            body += tagfix::Id3v2Frame(3, "TCON", tagfix::TextData(0, "Rock"));
        // The zero bytes are padding inside the tag. The "uncovered" row has to add an artist
        // frame, and it fits in here, so the file keeps its size even when it is replaced by a
        // copy.
        body += QByteArray(512, '\0');
        QByteArray before = tagfix::Id3v2Tag(3, body) + Frames();
        if (c.recordCrossesAPage) {
            // A page begins at the record's 36th byte, inside "Old" of its artist field.
            const qsizetype split = 3 + 30 + 2;
            // Fills up to the next multiple of 4096, counted from the split. With 5,000 bytes so
            // far, 5,035 % 4096 is 939, so 3,157 bytes are added and the split falls on 8,192. The
            // outer modulo turns a full 4096 into 0 when it is already aligned. "Ol" then ends one
            // page and "d Band" begins the next.
            before += QByteArray((4096 - (before.size() + split) % 4096) % 4096, '\0');
        }
        before += tagfix::Id3v1Record("Song", "Old Band", "", "", "", 0, 255);
        const QString path = writeFile(QString::fromLatin1(c.name), before);
        struct stat was {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);

        auto tag = Read(path);
        ASSERT_TRUE(tag);
        tag->SetArtist(QStringLiteral("New Band"));
        ASSERT_TRUE(tag->SaveToFile());

        struct stat now {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
        // A copy put in the old file's place has an inode of its own, because the old file still
        // exists while the copy is written. Equal numbers therefore mean writing in place.
        EXPECT_EQ(now.st_ino == was.st_ino, c.inPlace);
        const QByteArray after = readFile(path);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.mid(tagfix::TagLength(after), Frames().size()), Frames());
        EXPECT_EQ(after.right(128).left(3), QByteArray("TAG"));
        auto back = Read(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Artist(), QStringLiteral("New Band"));
        EXPECT_EQ(back->Title(), QStringLiteral("Song"));
        // Read apart from the facade, whose artist may come from the ID3v2 tag and would hide a
        // record left unwritten.
        TID3v1 v1;
        ASSERT_TRUE(v1.ReadFromFile(path));
        EXPECT_EQ(v1.Artist, QStringLiteral("New Band"));
    }
}
