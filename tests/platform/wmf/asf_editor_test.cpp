/*
 * Runs the ASF metadata editor on WMA files made by ffmpeg and on corpus files. Most cases follow
 * one path: open a file, change attributes in memory, call Flush to write them, then open the file
 * with a new editor and compare. Changes reach the disk only through Flush, so that is where the
 * failure cases expect a refusal and compare the file byte by byte with what it was before.
 * Decoding the result checks that the audio survived the rewrite.
 */
#include "platform/wmf/asf_editor.h"
#include "tests/support/corpus.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>


using namespace wmf;

namespace {

QString Temp(const QString& name)
{
    return zv::test::TempEnv::root() + QLatin1Char('/') + name;
}

// A 3-second tone encoded as WMA by ffmpeg, with the tags ffmpeg writes into the content
// description and extended content description objects.
QString EncodedWma(const QString& name)
{
    const QString path = Temp(name);
    const bool made = zv::test::runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=3"), QStringLiteral("-c:a"),
         QStringLiteral("wmav2"), QStringLiteral("-metadata"), QStringLiteral("title=Tone"),
         QStringLiteral("-metadata"), QStringLiteral("artist=Player"), QStringLiteral("-metadata"),
         QStringLiteral("album=Record"), QStringLiteral("-metadata"), QStringLiteral("genre=Jazz"),
         QStringLiteral("-y"), path});
    // A null path means that the encoding failed; callers assert on it before they open anything.
    return made ? path : QString();
}

QString Text(const MetadataEditor& editor, const char* name)
{
    // A missing attribute and an empty text both come back as an empty string, so checks for
    // absence call FindAttribute directly.
    const Attribute* a = editor.FindAttribute(QString::fromLatin1(name));
    return a ? ValueText(a->Value) : QString();
}

}  // namespace

TEST(AsfEditor, ReadsAttributesAndAudioFacts)
{
    const QString path = EncodedWma(QStringLiteral("read.wma"));
    ASSERT_FALSE(path.isEmpty());
    auto editor = WMCreateEditor();
    ASSERT_TRUE(editor->Open(path));
    EXPECT_EQ(Text(*editor, "Title"), QStringLiteral("Tone"));
    EXPECT_EQ(Text(*editor, "Author"), QStringLiteral("Player"));
    EXPECT_EQ(Text(*editor, "WM/AlbumTitle"), QStringLiteral("Record"));
    EXPECT_EQ(Text(*editor, "WM/Genre"), QStringLiteral("Jazz"));
    const Attribute* duration = editor->FindAttribute(QStringLiteral("Duration"));
    ASSERT_NE(duration, nullptr);
    // Duration counts units of 100 ns, so 3 seconds are 30,000,000 and dividing by 1e7 gives 3.0.
    // Anything from 2.8 to 3.2 passes.
    EXPECT_NEAR(double(ValueNumber(*duration)) / 1e7, 3.0, 0.2);
    const Attribute* bitrate = editor->FindAttribute(QStringLiteral("Bitrate"));
    ASSERT_NE(bitrate, nullptr);
    EXPECT_GT(ValueNumber(*bitrate), 0u);
    EXPECT_GE(editor->GetAttributeCount(0), 8);
    // Valid indexes end one below the count; the count itself gives null.
    EXPECT_EQ(editor->GetAttributeByIndex(0, editor->GetAttributeCount(0)), nullptr);
    // The value has the right type and the 8 bytes of a Qword, so the refusal is about the
    // attribute: Duration describes the audio and cannot be set.
    EXPECT_FALSE(
        editor->ModifyAttribute(QStringLiteral("Duration"), AttributeType::Qword, QByteArray(8, '\0')));
}

TEST(AsfEditor, ModifiesInPlaceOrThroughACopyAndKeepsTheRest)
{
    const QString path = EncodedWma(QStringLiteral("write.wma"));
    ASSERT_FALSE(path.isEmpty());
    {
        // The block ends the editor's life before the file is examined and opened again.
        auto editor = WMCreateEditor();
        ASSERT_TRUE(editor->Open(path));
        // The check mark lies outside Latin-1, so the later comparison also shows that the text is
        // stored as Unicode.
        ASSERT_TRUE(editor->ModifyAttribute(QStringLiteral("Title"), AttributeType::String,
                                            TextValue(QStringLiteral("A much longer title than before ✓"))));
        ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/TrackNumber"), AttributeType::String,
                                         TextValue(QStringLiteral("7"))));
        ASSERT_TRUE(editor->DeleteAttribute(QStringLiteral("WM/Genre")));
        ASSERT_TRUE(editor->Flush());
    }
    // The name with a tilde added must not remain next to the finished file.
    EXPECT_FALSE(QFileInfo::exists(path + QLatin1Char('~')));
    EXPECT_TRUE(zv::test::decodesCleanly(path));
    {
        auto editor = WMCreateEditor();
        ASSERT_TRUE(editor->Open(path));
        EXPECT_EQ(Text(*editor, "Title"), QStringLiteral("A much longer title than before ✓"));
        EXPECT_EQ(Text(*editor, "WM/TrackNumber"), QStringLiteral("7"));
        EXPECT_EQ(editor->FindAttribute(QStringLiteral("WM/Genre")), nullptr);
        EXPECT_EQ(Text(*editor, "Author"), QStringLiteral("Player"));
        EXPECT_EQ(Text(*editor, "WM/AlbumTitle"), QStringLiteral("Record"));
        // FileSize has to give the size of the file as rewritten, not the size ffmpeg recorded.
        EXPECT_EQ(ValueNumber(*editor->FindAttribute(QStringLiteral("FileSize"))),
                  uint64_t(QFileInfo(path).size()));

        // A small change now fits the padding left by the copy: the audio bytes stay in place.
        const QByteArray before = zv::test::readFile(path);
        ASSERT_TRUE(editor->ModifyAttribute(QStringLiteral("Title"), AttributeType::String,
                                            TextValue(QStringLiteral("Short"))));
        ASSERT_TRUE(editor->Flush());
        const QByteArray after = zv::test::readFile(path);
        // An equal size shows that the shorter title was made up for by padding.
        ASSERT_EQ(after.size(), before.size());
        // Changes are allowed in the first 8192 bytes only. In a file of 30000 bytes, for example,
        // the last 21808 must be identical.
        EXPECT_EQ(after.right(after.size() - 8192), before.right(before.size() - 8192));
    }
    auto again = WMCreateEditor();
    ASSERT_TRUE(again->Open(path));
    EXPECT_EQ(Text(*again, "Title"), QStringLiteral("Short"));
    EXPECT_TRUE(zv::test::decodesCleanly(path));
}

TEST(AsfEditor, LargeValuesGoToTheMetadataLibrary)
{
    const QString path = EncodedWma(QStringLiteral("picture.wma"));
    ASSERT_FALSE(path.isEmpty());
    Picture picture;
    picture.MimeType = QStringLiteral("image/jpeg");
    picture.Description = QStringLiteral("cover");
    // 100000 bytes exceed 65535, the most that the 16-bit value length of the extended content
    // description can express, so the picture needs the metadata library with its 32-bit length.
    picture.Data = QByteArray(100000, 'j');
    {
        auto editor = WMCreateEditor();
        ASSERT_TRUE(editor->Open(path));
        ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/Picture"), AttributeType::Binary,
                                         BuildPictureValue(picture)));
        ASSERT_TRUE(
            editor->AddAttribute(0, QStringLiteral("IsVBR"), AttributeType::Bool, QByteArray("\x01", 1)));
        ASSERT_TRUE(editor->Flush());
    }
    auto editor = WMCreateEditor();
    ASSERT_TRUE(editor->Open(path));
    const Attribute* stored = editor->FindAttribute(QStringLiteral("WM/Picture"));
    ASSERT_NE(stored, nullptr);
    Picture read;
    // The picture is parsed from the stored bytes, so this covers building, writing, reading and
    // parsing in one pass.
    ASSERT_TRUE(ParsePictureValue(stored->Value, read));
    EXPECT_EQ(read.MimeType, picture.MimeType);
    EXPECT_EQ(read.Description, picture.Description);
    EXPECT_EQ(read.Data, picture.Data);
    // The Bool was handed over as a single byte and must read back as the number 1.
    EXPECT_EQ(ValueNumber(*editor->FindAttribute(QStringLiteral("IsVBR"))), 1u);
    EXPECT_TRUE(zv::test::decodesCleanly(path));
}

TEST(AsfEditor, AFailedWriteLeavesTheFileUntouched)
{
    const QString path = EncodedWma(QStringLiteral("blocked.wma"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = zv::test::readFile(path);
    auto editor = WMCreateEditor();
    ASSERT_TRUE(editor->Open(path));
    // 20000 characters take 40000 bytes in UTF-16, which makes the header outgrow its room and
    // forces Flush to write a copy.
    ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/Lyrics"), AttributeType::String,
                                     TextValue(QString(20000, QLatin1Char('l')))));
    // The copy cannot be written whole: the file-size limit stops it half-way.
    bool flushed = true;
    {
        // The limit holds only inside this block, so the checks below run without it.
        zv::test::FileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.active());
        flushed = editor->Flush();
    }
    EXPECT_FALSE(flushed);
    EXPECT_EQ(zv::test::readFile(path), before);
    // The temporary copy is a hidden file in the same folder, named after the original with a dot
    // in front. A failed Flush must remove it; without QDir::Hidden a leftover would not be listed
    // and the check would prove nothing.
    EXPECT_EQ(QDir(QFileInfo(path).path())
                  .entryList({QStringLiteral(".blocked.wma~zv*")}, QDir::Files | QDir::Hidden)
                  .size(),
              0);
}

TEST(AsfEditor, AttributeObjectsThatDoNotParseWholeAreNeverRewritten)
{
    // An entry count one higher than the entries present: the object's tail cannot be read, and
    // rebuilding it from what could be read would lose attributes. A value type beyond GUID (6)
    // would come back as another type.
    struct Case {
        const char* name;
        QByteArray guid;  // stored byte order
        int at;  // the byte changed, from the object's body
        uint8_t value;  // 0: incremented
    };
    const QByteArray extended = QByteArray::fromHex("40A4D0D207E3D21197F000A0C95EA850");
    const QByteArray metadata = QByteArray::fromHex("EACBF8C5AF5B77488467AA8C44FA4CCA");
    // Both objects begin their body with a 16-bit entry count, at offset 0. In the metadata object
    // the first record follows at 2, and its value type comes after three 16-bit fields, 6 bytes
    // in. The third case therefore sets the byte at 2 + 6 = 8 to 9, a type above 6.
    const Case cases[] = {
        {"extended content count", extended, 0, 0},
        {"metadata count", metadata, 0, 0},
        {"metadata type", metadata, 2 + 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the array's start numbers the files 0, 1 and 2, so each case damages a
        // file of its own.
        const QString path = EncodedWma(QStringLiteral("damaged-%1.wma").arg(int(&c - cases)));
        ASSERT_FALSE(path.isEmpty());
        {
            auto editor = WMCreateEditor();
            ASSERT_TRUE(editor->Open(path));
            // An attribute of stream 1 cannot go into the extended content description, which has
            // no stream numbers. It makes the editor write a metadata object, whose GUID the
            // search below needs to find.
            ASSERT_TRUE(editor->AddAttribute(1, QStringLiteral("StreamNote"), AttributeType::String,
                                             TextValue(QStringLiteral("kept"))));
            ASSERT_TRUE(editor->Flush());
        }
        QByteArray bytes = zv::test::readFile(path);
        const qsizetype at = bytes.indexOf(c.guid);
        ASSERT_GE(at, 0);
        // An object starts with a 16-byte GUID and an 8-byte size, so its body begins 24 bytes
        // after the GUID's first byte. For the value type this gives at + 24 + 8.
        const qsizetype changed = at + 24 + c.at;
        // Counts are stored little-endian, so offset 0 is the low byte: a count of 5 becomes 6
        // while the entries stay as they were.
        bytes[changed] = char(c.value ? c.value : uint8_t(bytes[changed]) + 1);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        auto editor = WMCreateEditor();
        // Opening and changing such a file still work, since both leave the disk alone; the
        // refusal comes from Flush.
        ASSERT_TRUE(editor->Open(path));
        ASSERT_TRUE(editor->ModifyAttribute(QStringLiteral("Title"), AttributeType::String,
                                            TextValue(QStringLiteral("New"))));
        EXPECT_FALSE(editor->Flush());
        // The file must keep even its damage: the comparison is with the damaged bytes, not with
        // the file as first written.
        EXPECT_EQ(zv::test::readFile(path), bytes);
    }
}

TEST(AsfEditor, DamagedHeadersAreRefusedWithoutCrashing)
{
    const QString path = EncodedWma(QStringLiteral("fuzz-source.wma"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray good = zv::test::readFile(path);
    auto editor = WMCreateEditor();
    EXPECT_FALSE(editor->Open(Temp(QStringLiteral("missing.wma"))));
    QByteArray huge = good;
    // Bytes 16 to 23 hold the header object's size, little-endian. Byte 23 is the highest, and
    // 0x7F there keeps the value positive even when it is read as a signed number.
    huge[16] = char(0xFF);
    huge[23] = char(0x7F);  // header size far beyond the file
    const QString hugePath = Temp(QStringLiteral("huge.wma"));
    {
        QFile f(hugePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(huge);
    }
    EXPECT_FALSE(editor->Open(hugePath));

    // A fixed seed gives the same damage on every run, so a failing round can be repeated.
    QRandomGenerator random(3);
    const QString fuzz = Temp(QStringLiteral("fuzz.wma"));
    for (int round = 0; round < 300; ++round) {
        // Keeps between 0 and 6000 bytes, or up to the whole file if it is shorter. The + 1 is
        // needed because bounded leaves out its upper limit.
        QByteArray bad = good.left(qsizetype(random.bounded(std::min<qsizetype>(good.size(), 6000) + 1)));
        // Up to six bytes among the first 1500 are overwritten, where the header's structures
        // begin. An empty file has no byte to change, so the loop skips it.
        for (int i = 0; i < 6 && !bad.isEmpty(); ++i)
            bad[random.bounded(std::min<qsizetype>(bad.size(), 1500))] = char(random.bounded(256));
        QFile f(fuzz);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        auto e = WMCreateEditor();
        // Either answer from Open is accepted. If it succeeds, every index below the count must
        // lead to an attribute.
        if (e->Open(fuzz)) {
            for (int i = 0; i < e->GetAttributeCount(0); ++i)
                ASSERT_NE(e->GetAttributeByIndex(0, i), nullptr);
        }
    }
}

TEST(AsfEditor, CorpusFiles)
{
    for (const char* name : {"silence-1.wma", "silence-2.wma", "silence-3.wma", "issue_29.wma"}) {
        SCOPED_TRACE(name);
        const QString path = zv::test::corpusFile(QString::fromLatin1(name));
        ZV_REQUIRE_CORPUS(!path.isEmpty());
        auto editor = WMCreateEditor();
        ASSERT_TRUE(editor->Open(path));
        EXPECT_GT(ValueNumber(*editor->FindAttribute(QStringLiteral("Duration"))), 0u);
    }
}

TEST(AsfEditor, CorpusFilesRewriteKeepingEveryOtherAttribute)
{
    // Every attribute of the first streams, as "stream/name/type/value".
    auto snapshot = [](const MetadataEditor& editor) {
        QStringList all;
        // Streams 0 to 3 are read; stream 0 stands for the file as a whole.
        for (uint16_t stream = 0; stream < 4; ++stream)
            for (int i = 0; i < editor.GetAttributeCount(stream); ++i) {
                const Attribute* a = editor.GetAttributeByIndex(stream, i);
                // The case replaces Title, and FileSize changes with the copy, so neither can be
                // compared.
                if (a->Name == QLatin1String("Title") || a->Name == QLatin1String("FileSize"))
                    continue;
                all << QStringLiteral("%1/%2/%3/%4")
                           .arg(stream)
                           .arg(a->Name)
                           .arg(int(a->Type))
                           .arg(QString::fromLatin1(a->Value.toHex()));
            }
        // Sorting leaves the order of attributes out of the comparison, so a rewrite may arrange
        // them differently but may not lose, add or alter one.
        all.sort();
        return all;
    };
    for (const char* name : {"silence-1.wma", "silence-2.wma", "silence-3.wma"}) {
        SCOPED_TRACE(name);
        const QString source = zv::test::corpusFile(QString::fromLatin1(name));
        ZV_REQUIRE_CORPUS(!source.isEmpty());
        const QString path = Temp(QStringLiteral("rewrite-") + QString::fromLatin1(name));
        // QFile::copy does not overwrite, so a file left from an earlier run would make it fail.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(source, path));
        // The copy takes over the permissions of its source, which may be read-only, while Flush
        // has to write to it.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QStringList before;
        {
            auto editor = WMCreateEditor();
            ASSERT_TRUE(editor->Open(path));
            before = snapshot(*editor);
            // Long enough to outgrow any padding: the file is copied.
            ASSERT_TRUE(editor->ModifyAttribute(QStringLiteral("Title"), AttributeType::String,
                                                TextValue(QString(9000, QLatin1Char('t')))));
            ASSERT_TRUE(editor->Flush());
        }
        auto editor = WMCreateEditor();
        ASSERT_TRUE(editor->Open(path));
        EXPECT_EQ(ValueText(editor->FindAttribute(QStringLiteral("Title"))->Value),
                  QString(9000, QLatin1Char('t')));
        // Names, types, stream numbers and raw value bytes must all match the snapshot taken
        // before the title grew.
        EXPECT_EQ(snapshot(*editor), before);
        EXPECT_TRUE(zv::test::decodesCleanly(path));
    }
}
