// Writing ID3v2 tags: the sizes and the in-place decision, the frames a save keeps byte for
// byte, the conversion of 2.2 and 2.4 tags into the 2.3 tag that is written, and plain 2.4 tags
// kept as 2.4.
#include "tags/id3v2/id3v2_tag.h"

#include "tags/toolkit/byte_stream.h"
#include "tests/support/files.h"
#include "tests/tags/tag_fixtures.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tagfix;
using zv::test::readFile;
using zv::test::writeFile;

namespace {

// Audio that no tag byte resembles, so a test sees whether it moved or changed.
QByteArray WriterAudio()
{
    QByteArray audio(20000, '\0');
    for (int i = 0; i < audio.size(); ++i)
        audio[i] = char(0x80 | ((i * 7) & 0x7F));
    return audio;
}

QByteArray Text8(const char* text)
{
    return TextData(0, text);
}

// Saves `values` into a file holding `before`; returns the bytes after the save.
QByteArray Saved(const QByteArray& before, TID3v2& values, bool* ok = nullptr, const char* name = "w.mp3")
{
    const QString path = writeFile(QString::fromLatin1(name), before);
    const bool saved = values.SaveToFile(path);
    if (ok)
        *ok = saved;
    else
        EXPECT_TRUE(saved);
    return readFile(path);
}

TID3v2 Titled(const char* title)
{
    TID3v2 tag;
    tag.SetTitle(QString::fromLatin1(title));
    return tag;
}

const Frame* Find(const std::vector<Frame>& frames, const char* id, int nth = 0)
{
    for (const Frame& f : frames)
        if (f.id == id && nth-- == 0)
            return &f;
    return nullptr;
}

int Count(const std::vector<Frame>& frames, const char* id)
{
    return int(std::count_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.id == id; }));
}

QByteArray ApicFrame(const QByteArray& picture, uint8_t type)
{
    return Id3v2Frame(3, "APIC", QByteArray("\0image/jpeg\0", 12) + char(type) + '\0' + picture);
}

TID3v2 ReadBack(const QByteArray& bytes)
{
    TMemoryByteStream stream(bytes);
    TID3v2 tag;
    tag.ReadFromHandle(stream);
    return tag;
}

// A 2.3 tag of `total` bytes holding a PRIV frame of `privData` bytes and a title.
QByteArray TagWithPrivate(int privData, int64_t total)
{
    const QByteArray frames
        = Id3v2Frame(3, "PRIV", QByteArray(privData, 'p')) + Id3v2Frame(3, "TIT2", Text8("T"));
    return Id3v2Tag(3, frames + QByteArray(total - 10 - frames.size(), '\0'));
}

TEST(ID3v2Writer, SizesAndTheInPlaceDecision)
{
    // The new tag: header 10 + PRIV (10 + data) + TIT2 "T" (12).
    struct Case {
        const char* name;
        int privData;
        int64_t oldTotal;  // 0: a file without a tag
        int64_t newTotal;
    } cases[] = {
        {"fits, padding fills the old space", 4970, 8192, 8192},
        {"old larger by more than 4096: rewritten", 2970, 8192, 4096},
        {"multiple of 4096 gets a whole block", 4064, 0, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray old = c.oldTotal ? TagWithPrivate(c.privData, c.oldTotal) : QByteArray();
        TID3v2 values = Titled("T");
        const QByteArray before = (c.oldTotal ? old : QByteArray()) + WriterAudio();
        QByteArray after;
        if (!c.oldTotal) {
            // Without a tag there is no PRIV frame to keep: give the title the same length.
            values = Titled(QByteArray(4064 + 10 + 1, 't').constData());
        }
        after = Saved(before, values);
        EXPECT_EQ(TagLength(after), c.newTotal);
        EXPECT_EQ(after.mid(c.newTotal), WriterAudio());
        EXPECT_EQ(after[3], 3);
    }
}

TEST(ID3v2Writer, AFileWithoutTagGetsOneInFrontOfTheWholeFile)
{
    TID3v2 values = Titled("New");
    const QByteArray after = Saved(WriterAudio(), values);
    EXPECT_EQ(after.mid(TagLength(after)), WriterAudio());
    EXPECT_EQ(ReadBack(after).Title, QStringLiteral("New"));
}

TEST(ID3v2Writer, InPlaceKeepsTheFileAndItsInode)
{
    const QString path = writeFile(QStringLiteral("inplace.mp3"), TagWithPrivate(100, 4096) + WriterAudio());
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    TID3v2 values = Titled("U");
    ASSERT_TRUE(values.SaveToFile(path));
    struct stat after {};
    ::stat(QFile::encodeName(path).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(ReadBack(readFile(path)).Title, QStringLiteral("U"));
}

TEST(ID3v2Writer, AGrowingTagKeepsModeAndTheLinkNamingTheFile)
{
    const QString real = writeFile(QStringLiteral("linked/real.mp3"), WriterAudio());
    ::chmod(QFile::encodeName(real).constData(), 0640);
    const QString link = QFileInfo(real).path() + QStringLiteral("/link.mp3");
    ASSERT_TRUE(QFile::link(real, link));
    TID3v2 values = Titled("Grown");
    ASSERT_TRUE(values.SaveToFile(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBack(readFile(real)).Title, QStringLiteral("Grown"));
    struct stat st {};
    ::stat(QFile::encodeName(real).constData(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ID3v2Writer, AHardLinkedFileIsNotSplitByACopy)
{
    const QString path = writeFile(QStringLiteral("hard/a.mp3"), WriterAudio());
    const QString other = QFileInfo(path).path() + QStringLiteral("/b.mp3");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    TID3v2 values = Titled("Grown");
    EXPECT_FALSE(values.SaveToFile(path));
    EXPECT_EQ(readFile(other), WriterAudio());
}

TEST(ID3v2Writer, AUserFileNamedLikeACopyIsNeverTouched)
{
    const QString path = writeFile(QStringLiteral("tilde/song.mp3"), WriterAudio());
    const QString user = writeFile(QStringLiteral("tilde/song.mp3~"), "mine");
    TID3v2 values = Titled("Grown");
    ASSERT_TRUE(values.SaveToFile(path));
    EXPECT_EQ(readFile(user), QByteArray("mine"));
}

TEST(ID3v2Writer, ShortOrMissingFilesAreNotWritten)
{
    TID3v2 values = Titled("X");
    bool ok = true;
    EXPECT_EQ(Saved("ID3\3", values, &ok), QByteArray("ID3\3"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(values.SaveToFile(QStringLiteral("/nonexistent/file.mp3")));
}

TEST(ID3v2Writer, AnUnreadableTagHeaderIsNotOverwritten)
{
    // Version 5, and a size past the end of the file.
    for (const QByteArray& head : {Id3v2Tag(5, QByteArray(20, '\0')), QByteArray("ID3\3\0\0\1\0\0\0", 10)}) {
        TID3v2 values = Titled("X");
        bool ok = true;
        const QByteArray before = head + WriterAudio();
        EXPECT_EQ(Saved(before, values, &ok), before);
        EXPECT_FALSE(ok);
    }
}

TEST(ID3v2Writer, UnknownAndLargeFramesSurviveByteForByte)
{
    const QByteArray priv = Id3v2Frame(3, "PRIV", "owner\0data");
    const QByteArray bigComposer = Id3v2Frame(3, "TCOM", Text8(QByteArray(3000, 'c').constData()));
    const QByteArray compressedAlbum = Id3v2Frame(3, "TALB", Text8("zz"), 0x80);
    const QByteArray before = Id3v2Tag(3, priv + bigComposer + compressedAlbum) + WriterAudio();
    TID3v2 values = Titled("T");
    const QByteArray after = Saved(before, values);
    EXPECT_TRUE(after.left(TagLength(after)).contains(priv));
    EXPECT_TRUE(after.left(TagLength(after)).contains(bigComposer));
    EXPECT_EQ(Count(WrittenFrames(after), "TALB"), 0);
}

TEST(ID3v2Writer, APictureOfSeveralMegabytesSurvivesAndALargeTitleIsReplacedNotDoubled)
{
    QByteArray picture(3 * 1024 * 1024, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 31);
    const QByteArray apic = ApicFrame(picture, 4);
    const QByteArray largeTitle = Id3v2Frame(3, "TIT2", Text8(QByteArray(3000, 'L').constData()));
    TID3v2 values = Titled("Short");
    const QByteArray after = Saved(Id3v2Tag(3, largeTitle + apic) + WriterAudio(), values);
    const QByteArray tag = after.left(TagLength(after));
    EXPECT_TRUE(tag.contains(apic));
    const std::vector<Frame> frames = WrittenFrames(after);
    EXPECT_EQ(Count(frames, "TIT2"), 1);
    EXPECT_EQ(after.mid(TagLength(after)), WriterAudio());
}

TEST(ID3v2Writer, ManagedTextsAreWrittenAndReadBack)
{
    TID3v2 values;
    values.SetTitle(QStringLiteral("  Title\t"));
    values.SetArtist(QStringLiteral("Ärtist"));
    values.SetAlbum(QStringLiteral("Альбом"));  // not in Windows-1252: UTF-16
    values.SetTrack(7);
    values.SetYear(QStringLiteral("1999"));
    values.SetGenre(QStringLiteral("Trip-Hop"));
    values.GenreIndex = 27;
    values.SetComment(QStringLiteral("A comment"));
    const QByteArray after = Saved(WriterAudio(), values);
    const TID3v2 read = ReadBack(after);
    EXPECT_EQ(read.Title, QStringLiteral("Title"));
    EXPECT_EQ(read.Artist, QStringLiteral("Ärtist"));
    EXPECT_EQ(read.Album, QStringLiteral("Альбом"));
    EXPECT_EQ(read.Track, 7);
    EXPECT_EQ(read.Year, QStringLiteral("1999"));
    EXPECT_EQ(read.GenreText, QStringLiteral("Trip-Hop"));
    EXPECT_EQ(read.Comment, QStringLiteral("A comment"));
    const std::vector<Frame> frames = WrittenFrames(after);
    ASSERT_NE(Find(frames, "TALB"), nullptr);
    EXPECT_EQ(Find(frames, "TALB")->data.left(3), QByteArray("\1\xFE\xFF"));
    ASSERT_NE(Find(frames, "COMM"), nullptr);
    EXPECT_EQ(Find(frames, "COMM")->data, QByteArray("\0eng\0A comment", 14));
}

TEST(ID3v2Writer, UnchangedValuesKeepTheirFramesAndChangedOnesReplaceEveryCopy)
{
    const QByteArray trck = Id3v2Frame(3, "TRCK", Text8("5/12"));
    const QByteArray tpe1 = Id3v2Frame(3, "TPE1", TextData(0, QByteArray("One\0Two", 7)));
    const QByteArray otherComment = Id3v2Frame(3, "COMM", QByteArray("\0deuiTunNORM\0 0000", 18));
    const QByteArray plainComment = Id3v2Frame(3, "COMM", QByteArray("\0eng\0old", 8));
    const QByteArray describedLink = Id3v2Frame(3, "WXXX", QByteArray("\0shop\0http://a", 14));
    const QByteArray body = Id3v2Frame(3, "TIT2", Text8("Old")) + Id3v2Frame(3, "TIT2", Text8("Older")) + trck
        + tpe1 + otherComment + plainComment + describedLink + Id3v2Frame(3, "TCON", Text8("(17)"));
    TID3v2 values;
    values.SetTitle(QStringLiteral("New"));
    values.SetArtist(QStringLiteral("One"));
    values.SetTrack(5);
    values.SetGenre(QStringLiteral("Rock"));
    values.GenreIndex = 17;
    values.SetComment(QStringLiteral("new"));
    values.Link = QStringLiteral("http://b");
    const QByteArray after = Saved(Id3v2Tag(3, body) + WriterAudio(), values);
    const QByteArray tag = after.left(TagLength(after));
    const std::vector<Frame> frames = WrittenFrames(after);
    EXPECT_EQ(Count(frames, "TIT2"), 1);
    EXPECT_TRUE(tag.contains(trck));
    EXPECT_TRUE(tag.contains(tpe1));
    EXPECT_TRUE(tag.contains(otherComment));
    EXPECT_FALSE(tag.contains(plainComment));
    EXPECT_TRUE(tag.contains(describedLink));
    EXPECT_TRUE(tag.contains(Id3v2Frame(3, "TCON", Text8("(17)"))));
    EXPECT_EQ(Count(frames, "COMM"), 2);
    EXPECT_EQ(Count(frames, "WXXX"), 2);
    EXPECT_EQ(ReadBack(after).Comment, QStringLiteral("new"));
}

TEST(ID3v2Writer, EmptyValuesRemoveTheirFramesButAZeroTrackKeepsIt)
{
    const QByteArray body = Id3v2Frame(3, "TIT2", Text8("Old")) + Id3v2Frame(3, "TRCK", Text8("3"))
        + Id3v2Frame(3, "TCOM", Text8("Composer"));
    TID3v2 values;
    const std::vector<Frame> frames = WrittenFrames(Saved(Id3v2Tag(3, body) + WriterAudio(), values));
    EXPECT_EQ(Count(frames, "TIT2"), 0);
    EXPECT_EQ(Count(frames, "TRCK"), 1);
    EXPECT_EQ(Count(frames, "TCOM"), 1);
}

TEST(ID3v2Writer, AChangedYearTakesAStaleRecordingDateAlong)
{
    const QByteArray body = Id3v2Frame(3, "TDRC", Text8("2004-05-06"));
    TID3v2 same;
    same.SetYear(QStringLiteral("2004"));
    EXPECT_EQ(Count(WrittenFrames(Saved(Id3v2Tag(3, body) + WriterAudio(), same)), "TDRC"), 1);
    TID3v2 changed;
    changed.SetYear(QStringLiteral("2010"));
    const std::vector<Frame> frames = WrittenFrames(Saved(Id3v2Tag(3, body) + WriterAudio(), changed));
    EXPECT_EQ(Count(frames, "TDRC"), 0);
    EXPECT_EQ(Count(frames, "TYER"), 1);
}

TEST(ID3v2Writer, Version22WithKnownFramesBecomes23AndWithOthersStays22)
{
    const QByteArray known = Id3v2Frame(2, "TT2", Text8("Title")) + Id3v2Frame(2, "TP1", Text8("Artist"));
    TID3v2 values = Titled("Title");
    values.SetArtist(QStringLiteral("Artist"));
    const QByteArray converted = Saved(Id3v2Tag(2, known) + WriterAudio(), values);
    EXPECT_EQ(converted[3], 3);
    EXPECT_NE(Find(WrittenFrames(converted), "TPE1"), nullptr);

    const QByteArray picture = Id3v2Frame(2, "PIC", QByteArray("\0JPG\3\0jpegdata", 14));
    const QByteArray kept = Saved(Id3v2Tag(2, known + picture) + WriterAudio(), values);
    EXPECT_EQ(kept[3], 2);
    EXPECT_TRUE(kept.left(TagLength(kept)).contains(picture));
    EXPECT_EQ(ReadBack(kept).Artist, QStringLiteral("Artist"));
}

TEST(ID3v2Writer, AnUnsynchronised23TagIsReadUndoneAndWrittenPlain)
{
    // A PRIV frame holding FF E0 is stored unsynchronised as FF 00 E0 (its size counts the
    // bytes before unsynchronisation).
    const QByteArray frame
        = QByteArray("PRIV") + BigEndian32(2) + QByteArray(2, '\0') + QByteArray("\xFF\0\xE0", 3);
    TID3v2 values = Titled("T");
    const QByteArray after = Saved(Id3v2Tag(3, frame, 0x80) + WriterAudio(), values);
    EXPECT_EQ(after[5], 0);
    const std::vector<Frame> frames = WrittenFrames(after);
    const Frame* priv = Find(frames, "PRIV");
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(priv->data, QByteArray("\xFF\xE0", 2));
}

TEST(ID3v2Writer, Version24FramesAreConvertedOrDropped)
{
    const QByteArray utf8Txxx = Id3v2Frame(4, "TXXX", TextData(3, QByteArray("Desc\0Wert \xC3\xA4", 12)));
    // Unsynchronised (flag 0x02) with a data length indicator (0x01).
    const QByteArray unsynced = Id3v2Frame(4, "PRIV", SynchSafe32(2) + QByteArray("\xFF\0\xE0", 3), 0x03);
    const QByteArray compressed = Id3v2Frame(4, "TPE2", Text8("x"), 0x08);
    const QByteArray only24 = Id3v2Frame(4, "TSOP", Text8("Sort"));
    const QByteArray multi = Id3v2Frame(4, "TPE1", TextData(3, QByteArray("One\0Two", 7)));
    const QByteArray big = Id3v2Frame(4, "APIC", QByteArray("\0image/jpeg\0\3\0", 14) + QByteArray(300, 'j'));
    // An extended header of 2.4 (its size counts itself).
    const QByteArray extended = SynchSafe32(6) + QByteArray("\1\0", 2);
    const QByteArray body = extended + utf8Txxx + unsynced + compressed + only24 + multi + big;
    TID3v2 values;
    values.SetArtist(QStringLiteral("One"));
    const QByteArray after = Saved(Id3v2Tag(4, body, 0x40) + WriterAudio(), values);
    ASSERT_EQ(after[3], 3);
    const std::vector<Frame> frames = WrittenFrames(after);
    const Frame* txxx = Find(frames, "TXXX");
    ASSERT_NE(txxx, nullptr);
    EXPECT_EQ(txxx->data, QByteArray("\1\xFE\xFF\0D\0e\0s\0c\0\0\xFE\xFF\0W\0e\0r\0t\0 \0\xE4", 27));
    const Frame* priv = Find(frames, "PRIV");
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(priv->data, QByteArray("\xFF\xE0", 2));
    EXPECT_EQ(priv->flags2, 0);
    EXPECT_EQ(Find(frames, "TPE2"), nullptr);
    EXPECT_EQ(Find(frames, "TSOP"), nullptr);
    const Frame* tpe1 = Find(frames, "TPE1");
    ASSERT_NE(tpe1, nullptr);
    EXPECT_EQ(tpe1->data, QByteArray("\1\xFE\xFF\0O\0n\0e\0\0\xFE\xFF\0T\0w\0o", 19));
    const Frame* apic = Find(frames, "APIC");
    ASSERT_NE(apic, nullptr);
    EXPECT_EQ(apic->data.size(), 314);
}

TEST(ID3v2Writer, APlain24TagStays24AndAChangedTextKeepsItsPlaceAndEncoding)
{
    // A picture behind the texts, as most tagged files have: a text of the old length leaves it
    // where it was, and the tag is written in place.
    const QByteArray picture = QByteArray(6000, 'j');
    const auto build = [&](int version, uint8_t artistEncoding, const QByteArray& artist) {
        return Id3v2Frame(version, "TIT2", Text8("Title"))
            + Id3v2Frame(version, "TPE1", TextData(artistEncoding, artist))
            + Id3v2Frame(version, version == 4 ? "TDRC" : "TYER", Text8("1999"))
            + Id3v2Frame(version, "APIC", QByteArray("\0image/jpeg\0\3\0", 14) + picture)
            + QByteArray(300, '\0');
    };
    struct Case {
        const char* name;
        int version;
        uint8_t encoding;
        QByteArray oldArtist;  // in the encoding
        QByteArray newArtist;  // the same length in the encoding
        QString value;
    } cases[] = {
        {"2.4, UTF-8", 4, 3, "K\xC3\xBCnstler", "K\xC3\xA4nstler", QString::fromUtf8("K\xC3\xA4nstler")},
        {"2.4, UTF-16BE", 4, 2, QByteArray("\0A\0b", 4), QByteArray("\0C\0d", 4), QStringLiteral("Cd")},
        {"2.4, Latin-1", 4, 0, "Abc", "Xyz", QStringLiteral("Xyz")},
        {"2.3, UTF-16 of a text Latin-1 holds", 3, 1, QByteArray("\xFE\xFF\0\xDC\0b", 6),
         QByteArray("\xFE\xFF\0x\0y", 6), QStringLiteral("xy")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before
            = Id3v2Tag(c.version, build(c.version, c.encoding, c.oldArtist)) + WriterAudio();
        const QString path = writeFile(QStringLiteral("kept.mp3"), before);
        struct stat was {};
        ::stat(QFile::encodeName(path).constData(), &was);
        TID3v2 values;
        values.SetTitle(QStringLiteral("Title"));
        values.SetArtist(c.value);
        values.SetYear(QStringLiteral("1999"));
        ASSERT_TRUE(values.SaveToFile(path));
        const QByteArray after = readFile(path);
        struct stat is {};
        ::stat(QFile::encodeName(path).constData(), &is);
        EXPECT_EQ(was.st_ino, is.st_ino) << "written in place";
        EXPECT_EQ(after, Id3v2Tag(c.version, build(c.version, c.encoding, c.newArtist)) + WriterAudio());
        EXPECT_EQ(ReadBack(after).Artist, c.value);
    }

    // A 2.4 year goes into the recording date; a date of the same year stays whole.
    const QByteArray dated = Id3v2Tag(4, Id3v2Frame(4, "TDRC", Text8("2004-05-06"))) + WriterAudio();
    TID3v2 same;
    same.SetYear(QStringLiteral("2004"));
    const QByteArray kept = Saved(dated, same);
    EXPECT_EQ(kept[3], 4);
    EXPECT_TRUE(kept.left(TagLength(kept)).contains(Id3v2Frame(4, "TDRC", Text8("2004-05-06"))));
    TID3v2 changed;
    changed.SetYear(QStringLiteral("2010"));
    const std::vector<Frame> frames = WrittenFrames(Saved(dated, changed));
    EXPECT_EQ(Count(frames, "TYER"), 0);
    ASSERT_EQ(Count(frames, "TDRC"), 1);
    EXPECT_EQ(Find(frames, "TDRC")->data, Text8("2010"));
}

// A changed comment takes the place of the one it replaces, in its encoding: behind a picture,
// as tagged files often have it, a comment of the old length leaves the picture where it was and
// the tag is written in place. A second plain comment still goes.
TEST(ID3v2Writer, AChangedCommentKeepsItsPlaceAndEncoding)
{
    const QByteArray picture = QByteArray(6000, 'j');
    const auto build = [&](const QByteArray& comment, const QByteArray& extra) {
        return Id3v2Tag(3,
                        Id3v2Frame(3, "TIT2", Text8("Title"))
                            + Id3v2Frame(3, "APIC", QByteArray("\0image/jpeg\0\3\0", 14) + picture)
                            + Id3v2Frame(3, "COMM", comment) + extra + QByteArray(300, '\0'))
            + WriterAudio();
    };
    const QByteArray secondPlain = Id3v2Frame(3, "COMM", QByteArray("\0eng\0twice", 10));
    struct Case {
        const char* name;
        QByteArray oldComment;
        QByteArray newComment;
        QByteArray extraBefore;  // behind the comment before the save
        bool inPlace;
    } cases[] = {
        {"Latin-1", QByteArray("\0eng\0old note", 13), QByteArray("\0eng\0new note", 13), {}, true},
        {"UTF-16 of a text Latin-1 holds",
         QByteArray("\1eng\0\0\xFE\xFF\0o\0l\0d", 12),
         QByteArray("\1eng\0\0\xFE\xFF\0n\0e\0w", 12),
         {},
         true},
        {"with a second plain comment", QByteArray("\0eng\0old note", 13), QByteArray("\0eng\0new note", 13),
         secondPlain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QStringLiteral("comment.mp3"), build(c.oldComment, c.extraBefore));
        struct stat was {};
        ::stat(QFile::encodeName(path).constData(), &was);
        TID3v2 values;
        values.SetTitle(QStringLiteral("Title"));
        const QString text = ReadBack(build(c.newComment, {})).Comment;
        ASSERT_FALSE(text.isEmpty());
        values.SetComment(text);
        ASSERT_TRUE(values.SaveToFile(path));
        const QByteArray after = readFile(path);
        EXPECT_EQ(ReadBack(after).Comment, text);
        const std::vector<Frame> frames = WrittenFrames(after);
        EXPECT_EQ(Count(frames, "COMM"), 1);
        ASSERT_GE(frames.size(), 3u);
        EXPECT_EQ(frames[2].id, "COMM") << "the comment stays behind the picture";
        EXPECT_EQ(frames[2].data, c.newComment);
        if (c.inPlace) {
            struct stat is {};
            ::stat(QFile::encodeName(path).constData(), &is);
            EXPECT_EQ(was.st_ino, is.st_ino) << "written in place";
            EXPECT_EQ(after, build(c.newComment, {}));
        }
    }
}

TEST(ID3v2Writer, AFrontCoverReplacesOnlyTheFrontCover)
{
    const QByteArray back = Id3v2Frame(3, "APIC", QByteArray("\0image/jpeg\0\4back\0", 18) + "BACK");
    const QByteArray front = Id3v2Frame(3, "APIC", QByteArray("\0image/jpeg\0\3\0", 14) + "OLDFRONT");
    TID3v2 values;
    values.SetFrontCover("NEWFRONT", "image/jpeg", QStringLiteral("ZORV1"));
    QByteArray after = Saved(Id3v2Tag(3, back + front) + WriterAudio(), values);
    after = Saved(after, values);  // a second cover replaces the first
    const std::vector<Frame> frames = WrittenFrames(after);
    EXPECT_EQ(Count(frames, "APIC"), 2);
    EXPECT_TRUE(after.left(TagLength(after)).contains(back));
    const Frame* first = Find(frames, "APIC");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data, QByteArray("\0image/jpeg\0\3ZORV1\0NEWFRONT", 27));
}

TEST(ID3v2Writer, LyricsReplaceTheFrameOfTheirLanguageAndDescription)
{
    const QByteArray german = Id3v2Frame(3, "USLT", QByteArray("\0deu\0Text", 9));
    const QByteArray english = Id3v2Frame(3, "USLT", QByteArray("\0eng\0Old", 8));
    TID3v2 values;
    values.SetLyrics(QStringLiteral("New words"));
    const QByteArray after = Saved(Id3v2Tag(3, german + english) + WriterAudio(), values);
    const QByteArray tag = after.left(TagLength(after));
    EXPECT_TRUE(tag.contains(german));
    EXPECT_FALSE(tag.contains(english));
    EXPECT_TRUE(tag.contains(QByteArray("\0eng\0New words", 14)));
}

}  // namespace

namespace {

// The writer reads the file's tag again: truncated and corrupted tags give a tag or false,
// never a read past the bytes (the sanitizer build checks) or a hang.
TEST(ID3v2Writer, TruncatedAndCorruptedTagsAreReadSafely)
{
    const QByteArray frames = Id3v2Frame(4, "TXXX", TextData(3, QByteArray("D\0V", 3)), 0x03)
        + Id3v2Frame(4, "APIC", QByteArray("\3image/png\0\3d\0", 14) + QByteArray(200, '\xFF'), 0x02)
        + Id3v2Frame(4, "COMM", QByteArray("\2eng\0\0\0x", 8))
        + Id3v2Frame(4, "TPE1", TextData(2, "\0A\0\0\0B"));
    const QByteArray tag = Id3v2Tag(4, SynchSafe32(6) + QByteArray("\1\0", 2) + frames, 0xC0);
    QRandomGenerator random(14);
    std::vector<QByteArray> inputs;
    for (qsizetype n = 0; n <= tag.size(); n += 7)
        inputs.push_back(tag.left(n));
    for (int i = 0; i < 300; ++i) {
        QByteArray corrupt = tag;
        for (int k = 0; k < 4; ++k)
            corrupt[random.bounded(int(corrupt.size()))] = char(random.bounded(256));
        inputs.push_back(corrupt);
    }
    int built = 0;
    for (const QByteArray& input : inputs) {
        TMemoryByteStream stream(input + QByteArray(100, 'a'));
        TID3v2 values = Titled("T");
        QByteArray out;
        int64_t oldLength = -1;
        if (values.BuildTag(stream, out, oldLength)) {
            ++built;
            EXPECT_TRUE(out.startsWith("ID3\3") || out.startsWith("ID3\2"));
            EXPECT_GE(oldLength, 0);
        }
    }
    EXPECT_GT(built, 0);
}

}  // namespace
