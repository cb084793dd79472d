// zv-tagedit end to end: what it writes is what our reader, mutagen and ffprobe read; the audio
// between the tags never changes; concurrent saves and killed saves leave a whole file.
#include "platform/wmf/asf_editor.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/mutagen_reader.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"
#include "tests/tags/tag_fixtures.h"
#include "tests/tools/save_scenarios.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

using namespace tagfix;
using zv::test::readFile;
using zv::test::runTool;
using zv::test::writeFile;

namespace {

// Asking for the version needs no input file, so the answer depends only on whether the program
// can be started. Tests that compare against ffprobe are gated on it.
bool HasFfprobe()
{
    return runTool(QStringLiteral("ffprobe"), {QStringLiteral("-version")});
}


// Frames as mutagen prints them, with the tag's version.
QJsonObject MutagenFrames(const QString& python, const QString& path)
{
    // With translate=False mutagen leaves the frames as the tag stores them. By default it
    // converts older tags to 2.4 frames, and a stored TYER would then be listed as TDRC. The sort
    // makes the list independent of the order of the frames in the file.
    static const QString kScript = QStringLiteral(
        "import sys, json\n"
        "from mutagen.id3 import ID3\n"
        "t = ID3(sys.argv[1], translate=False)\n"
        "print(json.dumps({'version': t.version[1], 'frames': sorted(f.pprint() for f in t.values())}))\n");
    QByteArray output;
    // A failed run is reported here with what it printed. The test goes on with the empty object
    // that unparsable output gives, so later lookups find nothing rather than crash.
    EXPECT_TRUE(runTool(python, {QStringLiteral("-c"), kScript, path}, &output)) << output.toStdString();
    return QJsonDocument::fromJson(output).object();
}

// The format tags ffprobe reads.
QJsonObject FfprobeTags(const QString& path)
{
    QByteArray output;
    runTool(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format_tags:stream_tags"), QStringLiteral("-of"), QStringLiteral("json"), path},
            &output);
    // Whatever is printed before the first brace is cut off, since the JSON parser would reject
    // it. Without any JSON the result is an empty object.
    const QJsonObject all = QJsonDocument::fromJson(output.mid(output.indexOf('{'))).object();
    QJsonObject lower;
    // Keys are lower-cased because their case differs between containers, so a test can ask for
    // "title" whatever the file type. A key that is met again replaces the earlier value.
    const auto take = [&](const QJsonObject& tags) {
        for (auto it = tags.begin(); it != tags.end(); ++it)
            lower.insert(it.key().toLower(), it.value());
    };
    // MP3 and WMA tags are listed under the format, Ogg Vorbis comments under the stream, so both
    // places are merged. The streams come second, so their value wins where both have the key.
    take(all.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject());
    for (const QJsonValue& stream : all.value(QStringLiteral("streams")).toArray())
        take(stream.toObject().value(QStringLiteral("tags")).toObject());
    return lower;
}


// The bytes behind an ASF file's header object.
QByteArray AsfAudio(const QString& path)
{
    const QByteArray bytes = readFile(path);
    // An ASF object starts with a 16-byte GUID and an 8-byte size. A shorter file has no complete
    // size to read and gives an empty result.
    if (bytes.size() < 24)
        return {};
    // The size is little-endian, so the loop starts at its highest byte. For stored bytes 1E 02 00
    // 00 00 00 00 00 the value stays 0 down to i = 1, becomes 2 there and 0x021E = 542 at i = 0.
    // The size counts the 24 bytes before it too, so it is also the offset where the rest of the
    // file starts.
    uint64_t header = 0;
    for (int i = 7; i >= 0; --i)
        header = (header << 8) | uint8_t(bytes[16 + i]);
    return bytes.mid(qsizetype(header));
}

// The decoded audio's MD5 (for Ogg, whose pages are renumbered when the header grows a page).
QString DecodedMd5(const QString& path)
{
    QByteArray output;
    // The md5 output format hashes the decoded samples instead of the file's bytes, so page
    // numbers and checksums in the container have no influence. -nostdin keeps ffmpeg from reading
    // the test's own input.
    runTool(QStringLiteral("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
             path, QStringLiteral("-f"), QStringLiteral("md5"), QStringLiteral("-")},
            &output);
    return QString::fromLatin1(output.trimmed());
}


// Option and value pairs, appended to a path to form a whole command line. The title has a letter
// outside ASCII and the album is Cyrillic, which Latin-1 cannot hold, so a wrong text encoding
// shows up in the comparisons.
const QStringList kFields
    = {QStringLiteral("--title"),   QStringLiteral("Tïtle"),   QStringLiteral("--artist"),
       QStringLiteral("Artist"),    QStringLiteral("--album"), QStringLiteral("Альбом"),
       QStringLiteral("--track"),   QStringLiteral("7"),       QStringLiteral("--year"),
       QStringLiteral("1999"),      QStringLiteral("--genre"), QStringLiteral("Jazz"),
       QStringLiteral("--comment"), QStringLiteral("Said")};

// Each source starts with a different tag layout, gets the same fields, and is then read back by
// two independent readers. The audio is compared with a copy taken before the edit.
TEST(TagEdit, FieldsRoundTripThroughOurReaderAndFfprobeAndTheAudioStays)
{
    ZV_REQUIRE_TOOL(HasFfprobe(), "ffprobe is not installed");
    const QByteArray v23
        = Id3v2Tag(3, Id3v2Frame(3, "TIT2", TextData(0, "Old")) + Id3v2Frame(3, "PRIV", "keep"));
    const QByteArray v24 = Id3v2Tag(4, Id3v2Frame(4, "TIT2", TextData(3, "Old")));
    const QByteArray v1 = Id3v1Record("Old", "", "", "", "", 1, 255);
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"ID3v2 2.3", Mp3Around(QStringLiteral("rt/v23.mp3"), v23, {})},
        {"ID3v2 2.4", Mp3Around(QStringLiteral("rt/v24.mp3"), v24, {})},
        {"ID3v1 only", Mp3Around(QStringLiteral("rt/v1.mp3"), {}, v1)},
        {"both", Mp3Around(QStringLiteral("rt/both.mp3"), v23, v1)},
        {"Ogg Vorbis", zv::test::oggTone(QStringLiteral("rt12s.ogg"), 12, {})},
        {"WMA",
         zv::test::ffmpegTone(QStringLiteral("rt4s.wma"), 4,
                              {QStringLiteral("-c:a"), QStringLiteral("wmav2")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        const bool ogg = c.path.endsWith(QLatin1String(".ogg"));
        const bool wma = c.path.endsWith(QLatin1String(".wma"));
        // The edit changes the file in place, so the audio has to be captured before it runs. Ogg
        // is the exception to comparing bytes: it is compared by the MD5 of its decoded sound.
        const QByteArray audio = wma ? AsfAudio(c.path) : ogg ? QByteArray() : Mp3Audio(c.path);
        const QString md5 = ogg ? DecodedMd5(c.path) : QString();
        QStringList lines;
        ASSERT_EQ(TagEdit(QStringList {c.path} + kFields, &lines), 0);
        // One file given means one line of JSON on the output.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QLatin1String("\"ok\":true")));

        const std::unique_ptr<TMP3Tag> ours(ReadTagFromPath(c.path, false));
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->Title(), QStringLiteral("Tïtle"));
        EXPECT_EQ(ours->Artist(), QStringLiteral("Artist"));
        EXPECT_EQ(ours->TrackNumber, 7);
        EXPECT_EQ(ours->GetGenreText(), QStringLiteral("Jazz"));
        // Only the file that began with nothing but an ID3v1 tag matches here; "v23.mp3" and
        // "both.mp3" do not contain "v1.mp3". ID3v1 text is by convention Latin-1, which has no
        // Cyrillic letters, so the album is left out of the comparison for that file.
        if (!c.path.contains(QLatin1String("v1.mp3"))) {
            EXPECT_EQ(ours->Album(), QStringLiteral("Альбом"));
        }

        const QJsonObject probe = FfprobeTags(c.path);
        EXPECT_EQ(probe.value(QStringLiteral("title")).toString(), QStringLiteral("Tïtle"));
        EXPECT_EQ(probe.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist"));
        EXPECT_EQ(probe.value(QStringLiteral("genre")).toString(), QStringLiteral("Jazz"));

        if (ogg) {
            EXPECT_EQ(DecodedMd5(c.path), md5);
        } else {
            EXPECT_EQ(wma ? AsfAudio(c.path) : Mp3Audio(c.path), audio);
        }
        // Unchanged audio bytes do not prove that a decoder still finds them behind the new tags,
        // so the whole file is decoded as well.
        EXPECT_TRUE(zv::test::decodesCleanly(c.path));
    }
}

TEST(TagEdit, MutagenReadsTheFieldsWritten)
{
    const QString python = zv::test::MutagenPython();
    ZV_REQUIRE_TOOL(!python.isEmpty(), "mutagen is not installed");
    const QString path = Mp3Around(QStringLiteral("mutagen/fields.mp3"), {}, {});
    ASSERT_EQ(TagEdit(QStringList {path} + kFields), 0);
    const QJsonObject tag = MutagenFrames(python, path);
    QStringList texts;
    for (const QJsonValue& f : tag.value(QStringLiteral("frames")).toArray())
        texts.append(f.toString());
    // The encoder's tag is 2.4 and stays so: its year is the recording date.
    const char* year = tag.value(QStringLiteral("version")).toInt() == 4 ? "TDRC=1999" : "TYER=1999";
    // Each entry must equal a whole printed frame, so a value with anything left over from an old
    // one does not match. mutagen prints a comment as description, language and text; the two
    // equals signs in "COMM==eng=Said" enclose an empty description.
    for (const char* expected :
         {"TIT2=Tïtle", "TPE1=Artist", "TALB=Альбом", "TRCK=7", year, "TCON=Jazz", "COMM==eng=Said"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join(u'|').toStdString();
}

// The values of ASF attributes as mutagen lists them, by name.
QJsonObject MutagenAsfValues(const QString& python, const QString& path, const QStringList& names)
{
    // A name the file does not have gives an empty list instead of an exception, so the caller
    // sees a missing attribute as zero values. The names travel as arguments after the path.
    static const QString kScript
        = QStringLiteral("import sys, json\n"
                         "from mutagen.asf import ASF\n"
                         "t = ASF(sys.argv[1]).tags\n"
                         "print(json.dumps({n: [str(v) for v in t.get(n, [])] for n in sys.argv[2:]}))\n");
    QByteArray output;
    EXPECT_TRUE(runTool(python, QStringList {QStringLiteral("-c"), kScript, path} + names, &output))
        << output.toStdString();
    return QJsonDocument::fromJson(output).object();
}

TEST(TagEdit, SettingAWmaTextReplacesEveryAttributeOfItsName)
{
    const QString python = zv::test::MutagenPython();
    ZV_REQUIRE_TOOL(!python.isEmpty(), "mutagen is not installed");
    // ffmpeg writes the first value of each name; the second is added below.
    const QString path = zv::test::ffmpegTone(
        QStringLiteral("second-author.wma"), 3,
        {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-metadata"),
         QStringLiteral("artist=Old"), QStringLiteral("-metadata"), QStringLiteral("album=Old album"),
         QStringLiteral("-metadata"), QStringLiteral("title=Old title")});
    const struct {
        const char* attribute;
    } cases[] = {{"Author"}, {"WM/AlbumTitle"}, {"Title"}};
    // A second attribute of each name, in the extended content description (a language other
    // than the default keeps it out of the content description, which holds one of each).
    {
        // The inner block ends the editor's scope before other programs open the file. Flush has
        // to succeed first, since mutagen and zv-tagedit work on what is on disk.
        auto editor = wmf::WMCreateEditor();
        ASSERT_TRUE(editor->Open(path));
        for (const auto& c : cases)
            ASSERT_TRUE(editor->AddAttribute(0, QString::fromLatin1(c.attribute), wmf::AttributeType::String,
                                             wmf::TextValue(QStringLiteral("Second")), 1));
        ASSERT_TRUE(editor->Flush());
    }
    QStringList names;
    for (const auto& c : cases)
        names.append(QString::fromLatin1(c.attribute));
    // This checks the starting point: unless each name really has two values or more, finding one
    // afterwards would prove nothing about replacing.
    const QJsonObject before = MutagenAsfValues(python, path, names);
    for (const auto& c : cases)
        ASSERT_GE(before.value(QString::fromLatin1(c.attribute)).toArray().size(), 2) << c.attribute;

    ASSERT_EQ(TagEdit({path, QStringLiteral("--artist"), QStringLiteral("New"), QStringLiteral("--album"),
                       QStringLiteral("New"), QStringLiteral("--title"), QStringLiteral("New")}),
              0);
    const QJsonObject after = MutagenAsfValues(python, path, names);
    auto editor = wmf::WMCreateEditor();
    ASSERT_TRUE(editor->Open(path));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        // The complete list is compared, so a surviving "Second" beside "New" fails the test.
        EXPECT_EQ(after.value(QString::fromLatin1(c.attribute)).toVariant().toStringList(),
                  QStringList {QStringLiteral("New")});
        // The same count is made through our own editor, opened after the save. Each comparison
        // adds 0 or 1, so the sum is the number of attributes with that name.
        int ours = 0;
        for (int i = 0; i < editor->GetAttributeCount(0); ++i)
            ours += editor->GetAttributeByIndex(0, i)->Name == QLatin1String(c.attribute);
        EXPECT_EQ(ours, 1);
    }
    const std::unique_ptr<TMP3Tag> read(ReadTagFromPath(path, false));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Artist(), QStringLiteral("New"));
    EXPECT_EQ(read->Album(), QStringLiteral("New"));
    EXPECT_EQ(read->Title(), QStringLiteral("New"));
}

// 2.4 unsynchronisation: FF followed by a byte of 0xE0 or more, or by 00, gets a 00 between.
QByteArray Unsynchronise(const QByteArray& data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        out.append(data[i]);
        // An FF at the very end gets its 00 too, because the byte that will follow it is not known
        // here. That test comes first and keeps data[i + 1] within the array. FF FF becomes FF 00
        // FF 00, while FF 41 stays as it is.
        if (uint8_t(data[i]) == 0xFF
            && (i + 1 == data.size() || uint8_t(data[i + 1]) >= 0xE0 || data[i + 1] == 0))
            out.append('\0');
    }
    return out;
}

// 0x02 is the 2.4 frame flag for unsynchronised data. Data and flag must go together: without the
// flag a reader would keep the inserted zeros as content.
QByteArray Frame24(const char* id, const QByteArray& data)
{
    return Id3v2Frame(4, id, Unsynchronise(data), 0x02);
}

TEST(TagEdit, AVersion24SourceKeepsEveryFrameMutagenReads)
{
    const QString python = zv::test::MutagenPython();
    ZV_REQUIRE_TOOL(!python.isEmpty(), "mutagen is not installed");
    // Every third byte is FF and the others lie between E1 and E7, so the picture starts FF E2 E3
    // FF E5 E6. Each of the 100 FF bytes needs a 00 after it, which makes the stored picture 400
    // bytes long. A reader that fails to undo this gets a different picture.
    QByteArray picture(300, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i % 3 == 0 ? 0xFF : 0xE1 + i % 7);
    // Texts with zeros inside are built with an explicit length, because a plain literal would end
    // at its first zero. The three comments differ in description or language, so none may replace
    // another.
    const QByteArray frames = Frame24("TIT2", TextData(3, "Old title"))
        + Frame24("TXXX", TextData(3, QByteArray("Mood\0Fröhlich", 14)))
        + Frame24("APIC", QByteArray("\0image/jpeg\0\3Cover\0", 19) + picture)
        + Frame24("TPE1", TextData(3, QByteArray("One\0Two", 7)))
        + Frame24("COMM", QByteArray("\3eng\0Plain comment", 18))
        + Frame24("COMM", QByteArray("\3engDesc\0Described", 18))
        + Frame24("COMM", QByteArray("\3deu\0Deutsch", 13)) + Frame24("TRCK", TextData(3, "5/12"))
        + Frame24("TDRC", TextData(3, "2004-05-06T07:08"));
    // The 2.4 extended header's size counts itself: 4 size bytes, 1 byte for the number of flag
    // bytes and 1 byte of empty flags make 6.
    const QByteArray extended = SynchSafe32(6) + QByteArray("\1\0", 2);
    // In the tag header 0x80 announces unsynchronisation and 0x40 the extended header. The 200
    // zeros after the frames are padding.
    const QByteArray source = Id3v2Tag(4, extended + frames + QByteArray(200, '\0'), 0x80 | 0x40);
    // Two files are made from the same source. Only one is edited; the other remains as the
    // reference for frames and audio.
    const QString original = Mp3Around(QStringLiteral("mutagen/v24-source.mp3"), source, {});
    const QString saved = Mp3Around(QStringLiteral("mutagen/v24-saved.mp3"), source, {});
    ASSERT_EQ(TagEdit({saved, QStringLiteral("--title"), QStringLiteral("New title")}), 0);

    const QJsonObject before = MutagenFrames(python, original);
    const QJsonObject after = MutagenFrames(python, saved);
    // The tag goes in as 2.4 and comes out as 2.3, so the frames cannot simply be copied: frame
    // sizes are coded differently in the two versions.
    EXPECT_EQ(before.value(QStringLiteral("version")).toInt(), 4);
    EXPECT_EQ(after.value(QStringLiteral("version")).toInt(), 3);
    // The title is the one frame meant to change and is taken out on both sides. The script sorts
    // the frames, so the lists can be compared directly, and a lost or doubled frame shows as a
    // difference.
    QStringList unmanagedBefore, unmanagedAfter;
    for (const QJsonValue& f : before.value(QStringLiteral("frames")).toArray())
        if (!f.toString().startsWith(QLatin1String("TIT2=")))
            unmanagedBefore.append(f.toString());
    for (const QJsonValue& f : after.value(QStringLiteral("frames")).toArray())
        if (!f.toString().startsWith(QLatin1String("TIT2=")))
            unmanagedAfter.append(f.toString());
    EXPECT_EQ(unmanagedAfter, unmanagedBefore);
    EXPECT_TRUE(after.value(QStringLiteral("frames")).toArray().contains(QStringLiteral("TIT2=New title")));
    EXPECT_EQ(Mp3Audio(saved), Mp3Audio(original));
}

TEST(TagEdit, EveryFileIsReportedAndOnlyAllSavedExitsZero)
{
    const QString mp3 = Mp3Around(QStringLiteral("report/a.mp3"), {}, {});
    // This file holds the MP3's bytes under a FLAC name.
    const QString flac = writeFile(QStringLiteral("report/b.flac"), readFile(mp3));
    QStringList lines;
    // One failure among the files is enough for exit code 1, yet the other file is saved and
    // reported. The lines come in the order of the arguments.
    EXPECT_EQ(TagEdit({mp3, flac, QStringLiteral("--title"), QStringLiteral("T")}, &lines), 1);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(first.value(QStringLiteral("path")).toString(), mp3);
    EXPECT_TRUE(first.value(QStringLiteral("ok")).toBool());
    // A missing "ok" would read as false too, so the error text is required as well.
    EXPECT_FALSE(second.value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(second.value(QStringLiteral("error")).toString().isEmpty());
    // A usage error has a code of its own, 2, apart from the 1 of a file that could not be saved.
    EXPECT_EQ(TagEdit({mp3, QStringLiteral("--bogus"), QStringLiteral("x")}), 2);
}

TEST(TagEdit, TwoProcessesSavingOneFileLeaveOneWholeVersion)
{
    CheckTwoSavers(10);
}

TEST(TagEdit, AKilledSaveLeavesTheOldOrTheNewFile)
{
    CheckKilledSaves(20);
}

}  // namespace
