/*
 * Checks reading and rewriting of Ogg Vorbis comments with TOggVorbis, using tones encoded for the
 * purpose, damaged variants of them and corpus files. The usual path is to read a file, change
 * fields on the object, save to the same path and read it back with a second object, so that
 * nothing is confirmed from memory alone. vorbiscomment, ogginfo and a decoding run then judge the
 * result independently of the code under test. The refusal tests compare the file's bytes before
 * and after, because a save that returns false must leave it as it was.
 */
#include "tags/ogg/ogg_page.h"
#include "tags/ogg/ogg_vorbis.h"
#include "tests/support/corpus.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>


using namespace zv::test;

namespace {

// Builds the encoder's argument list: each item becomes a "-c" followed by the item, so two
// comments give four arguments. The items are read as UTF-8, which "Café" needs.
QStringList Comments(std::initializer_list<const char*> items)
{
    QStringList args;
    for (const char* item : items)
        args << QStringLiteral("-c") << QString::fromUtf8(item);
    return args;
}

// The comments as vorbis-tools lists them: an independent reader of what was written.
QStringList ListedComments(const QString& path)
{
    QStringList lines = toolOutput(QStringLiteral("vorbiscomment"), {QStringLiteral("-l"), path})
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting makes the list independent of the order in the file. An empty list would satisfy any
    // check that a comment is gone, so such checks need a positive one beside them.
    lines.sort();
    return lines;
}

// ogginfo checks every page's checksum and sequence number.
bool OggInfoClean(const QString& path)
{
    // Empty output counts as a failure; otherwise a run that reported nothing would pass as a
    // clean file.
    const QString out = toolOutput(QStringLiteral("ogginfo"), {path});
    return !out.isEmpty() && !out.contains(QLatin1String("WARNING")) && !out.contains(QLatin1String("ERROR"));
}

// The shared sample: three seconds, with comments that map to fields of TOggVorbis and two,
// ALBUMARTIST and REPLAYGAIN_TRACK_GAIN, that a save has to carry through untouched.
QString TaggedOgg()
{
    return oggTone(
        QStringLiteral("tagged.ogg"), 3,
        Comments({"TITLE=Song Title", "ARTIST=The Band", "ALBUM=Café Album", "TRACKNUMBER=3/12", "DATE=2004",
                  "GENRE=Rock", "COMMENT=nice", "ALBUMARTIST=Various", "REPLAYGAIN_TRACK_GAIN=-3.2 dB"}));
}

}  // namespace

TEST(OggCrc, MatchesTheChecksumsOfAnEncodedFile)
{
    const QByteArray bytes = readFile(TaggedOgg());
    ASSERT_GT(bytes.size(), 100);
    auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    OggPageHeader header;
    ASSERT_TRUE(ParseOggPageHeader(data, size_t(bytes.size()), header));
    // Cuts out the first page alone, header and body, as the checksum covers exactly one page.
    QByteArray page = bytes.left(qsizetype(header.HeaderSize() + header.BodySize()));
    // An Ogg checksum is computed with its own field, bytes 22 to 25, set to zero. The stored
    // value was already parsed into the header, so clearing it in this copy loses nothing.
    page[22] = page[23] = page[24] = page[25] = 0;
    EXPECT_EQ(OggCrc(reinterpret_cast<const uint8_t*>(page.constData()), size_t(page.size())),
              header.Checksum);
}

TEST(OggVorbis, ReadsStreamAndComments)
{
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(TaggedOgg()));
    EXPECT_EQ(ogg.Channels, 2);
    EXPECT_EQ(ogg.SampleRate, 44100u);
    EXPECT_NEAR(ogg.GetDuration(), 3.0, 0.01);
    EXPECT_GT(ogg.GetBitrate(), 0);
    EXPECT_EQ(ogg.Title, QStringLiteral("Song Title"));
    EXPECT_EQ(ogg.Artist, QStringLiteral("The Band"));
    EXPECT_EQ(ogg.Album, QStringLiteral("Café Album"));
    // The comment is "3/12"; only the part before the slash becomes the track.
    EXPECT_EQ(ogg.Track, 3);
    EXPECT_EQ(ogg.Date, QStringLiteral("2004"));
    EXPECT_EQ(ogg.Genre, QStringLiteral("Rock"));
    EXPECT_EQ(ogg.Comment, QStringLiteral("nice"));
    EXPECT_TRUE(ogg.Vendor.startsWith(QLatin1String("Xiph.Org")));
    EXPECT_FALSE(ogg.HasID3v2());
}

TEST(OggVorbis, FallbacksAndTrackForms)
{
    // The arrays behind the initializer_list members live as long as the cases array, because they
    // are bound in its aggregate initialisation. Filling such a member from a temporary list later
    // would leave it dangling.
    struct Case {
        const char* file;
        std::initializer_list<const char*> comments;
        const char* artist;
        const char* comment;
        int track;
    };
    // Track 300 comes back as 44 because only the low eight bits are kept: 300 - 256 = 44.
    // PERFORMER and DESCRIPTION count only when ARTIST and COMMENT are absent, names match in any
    // case, the last of several ARTIST comments wins, and a track that is no number gives 0.
    const Case cases[] = {
        {"performer.ogg",
         {"PERFORMER=Soloist", "DESCRIPTION=desc", "TRACKNUMBER=300"},
         "Soloist",
         "desc",
         44},
        {"both.ogg",
         {"ARTIST=A", "PERFORMER=P", "COMMENT=C", "DESCRIPTION=D", "tracknumber=07"},
         "A",
         "C",
         7},
        {"badtrack.ogg", {"TRACKNUMBER=x", "ARTIST=first", "ARTIST=last"}, "last", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.ReadFromFile(oggTone(QString::fromLatin1(c.file), 1, Comments(c.comments))));
        EXPECT_EQ(ogg.Artist, QString::fromUtf8(c.artist));
        EXPECT_EQ(ogg.Comment, QString::fromUtf8(c.comment));
        EXPECT_EQ(ogg.Track, c.track);
    }
}

TEST(OggVorbis, LongValuesAreReadWhole)
{
    // 300 characters exceed 255, the most a single length byte or Ogg segment can express. The
    // ARTIST comment behind the title shows that reading resumes at the right place after the long
    // value.
    const QByteArray longTitle(300, 'x');
    const QString path
        = oggTone(QStringLiteral("long.ogg"), 1,
                  {QStringLiteral("-c"), QStringLiteral("TITLE=") + QString::fromLatin1(longTitle),
                   QStringLiteral("-c"), QStringLiteral("ARTIST=after")});
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    EXPECT_EQ(ogg.Title.size(), 300);
    EXPECT_EQ(ogg.Artist, QStringLiteral("after"));
}

TEST(OggVorbis, SaveRewritesManagedCommentsAndKeepsTheRest)
{
    const QString path = TaggedOgg();
    const QByteArray before = readFile(path);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    const QString vendor = ogg.Vendor;
    ogg.Title = QStringLiteral("New Title ✓");
    ogg.Artist = QStringLiteral("New Artist");
    ogg.Track = 9;
    // An emptied field has to remove its comment from the file, not leave an empty one or the old
    // one. The listing below checks that "COMMENT=nice" is gone.
    ogg.Comment.clear();
    ASSERT_TRUE(ogg.SaveToFile(path));

    TOggVorbis again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Title, QStringLiteral("New Title ✓"));
    EXPECT_EQ(again.Artist, QStringLiteral("New Artist"));
    EXPECT_EQ(again.Album, QStringLiteral("Café Album"));
    EXPECT_EQ(again.Track, 9);
    EXPECT_EQ(again.Comment, QString());
    EXPECT_EQ(again.Vendor, vendor);
    EXPECT_NEAR(again.GetDuration(), 3.0, 0.01);

    const QStringList listed = ListedComments(path);
    EXPECT_TRUE(listed.contains(QStringLiteral("ALBUMARTIST=Various")));
    EXPECT_TRUE(listed.contains(QStringLiteral("REPLAYGAIN_TRACK_GAIN=-3.2 dB")));
    // A changed track is written as the plain number, so the total from "3/12" is not carried
    // over.
    EXPECT_TRUE(listed.contains(QStringLiteral("TRACKNUMBER=9")));
    EXPECT_FALSE(listed.contains(QStringLiteral("COMMENT=nice")));
    EXPECT_TRUE(OggInfoClean(path));
    EXPECT_TRUE(decodesCleanly(path));
    // No working copy or backup with a trailing tilde may stay beside the file.
    EXPECT_FALSE(QFile::exists(path + QLatin1Char('~')));

    // Same number of header pages: the audio pages are byte-identical at the end.
    const QByteArray after = readFile(path);
    // The last 2,000 bytes are taken as a sample of the audio pages. Equality holds only while the
    // header page count is unchanged: renumbered pages would get new sequence numbers and
    // checksums.
    const qsizetype tail = 2000;
    EXPECT_EQ(after.right(tail), before.right(tail));
}

// A field the save does not change keeps the comments it was read from, their names included;
// a changed field is written under its own name and its other forms go.
TEST(OggVorbis, OnlyChangedFieldsAreRenamedOnSave)
{
    // Expected holds whole comments and Gone holds name prefixes with the equals sign. A null
    // Artist or Comment differs from an empty string, which would be assigned and so clear the
    // field.
    struct TCase {
        const char* Name;
        const char* Artist;  // null: left as read
        const char* Comment;
        QStringList Expected;
        QStringList Gone;
    };
    // The first case saves without any change: "3/12" must survive as text even though the object
    // only holds track 3, and PERFORMER must not turn into ARTIST.
    const TCase cases[] = {
        {"nothingChanged",
         nullptr,
         nullptr,
         {QStringLiteral("PERFORMER=Soloist"), QStringLiteral("DESCRIPTION=about"),
          QStringLiteral("TRACKNUMBER=3/12")},
         {QStringLiteral("ARTIST="), QStringLiteral("COMMENT=")}},
        {"artistChanged",
         "New Artist",
         nullptr,
         {QStringLiteral("ARTIST=New Artist"), QStringLiteral("DESCRIPTION=about"),
          QStringLiteral("TRACKNUMBER=3/12")},
         {QStringLiteral("PERFORMER="), QStringLiteral("COMMENT=")}},
        {"commentChanged",
         nullptr,
         "new note",
         {QStringLiteral("PERFORMER=Soloist"), QStringLiteral("COMMENT=new note")},
         {QStringLiteral("DESCRIPTION="), QStringLiteral("ARTIST=")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own file name, so a save in one cannot alter the input of the next.
        const QString path
            = oggTone(QStringLiteral("kept-names-%1.ogg").arg(QLatin1String(c.Name)), 1,
                      Comments({"PERFORMER=Soloist", "DESCRIPTION=about", "TRACKNUMBER=3/12"}));
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.ReadFromFile(path));
        ASSERT_EQ(ogg.Artist, QStringLiteral("Soloist"));
        ASSERT_EQ(ogg.Comment, QStringLiteral("about"));
        if (c.Artist)
            ogg.Artist = QString::fromUtf8(c.Artist);
        if (c.Comment)
            ogg.Comment = QString::fromUtf8(c.Comment);
        ASSERT_TRUE(ogg.SaveToFile(path));
        const QStringList listed = ListedComments(path);
        for (const QString& expected : c.Expected)
            EXPECT_TRUE(listed.contains(expected)) << qPrintable(expected) << "\n"
                                                   << qPrintable(listed.join(u'\n'));
        // The anchor ties the match to the start of a comment. Without it "ARTIST=" would also hit
        // ALBUMARTIST or text inside a value.
        for (const QString& gone : c.Gone)
            EXPECT_TRUE(listed.filter(QRegularExpression(QStringLiteral("^") + gone)).isEmpty())
                << qPrintable(gone) << "\n"
                << qPrintable(listed.join(u'\n'));
        EXPECT_TRUE(OggInfoClean(path));
    }
}

TEST(OggVorbis, GrowingCommentsOverSeveralPagesStayValid)
{
    // A page body holds at most 255 x 255 = 65,025 bytes. So 600 still fits on one page but needs
    // several segments, 70,000 needs at least two pages and 200,000 at least four.
    for (int size : {600, 70000, 200000}) {
        SCOPED_TRACE(size);
        const QString path = privateCopy(TaggedOgg(), QStringLiteral("grow-%1.ogg").arg(size));
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.ReadFromFile(path));
        ogg.Comment = QString(size, QLatin1Char('c'));
        ASSERT_TRUE(ogg.SaveToFile(path));
        TOggVorbis again;
        ASSERT_TRUE(again.ReadFromFile(path));
        EXPECT_EQ(again.Comment.size(), size);
        EXPECT_EQ(again.Artist, QStringLiteral("The Band"));
        EXPECT_TRUE(OggInfoClean(path));
        EXPECT_TRUE(decodesCleanly(path));
        // And back down again: the page count shrinks, later pages are renumbered.
        again.Comment = QStringLiteral("short");
        // Saves from the object that read the enlarged file, so the shrinking starts from the page
        // layout on disk and not from that of the first object.
        ASSERT_TRUE(again.SaveToFile(path));
        EXPECT_TRUE(OggInfoClean(path));
        TOggVorbis third;
        ASSERT_TRUE(third.ReadFromFile(path));
        EXPECT_EQ(third.Comment, QStringLiteral("short"));
    }
}

TEST(OggVorbis, Id3v2InFrontIsSkippedAndKept)
{
    // The length is passed explicitly because the header contains zero bytes, which would end a
    // plain C string. The last byte, 0x14, gives 20 bytes of body; with the 10 of the header that
    // makes the 30 expected in ID3v2Size.
    QByteArray id3("ID3\x03\x00\x00\x00\x00\x00\x14", 10);
    id3.append(QByteArray(20, '\0'));
    const QString path = writeFile(QStringLiteral("id3.ogg"), id3 + readFile(TaggedOgg()));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    EXPECT_TRUE(ogg.HasID3v2());
    EXPECT_EQ(ogg.ID3v2Size, 30u);
    EXPECT_EQ(ogg.Title, QStringLiteral("Song Title"));
    ogg.Title = QStringLiteral("Other");
    ASSERT_TRUE(ogg.SaveToFile(path));
    // The tag must come through the rewrite byte for byte, not just still be recognised.
    EXPECT_TRUE(readFile(path).startsWith(id3));
    TOggVorbis again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Title, QStringLiteral("Other"));
}

TEST(OggVorbis, NotVorbisOrDamagedFilesFail)
{
    const QByteArray good = readFile(TaggedOgg());
    // Makes sure that each cut below, up to 1,000 bytes, really shortens the file.
    ASSERT_GT(good.size(), 5000);
    TOggVorbis ogg;
    // Only the first four bytes change, so the rejection has to rest on the missing page signature
    // and not on damage further in.
    EXPECT_FALSE(ogg.ReadFromFile(writeFile(QStringLiteral("flac.ogg"), QByteArray("fLaC") + good.mid(4))));
    EXPECT_FALSE(ogg.ReadFromFile(writeFile(QStringLiteral("empty.ogg"), {})));
    EXPECT_FALSE(ogg.ReadFromFile(QStringLiteral("/nonexistent/file.ogg")));
    // Cut inside the header pages: no stream information, and no rewrite of a broken file.
    for (qsizetype cut : {10, 40, 60, 200, 1000}) {
        SCOPED_TRACE(cut);
        const QString path = writeFile(QStringLiteral("cut.ogg"), good.left(cut));
        EXPECT_FALSE(ogg.ReadFromFile(path));
        // A save after a failed read has to refuse. Writing from an object without valid stream
        // information would replace what is left of the file.
        EXPECT_FALSE(ogg.SaveToFile(path));
        EXPECT_EQ(readFile(path), good.left(cut));
    }
}

TEST(OggVorbis, CorruptedCopiesNeverCrash)
{
    const QByteArray good = readFile(TaggedOgg());
    // The fixed seed yields the same sequence on each run, so a crash in some round can be
    // reproduced.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        // The upper bound is exclusive, so the + 1 lets the full length occur as well. Length 0 is
        // possible too, which is why the loop below tests for an empty array before asking for a
        // position in it.
        QByteArray bad = good.left(qsizetype(random.bounded(good.size() + 1)));
        const int flips = random.bounded(1, 12);
        // Overwrites are confined to the first 4,000 bytes so that they fall at the start of the
        // file, where the header pages are, rather than being spread thinly over audio data.
        for (int i = 0; i < flips && !bad.isEmpty(); ++i)
            bad[random.bounded(std::min<qsizetype>(bad.size(), 4000))] = char(random.bounded(256));
        const QString path = writeFile(QStringLiteral("fuzz.ogg"), bad);
        TOggVorbis ogg;
        if (ogg.ReadFromFile(path)) {
            EXPECT_LE(ogg.Channels, 255);
            // The result is ignored on purpose: with damaged input either outcome is acceptable,
            // as long as the call returns.
            ogg.SaveToFile(path);
        }
    }
}

TEST(OggVorbis, CorpusMultipageFilesRewrite)
{
    for (const char* name : {"multipagecomment.ogg", "multipage-setup.ogg"}) {
        SCOPED_TRACE(name);
        const QString source = corpusFile(QString::fromLatin1(name));
        ZV_REQUIRE_CORPUS(!source.isEmpty());
        // Works on a copy, since the save rewrites the file in place and the corpus must stay as
        // it is.
        const QString path = privateCopy(source, QString::fromLatin1(name));
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.ReadFromFile(path));
        const double duration = ogg.GetDuration();
        ogg.Title = QStringLiteral("Rewritten");
        ASSERT_TRUE(ogg.SaveToFile(path));
        TOggVorbis again;
        ASSERT_TRUE(again.ReadFromFile(path));
        EXPECT_EQ(again.Title, QStringLiteral("Rewritten"));
        // The duration has to match exactly, without the tolerance used for encoded tones, because
        // a change of title must not touch the length of the stream.
        EXPECT_DOUBLE_EQ(again.GetDuration(), duration);
        EXPECT_TRUE(OggInfoClean(path));
    }
}

TEST(OggVorbis, ForeignPagesAmongTheHeaderPagesAreNeverDropped)
{
    // A long comment spreads the header packets over several pages; a page of another logical
    // stream is then slipped in between them.
    const QString path = privateCopy(TaggedOgg(), QStringLiteral("foreign.ogg"));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    // 100,000 bytes exceed the 65,025 a page can hold, so the comment packet runs over at least
    // two pages and a gap between pages inside the headers exists.
    ogg.Comment = QString(100000, QLatin1Char('c'));
    ASSERT_TRUE(ogg.SaveToFile(path));
    QByteArray bytes = readFile(path);
    auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    OggPageHeader first, second;
    ASSERT_TRUE(ParseOggPageHeader(data, size_t(bytes.size()), first));
    // Pages follow each other without gaps, so header plus body size of one page gives the start
    // of the next. The second page is measured the same way to find the insertion point.
    const qsizetype secondAt = qsizetype(first.HeaderSize() + first.BodySize());
    ASSERT_TRUE(ParseOggPageHeader(data + secondAt, size_t(bytes.size() - secondAt), second));
    const qsizetype thirdAt = secondAt + qsizetype(second.HeaderSize() + second.BodySize());
    OggPageHeader foreign;
    // A different serial number marks the page as belonging to another logical stream, and flag 2
    // marks it as the first page of that stream. The single lacing value 5 must equal the length
    // of the body, "other".
    foreign.Serial = first.Serial + 1;
    foreign.Flags = 2;
    foreign.Lacing = {5};
    // Inserting may move the buffer, so the data pointer is no longer valid from here on; the
    // offsets were worked out beforehand.
    bytes.insert(thirdAt, BuildOggPage(foreign, QByteArray("other")));
    const QString mixed = writeFile(QStringLiteral("mixed.ogg"), bytes);

    TOggVorbis reader;
    ASSERT_TRUE(reader.ReadFromFile(mixed));
    EXPECT_EQ(reader.Comment.size(), 100000);
    reader.Title = QStringLiteral("changed");
    // Reading skips the foreign page, but saving refuses: the rewrite replaces the header pages
    // and would lose what lies between them. The file must then be unchanged to the byte.
    EXPECT_FALSE(reader.SaveToFile(mixed));
    EXPECT_EQ(readFile(mixed), bytes);
}

TEST(OggVorbis, WithoutALastPageNearTheEndTheLengthComesFromTheBitrate)
{
    // 70,000 bytes of junk after the last page put it farther from the end than the largest
    // page could reach.
    const QByteArray bytes = readFile(TaggedOgg()) + QByteArray(70000, '\x55');
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(writeFile(QStringLiteral("tail.ogg"), bytes)));
    EXPECT_EQ(ogg.Samples, 0u);
    ASSERT_GT(ogg.BitRateNominal, 0);
    // The estimate uses the whole file size, junk included, and a nominal rate in kbit/s. For two
    // channels the division by Channels and the factor 2 cancel: 100,000 bytes at 128 would give
    // 100,000 / (128 x 125) = 6.25 seconds.
    EXPECT_DOUBLE_EQ(ogg.GetDuration(),
                     double(bytes.size()) / ogg.BitRateNominal / ogg.Channels / 125.0 * 2.0);
}

TEST(OggVorbis, TheRewrittenFileKeepsItsPermissions)
{
    const QString path = privateCopy(TaggedOgg(), QStringLiteral("perm.ogg"));
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    ogg.Title = QStringLiteral("x");
    ASSERT_TRUE(ogg.SaveToFile(path));
    // The mask leaves out Qt's user bits, 0x0700, which describe the rights of the current user
    // and were not part of the value set above.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, permissions & 0x7077);  // owner, group, others
}

TEST(OggVorbis, AFailedSaveLeavesTheFileUntouched)
{
    const QString path = privateCopy(TaggedOgg(), QStringLiteral("blocked.ogg"));
    const QByteArray before = readFile(path);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    ogg.Title = QStringLiteral("never written");
    // The copy cannot be written whole: the file-size limit stops it half-way.
    bool written = true;
    {
        // The limit lasts only for this block. It must be lifted before the checks, so that they
        // and the test's own output are not subject to it.
        FileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.active());
        written = ogg.SaveToFile(path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), before);
    // The name pattern begins with a dot, so QDir::Hidden is needed; without it the listing would
    // be empty even if a partial copy had been left behind.
    EXPECT_EQ(QDir(QFileInfo(path).path())
                  .entryList({QStringLiteral(".blocked.ogg~zv*")}, QDir::Files | QDir::Hidden)
                  .size(),
              0);
}
