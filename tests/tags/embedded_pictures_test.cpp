// Pictures and lyrics in tags: finding a picture frame without the runtime, hostile frames,
// and the facade's WritePictureAndLyrics with its backup.
#include "drawing/bitmap32.h"
#include "foundation/files/stream_base.h"
#include "platform/wmf/asf_editor.h"
#include "tags/facade/mp3_tag.h"
#include "tags/pictures/embedded_pictures.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/tones.h"
#include "tests/tags/tag_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tagfix;
using zv::test::readFile;
using zv::test::writeFile;

namespace {

using tagfix::kMpeg1L3_128_44k;

// 96 x 417 is 40,032 bytes, well over the 8,192 below which HasPics finds nothing. 417 is the
// whole-byte length of a 128 kbit/s frame at 44.1 kHz (144 x 128,000 / 44,100).
QByteArray Mp3Audio()
{
    return MpegFrames(kMpeg1L3_128_44k, 96, 417);
}

QImage Picture(int width, int height, QRgb color)
{
    // The format keeps the alpha channel, which the PNG conversion test needs for its transparent
    // picture.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Encodes with the program's own TBitmap32. A failed encoding gives an empty array, so a test that
// relies on the content has to check it.
QByteArray Jpeg(const QImage& image)
{
    TBitmap32 bitmap;
    bitmap.SetImage(image);
    TMemoryStream stream;
    if (!bitmap.SaveToPlusStream(stream, QStringLiteral("image/jpeg")))
        return {};
    // The bytes are copied out, as the stream's memory ends with the function.
    return QByteArray(stream.Memory(), qsizetype(stream.ContentSize()));
}

QByteArray Apic(const QByteArray& picture, uint8_t type = 3, const QByteArray& mime = "image/jpeg")
{
    // The frame body is the text encoding (0), the MIME type and its zero, the picture type (3
    // front cover, 4 back cover), an empty description's zero, then the picture.
    return Id3v2Frame(3, "APIC", QByteArray(1, '\0') + mime + '\0' + char(type) + '\0' + picture);
}

// A file of at least 8,192 bytes with `tag` in front.
QString Mp3With(const QString& name, const QByteArray& tag)
{
    return writeFile(name, tag + Mp3Audio());
}

TEST(HasPics, FindsAJpegOrPngInTheFirstBytes)
{
    const QByteArray jpeg = Jpeg(Picture(8, 8, 0xFF336699));
    const QByteArray png = Png(Picture(8, 8, 0xFF336699));
    // The JPEG cases depend on this marker; without it they would fail for a reason that has
    // nothing to do with the frames.
    ASSERT_TRUE(jpeg.contains("JFIF"));
    struct Case {
        const char* name;
        QByteArray tag;
        QByteArray picture;  // expected; empty: none read
        // The two answers can differ: without a record it is enough that a picture frame is there,
        // with one the picture must also be read. The PIC frame with a JPEG gives true and then
        // false.
        bool framed;  // HasPics without a record
        bool found;  // with a record
    } cases[] = {
        {"APIC with JPEG", Id3v2Tag(3, Apic(jpeg)), jpeg, true, true},
        {"APIC with PNG", Id3v2Tag(3, Apic(png, 3, "image/png")), png, true, true},
        {"2.4 APIC with a synch-safe size",
         Id3v2Tag(4, Id3v2Frame(4, "APIC", QByteArray("\0image/jpeg\0\3\0", 14) + jpeg)), jpeg, true, true},
        {"PIC with PNG", Id3v2Tag(2, Id3v2Frame(2, "PIC", QByteArray("\0PNG\3\0", 6) + png)), png, true,
         true},
        {"PIC with JPEG: size unknown",
         Id3v2Tag(2, Id3v2Frame(2, "PIC", QByteArray("\0JPG\3\0", 6) + jpeg)),
         {},
         true,
         false},
        {"APIC over 2 MiB",
         QByteArray("ID3\3\0\0\0\0\0\x7F", 10) + "APIC" + BigEndian32(3 * 1024 * 1024),
         {},
         false,
         false},
        {"no picture frame", Id3v2Tag(3, Id3v2Frame(3, "TIT2", TextData(0, "T"))), {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Mp3With(QStringLiteral("pics.mp3"), c.tag);
        EXPECT_EQ(HasPics(path, nullptr), c.framed);
        // A fresh record for each case, so that a picture left from the case before cannot pass
        // for this one's.
        TWMATagData data;
        EXPECT_EQ(ReadEmbeddedPicture(path, data), c.found);
        EXPECT_EQ(data.PictureData, c.picture);
    }
}

TEST(HasPics, AFileUnder8192BytesHasNone)
{
    // The frame itself is well formed and no audio follows it, so the file's size is the reason
    // for the refusal.
    const QString path = writeFile(QStringLiteral("small.mp3"), Id3v2Tag(3, Apic(Jpeg(Picture(8, 8, 0)))));
    EXPECT_FALSE(HasPics(path, nullptr));
}

TEST(HasPics, HostileFramesAreBoundedAndLogged)
{
    const QByteArray jpeg = Jpeg(Picture(8, 8, 0xFF000000));
    const QByteArray png = Png(Picture(8, 8, 0xFF000000));
    // A PNG chunk has its four-byte length in front of its name, so the cut starts 4 bytes before
    // "IEND" to take the whole chunk away.
    QByteArray noIend = png.left(png.lastIndexOf("IEND") - 4);
    // The tag header gives 2,048 bytes (0x10 x 128), while the frame claims 1 MiB in a file of
    // about 10,000 bytes. That claim is below the 2 MiB at which a frame is passed over, so the
    // reader does go on to the picture.
    const QByteArray apicPastTheFile = QByteArray("ID3\3\0\0\0\0\x10\0APIC", 14) + BigEndian32(1024 * 1024)
        + QByteArray("\0\0\0image/jpeg\0\3\0", 16) + jpeg;
    // The frame ends 4 bytes into the picture, before its JFIF marker.
    const QByteArray jfifPastTheFrame
        = Id3v2Tag(3,
                   QByteArray("APIC") + BigEndian32(14 + 4) + QByteArray(2, '\0')
                       + QByteArray("\0image/jpeg\0\3\0", 14) + jpeg);
    struct Case {
        const char* name;
        QByteArray tag;
        const char* logLine;
    } cases[] = {
        {"APIC whose size points past the file", apicPastTheFile, "ERROR: exception reading jpeg image:"},
        {"JFIF marker past the frame", jfifPastTheFrame, "ERROR: exception reading jpeg image:"},
        {"PNG without IEND", Id3v2Tag(3, Apic(noIend, 3, "image/png")),
         "ERROR: exception reading png image:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::test::LogCapture log;
        // The zeros bring the file over 8,192 bytes; a smaller one would be turned away before its
        // frame was looked at.
        const QString path = writeFile(QStringLiteral("hostile.mp3"), c.tag + QByteArray(9000, '\0'));
        TWMATagData data;
        EXPECT_FALSE(ReadEmbeddedPicture(path, data));
        EXPECT_TRUE(data.PictureData.isEmpty());
        const QStringList lines = log.takeLines();
        ASSERT_FALSE(lines.isEmpty());
        // The expected text ends at the colon, as the details after it are not fixed here.
        EXPECT_TRUE(lines.first().startsWith(QLatin1String(c.logLine))) << lines.first().toStdString();
    }
}

TEST(EmbeddedLyrics, FromTheId3v2LyricsFrameOrAnApeItem)
{
    // The 15 bytes are the encoding, the language "eng", an empty description's zero and the ten
    // letters of the text.
    const QString uslt = Mp3With(QStringLiteral("uslt.mp3"),
                                 Id3v2Tag(3, Id3v2Frame(3, "USLT", QByteArray("\0eng\0Sung words", 15))));
    const QString ape = writeFile(QStringLiteral("ape.mp3"), Mp3Audio() + ApeTag({{"Lyrics", "Ape words"}}));
    TWMATagData data;
    ASSERT_TRUE(WMExtractLyrics(uslt, data));
    EXPECT_EQ(data.Lyrics, QStringLiteral("Sung words"));
    // The record still holds the words of the first file, which this call has to replace.
    ASSERT_TRUE(WMExtractLyrics(ape, data));
    EXPECT_EQ(data.Lyrics, QStringLiteral("Ape words"));
    EXPECT_FALSE(WMExtractLyrics(writeFile(QStringLiteral("nolyrics.mp3"), Mp3Audio()), data));
}

TEST(EmbeddedPictures, TheDescriptionIsTheInvertedChecksum)
{
    // "abc" has the inverted CRC-32 899311407.
    EXPECT_EQ(PictureDescription("abc"), QStringLiteral("ZORV899311407"));
}

// The shared ground of the save tests: a song whose tag already has something to lose, and a look
// at what a save leaves beside it. The tests compare the file before and after, and expect no
// backup to remain whether the save worked or not.
class WritePictureAndLyrics : public ::testing::Test {
protected:
    // An MP3 with a title and a back cover.
    QString Song(const QString& name)
    {
        // "BACKCOVER" is no real image, so it survives a save only if other pictures are carried
        // over as plain bytes. The 100 zeros are the tag's padding, the room it has to grow in
        // place.
        return Mp3With(name,
                       Id3v2Tag(3,
                                Id3v2Frame(3, "TIT2", TextData(0, "Title")) + Apic("BACKCOVER", 4)
                                    + QByteArray(100, '\0')));
    }
    QString PictureFile(const QString& name, const QByteArray& bytes) { return writeFile(name, bytes); }
    // Entries beside the song named after it, hidden ones too.
    static QStringList Leftovers(const QString& song)
    {
        // Backups are named with a dot in front of the song's name, and QDir lists such entries
        // only when asked for hidden ones.
        const QString name = QFileInfo(song).fileName();
        QStringList left;
        for (const QString& entry :
             QDir(QFileInfo(song).path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (entry != name && (entry.startsWith(name) || entry.startsWith(QLatin1Char('.') + name)))
                left.append(entry);
        return left;
    }
};

TEST_F(WritePictureAndLyrics, AJpegBecomesTheFrontCoverAndTheOtherPicturesStay)
{
    const QString song = Song(QStringLiteral("wpl/jpeg.mp3"));
    const QByteArray jpeg = Jpeg(Picture(16, 16, 0xFF884422));
    const QString picture = PictureFile(QStringLiteral("wpl/cover.jpg"), jpeg);
    // Saved twice, to show that the second front cover takes the place of the first and does not
    // join it.
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(song, picture, false, false, QString()));
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(song, picture, false, false, QString()));
    QByteArray cover;
    ASSERT_TRUE(ReadFrontCover(song, cover));
    EXPECT_EQ(cover, jpeg);
    const std::vector<Frame> frames = WrittenFrames(readFile(song));
    // Two frames: the untouched back cover and one front cover.
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.id == "APIC"; }), 2);
    // The length is given because the text has a zero inside. The description follows the picture
    // type 3 directly and is made from the JPEG's own bytes, so the file was stored as it was.
    EXPECT_TRUE(
        readFile(song).contains(QByteArray("image/jpeg\0\3", 12) + PictureDescription(jpeg).toLatin1()));
    EXPECT_TRUE(Leftovers(song).isEmpty());
}

TEST_F(WritePictureAndLyrics, APngIsKeptOrConvertedToJpeg)
{
    // Half transparent: converted, it is composited over white.
    const QByteArray png = Png(Picture(16, 16, 0x00000000));
    const QString picture = PictureFile(QStringLiteral("wpl/cover.png"), png);
    const QString kept = Song(QStringLiteral("wpl/pngkept.mp3"));
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(kept, picture, false, false, QString()));
    QByteArray cover;
    ASSERT_TRUE(ReadFrontCover(kept, cover));
    EXPECT_EQ(cover, png);
    // The MIME type in the frame must follow the picture that was stored: PNG here, as no
    // conversion was asked for.
    EXPECT_TRUE(readFile(kept).contains(QByteArray("image/png\0\3", 11)));

    const QString converted = Song(QStringLiteral("wpl/pngconverted.mp3"));
    // The third argument asks for the conversion to JPEG; FF D8, checked below, is how a JPEG
    // starts.
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(converted, picture, true, false, QString()));
    ASSERT_TRUE(ReadFrontCover(converted, cover));
    EXPECT_TRUE(cover.startsWith("\xFF\xD8"));
    const QImage decoded = QImage::fromData(cover);
    ASSERT_FALSE(decoded.isNull());
    // The source is black with an alpha of 0. Over white it becomes 255, less a little for JPEG
    // loss; with the alpha merely dropped it would be near 0.
    EXPECT_GT(qGray(decoded.pixel(8, 8)), 250);
}

TEST_F(WritePictureAndLyrics, LyricsAloneIntoMp3AndWma)
{
    const QString wmaSource = zv::test::corpusFile(QStringLiteral("silence-1.wma"));
    ZV_REQUIRE_CORPUS(!wmaSource.isEmpty());
    const QString mp3 = Song(QStringLiteral("wpl/lyrics.mp3"));
    // The save changes the file, so it works on a copy and leaves the corpus as it is.
    const QString wma = zv::test::privateCopy(wmaSource, QStringLiteral("wpl/lyrics.wma"));
    for (const QString& song : {mp3, wma}) {
        SCOPED_TRACE(song.toStdString());
        // An empty picture path means that there is no picture to write, and the lyrics are saved
        // alone.
        ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(song, QString(), false, false, QStringLiteral("la la")));
        TWMATagData data;
        ASSERT_TRUE(WMExtractLyrics(song, data));
        EXPECT_EQ(data.Lyrics, QStringLiteral("la la"));
        EXPECT_TRUE(Leftovers(song).isEmpty());
    }
}

TEST_F(WritePictureAndLyrics, AWmaFrontCoverReplacesOnlyTheFrontCover)
{
    const QString source = zv::test::corpusFile(QStringLiteral("silence-1.wma"));
    ZV_REQUIRE_CORPUS(!source.isEmpty());
    const QString picture
        = PictureFile(QStringLiteral("wpl/wmacover.jpg"), Jpeg(Picture(16, 16, 0xFF224466)));
    const QString wma = zv::test::privateCopy(source, QStringLiteral("wpl/cover.wma"));
    {
        // The inner block ends this editor before the save opens the same file.
        auto editor = wmf::WMCreateEditor();
        ASSERT_TRUE(editor->Open(wma));
        wmf::Picture back;
        back.MimeType = QStringLiteral("image/jpeg");
        // 4 is the back cover, the picture that must still be there after the saves.
        back.PictureType = 4;
        back.Data = "BACKCOVER";
        ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/Picture"), wmf::AttributeType::Binary,
                                         wmf::BuildPictureValue(back)));
        ASSERT_TRUE(editor->Flush());
    }
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(wma, picture, false, false, QString()));
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(wma, picture, false, false, QString()));
    auto editor = wmf::WMCreateEditor();
    ASSERT_TRUE(editor->Open(wma));
    std::vector<int> types;
    for (int i = 0; i < editor->GetAttributeCount(0); ++i) {
        wmf::Picture p;
        const wmf::Attribute* a = editor->GetAttributeByIndex(0, i);
        // The name is checked first, so that values of other attributes are not parsed as
        // pictures.
        if (a->Name == QLatin1String("WM/Picture") && wmf::ParsePictureValue(a->Value, p))
            types.push_back(p.PictureType);
    }
    // The order of the attributes is not part of what is tested, so the types are sorted before
    // the comparison.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int> {3, 4}));
}

TEST_F(WritePictureAndLyrics, WithoutId3v2AndWithoutLeaveToCreateOneNothingHappens)
{
    // The song has an ID3v1 record but no ID3v2 tag, and so no place for lyrics.
    const QByteArray before = Mp3Audio() + Id3v1Record("Title", "Artist", "", "", "", 1, 0);
    const QString song = writeFile(QStringLiteral("wpl/v1only.mp3"), before);
    EXPECT_FALSE(TMP3Tag::WritePictureAndLyrics(song, QString(), false, false, QStringLiteral("words")));
    EXPECT_EQ(readFile(song), before);
    EXPECT_TRUE(Leftovers(song).isEmpty());
    // The same call with the fourth argument set, the leave to create an ID3v2 tag, now succeeds.
    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(song, QString(), false, true, QStringLiteral("words")));
    TWMATagData data;
    ASSERT_TRUE(WMExtractLyrics(song, data));
    EXPECT_EQ(data.Lyrics, QStringLiteral("words"));
}

TEST_F(WritePictureAndLyrics, HostilePictureFilesAreRefusedBeforeDecoding)
{
    // A PNG header announcing 30000 x 30000 pixels, and a picture file of 49 bytes.
    QByteArray huge = Png(Picture(1, 1, 0xFFFFFFFF));
    // Width and height are the 8 bytes at offset 16, after the 8-byte signature and the length and
    // name of the first chunk. Decoded at four bytes a pixel, the picture would take 3.6 GB.
    huge.replace(16, 8, BigEndian32(30000) + BigEndian32(30000));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* file;
        // Null where any log line will do; otherwise the first line must start with this text.
        const char* logLine;
    } cases[] = {
        {"30000 x 30000 header", huge, "wpl/huge.png", nullptr},
        {"49-byte picture", QByteArray(49, 'G'), "wpl/tiny.gif", "ERROR: Imagefile too small:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString song = Song(QStringLiteral("wpl/hostile.mp3"));
        const QByteArray before = readFile(song);
        zv::test::LogCapture log;
        // Conversion is asked for, so that the picture would have to be decoded if it were not
        // refused first.
        EXPECT_FALSE(TMP3Tag::WritePictureAndLyrics(song, PictureFile(QString::fromLatin1(c.file), c.bytes),
                                                    true, false, QString()));
        EXPECT_EQ(readFile(song), before);
        const QStringList lines = log.takeLines();
        ASSERT_FALSE(lines.isEmpty());
        if (c.logLine) {
            EXPECT_TRUE(lines.first().startsWith(QLatin1String(c.logLine))) << lines.first().toStdString();
        }
    }
}

TEST_F(WritePictureAndLyrics, TheNextSaveRemovesAKilledSavesBackupAndKeepsFilesNamedAlike)
{
    const QString song = Song(QStringLiteral("wpl/stale/song.mp3"));
    const QString folder = QFileInfo(song).path() + QLatin1Char('/');
    // What a killed save left, and what it did not: the user's own files, another song's backup,
    // names of the same form with other letters or lengths, and the backup of a save still running.
    const char* stale[] = {".song.mp3~zb1a2b3c", ".song.mp3~zbzzzzzz"};
    // The last name has exactly the form of a stale backup; what keeps it is the lock taken below.
    const char* kept[] = {"song.mp3.xxx",        "song.mp3(1).xxx",    "song.mp3~",
                          ".song.mp3~zbABCDEF",  ".song.mp3~zb1a2b3",  ".song.mp3~zb1a2b3c4",
                          ".other.mp3~zb1a2b3c", ".song.mp3~zx1a2b3c", ".song.mp3~zb9y9y9y"};
    for (const char* name : stale)
        writeFile(QStringLiteral("wpl/stale/") + QString::fromLatin1(name), "half a backup");
    for (const char* name : kept)
        writeFile(QStringLiteral("wpl/stale/") + QString::fromLatin1(name), "someone else's");
    // flock ties a lock to the opened file, not to the process, so this one also stands against
    // the save made by the test itself. It has to be held until the save has returned.
    const int running = ::open(QFile::encodeName(folder + QStringLiteral(".song.mp3~zb9y9y9y")).constData(),
                               O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ASSERT_TRUE(TMP3Tag::WritePictureAndLyrics(song, QString(), false, false, QStringLiteral("words")));
    ::close(running);
    for (const char* name : stale)
        EXPECT_FALSE(QFileInfo::exists(folder + QString::fromLatin1(name))) << name;
    // Comparing the content shows that the files were neither removed nor written over.
    for (const char* name : kept)
        EXPECT_EQ(readFile(folder + QString::fromLatin1(name)), "someone else's") << name;
}

TEST_F(WritePictureAndLyrics, AFailedWriteLeavesTheFileAndNoBackup)
{
    // A copy cannot replace one name of a hard-linked file, so the larger tag is not written.
    const QString song = Song(QStringLiteral("wpl/linked.mp3"));
    const QString other = QFileInfo(song).path() + QStringLiteral("/other.mp3");
    // The second name lies in the same folder but does not start with the song's name, so
    // Leftovers does not count it.
    ASSERT_EQ(::link(QFile::encodeName(song).constData(), QFile::encodeName(other).constData()), 0);
    const QByteArray before = readFile(song);
    // The picture is far larger than the 100 bytes of padding, so the new tag cannot be written in
    // place.
    const QString picture = PictureFile(QStringLiteral("wpl/big.jpg"), Jpeg(Picture(300, 300, 0xFF123456)));
    EXPECT_FALSE(TMP3Tag::WritePictureAndLyrics(song, picture, false, false, QString()));
    EXPECT_EQ(readFile(song), before);
    EXPECT_TRUE(Leftovers(song).isEmpty());
}

}  // namespace
