/*
 * Tests the byte streams and the track record that is filled through them. ReadFromFile notes the
 * path and size, loads the head of the file and passes it to the virtual ParseBuffer, whose answer
 * becomes its own; RecordingInfo overrides that step to expose what arrived. The later tests cover
 * the record's text fields: how the file name shares the path's text, that copies are independent,
 * and what Clear leaves alone.
 */
#include "tags/toolkit/track_file_info.h"

#include "tags/toolkit/byte_stream.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/tags/tag_fixtures.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A record that remembers what ReadFromFile handed to ParseBuffer.
class RecordingInfo : public TTrackFileInfo {
public:
    bool ParseBuffer(const unsigned char* start, const unsigned char* end) override
    {
        // The bytes are copied, so they can be examined after ReadFromFile has returned and its
        // buffer may be gone.
        seen = QByteArray(reinterpret_cast<const char*>(start), end - start);
        // This reads four bytes past the end on purpose. ReadFromFile has to supply a buffer with
        // at least four zero bytes after the data, so that a parser can look slightly ahead.
        tailZero = end[0] == 0 && end[1] == 0 && end[2] == 0 && end[3] == 0;
        // The marker lets a test steer the result: ReadFromFile succeeds only if "MARK" was among
        // the bytes handed over.
        return seen.contains("MARK");
    }
    QByteArray seen;
    bool tailZero = false;
};

TEST(ByteStream, MemoryReadsAreClampedToTheEnd)
{
    TMemoryByteStream s(QByteArray("0123456789"));
    char buf[8] = {};
    // Ten bytes are held, so a read of 8 from offset 6 yields the last 4. Starting at the end or
    // at a negative offset yields 0 rather than an error code.
    EXPECT_EQ(s.ReadAt(6, buf, 8), 4);
    EXPECT_EQ(QByteArray(buf, 4), "6789");
    EXPECT_EQ(s.ReadAt(10, buf, 1), 0);
    EXPECT_EQ(s.ReadAt(-1, buf, 1), 0);
    // Only two bytes remain from offset 8. ReadExact treats a short read as failure, where ReadAt
    // would return the smaller count.
    EXPECT_FALSE(s.ReadExact(8, buf, 3));
    EXPECT_EQ(s.Read(2, 1000), "23456789");
}

TEST(ByteStream, FileStreamReadsHeadAndTail)
{
    const QString path = zv::test::writeFile(QStringLiteral("stream.bin"), QByteArray("head....tail"));
    TFileByteStream s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.Size(), 12);
    EXPECT_EQ(s.Read(0, 4), "head");
    EXPECT_EQ(s.Read(8, 100), "tail");
    EXPECT_FALSE(s.Open(path + QStringLiteral(".missing")));
    EXPECT_FALSE(s.Open(zv::test::TempEnv::root()));  // a folder is not a file
}

TEST(TrackFileInfo, SizeFloorOfReadFromFile)
{
    RecordingInfo info;
    // One byte below the floor of 1024. The path and size are still recorded, but ParseBuffer is
    // not reached, which is why seen stays empty.
    const QString shortFile = zv::test::writeFile(QStringLiteral("short.bin"), QByteArray(1023, 'M'));
    EXPECT_FALSE(info.ReadFromFile(shortFile));
    EXPECT_EQ(info.FullPath(), shortFile);
    EXPECT_EQ(info.FileSize, 1023u);
    EXPECT_TRUE(info.seen.isEmpty());

    // 4 + 1020 = 1024 bytes, the smallest size that gets parsed.
    const QString exact
        = zv::test::writeFile(QStringLiteral("exact.bin"), QByteArray("MARK") + QByteArray(1020, 'x'));
    EXPECT_TRUE(info.ReadFromFile(exact));
    EXPECT_EQ(info.seen.size(), 1024);
    EXPECT_TRUE(info.tailZero);

    // The same record is used again, so this shows that a failed open clears the path left by the
    // previous read.
    EXPECT_FALSE(info.ReadFromFile(exact + QStringLiteral(".missing")));
    EXPECT_TRUE(info.FullPath().isEmpty());
}

TEST(TrackFileInfo, ReadsOnlyTheFirst512KiB)
{
    QByteArray bytes(600 * 1000, 'x');
    // 524288 is 512 * 1024, so the marker starts at the first byte that is not loaded. Reading
    // even four bytes too many would make ParseBuffer return true.
    bytes.replace(524288, 4, "MARK");  // just beyond the head
    RecordingInfo info;
    EXPECT_FALSE(info.ReadFromFile(zv::test::writeFile(QStringLiteral("big.bin"), bytes)));
    EXPECT_EQ(info.seen.size(), 524288);
    // The size is that of the whole file, not of the part that was loaded.
    EXPECT_EQ(info.FileSize, 600u * 1000u);
}

TEST(TrackFileInfo, BaseRecordParsesNothing)
{
    TTrackFileInfo info;
    // 4096 bytes is well above the size floor, so the false comes from the base class's parser and
    // not from a file that is too short.
    EXPECT_FALSE(info.ReadFromFile(zv::test::writeFile(QStringLiteral("any.bin"), QByteArray(4096, 'a'))));
    EXPECT_EQ(info.FindTagOffset(nullptr, nullptr), -1);
}

TEST(TrackFileInfo, TheFileNameIsTheEndOfThePathAndStaysWhenThePathMoves)
{
    TTrackFileInfo info;
    info.SetFolderAndName(QStringLiteral("/music/Band/Album"), QStringLiteral("01 Intro.mp3"));
    EXPECT_EQ(info.FullPath(), QStringLiteral("/music/Band/Album/01 Intro.mp3"));
    EXPECT_EQ(info.FileName(), QStringLiteral("01 Intro.mp3"));
    // The name holds no text of its own: a library keeps both for every song.
    EXPECT_EQ(info.FileName().constData(),
              info.FullPath().constData() + info.FullPath().size() - info.FileName().size());
    EXPECT_EQ(info.FileNameView(), info.FileName());
    EXPECT_EQ(info.FullPathView(), info.FullPath());
    // The new prefix is two characters longer, so the name now starts at offset 20. A start
    // position remembered from the old path would give the wrong text.
    info.ReplacePathPart(QStringLiteral("/music/Band"), QStringLiteral("/archive/Band"));
    EXPECT_EQ(info.FullPath(), QStringLiteral("/archive/Band/Album/01 Intro.mp3"));
    EXPECT_EQ(info.FileName(), QStringLiteral("01 Intro.mp3"));
    // A name that is not the path's end is kept as given.
    info.SetFileName(QStringLiteral("Intro (shown).mp3"));
    EXPECT_EQ(info.FileName(), QStringLiteral("Intro (shown).mp3"));
    EXPECT_EQ(info.FileNameView(), QStringLiteral("Intro (shown).mp3"));
    EXPECT_EQ(info.FullPath(), QStringLiteral("/archive/Band/Album/01 Intro.mp3"));
    // A null name stays null through the getter, while the view is only promised to be empty.
    info.SetFileName(QString());
    EXPECT_TRUE(info.FileName().isNull());
    EXPECT_TRUE(info.FileNameView().isEmpty());
}

// Setting the path never changes the name, whether the name was the old path's end, a text of
// its own, or becomes the new path's end.
TEST(TrackFileInfo, ANewPathKeepsTheName)
{
    struct Case {
        const char* what;
        QString name;
        QString pathBefore;
        QString pathAfter;
    };
    const QString song = QStringLiteral("02 Blue.mp3");
    // The cases cover each way a name can relate to the old and the new path. In the last one the
    // name has 11 characters and the new path 8, so taking the name from the path's end without a
    // length check would start at -3.
    const std::vector<Case> cases = {
        {"end of both paths", song, QStringLiteral("/a/02 Blue.mp3"), QStringLiteral("/b/c/02 Blue.mp3")},
        {"end of the old path only", song, QStringLiteral("/a/02 Blue.mp3"),
         QStringLiteral("/a/renamed.mp3")},
        {"end of the new path only", song, QStringLiteral("/a/other.mp3"), QStringLiteral("/x/02 Blue.mp3")},
        {"end of neither", song, QStringLiteral("/a/other.mp3"), QStringLiteral("/b/another.mp3")},
        {"path emptied", song, QStringLiteral("/a/02 Blue.mp3"), QString()},
        {"longer than the new path", song, QStringLiteral("/a/02 Blue.mp3"), QStringLiteral("Blue.mp3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTrackFileInfo info;
        // The order matters: the name is set while the old path is in place, so it may be stored
        // as that path's end, and the next path change then has to preserve it.
        info.SetFullPath(c.pathBefore);
        info.SetFileName(c.name);
        info.SetFullPath(c.pathAfter);
        EXPECT_EQ(info.FileName(), c.name);
        EXPECT_EQ(info.FileNameView(), c.name);
        EXPECT_EQ(info.FullPath(), c.pathAfter);
        // Changing the copy's path must neither alter the copy's name nor reach back into the
        // original.
        TTrackFileInfo copy(info);
        copy.SetFullPath(QStringLiteral("/elsewhere/x.mp3"));
        EXPECT_EQ(copy.FileName(), c.name);
        EXPECT_EQ(info.FullPath(), c.pathAfter);
    }
}

// Each text field keeps its own value, and a copied record's texts change apart from the
// original's.
TEST(TrackFileInfo, TextFieldsAreSeparateAndCopiesIndependent)
{
    using Getter = QString (TTrackFileInfo::*)() const;
    using Setter = void (TTrackFileInfo::*)(const QString&);
    // Pairs each getter with its setter, so one loop can treat all fields alike. A new text field
    // needs a row here to be covered.
    const std::vector<std::pair<Getter, Setter>> fields = {
        {&TTrackFileInfo::Title, &TTrackFileInfo::SetTitle},
        {&TTrackFileInfo::Artist, &TTrackFileInfo::SetArtist},
        {&TTrackFileInfo::Album, &TTrackFileInfo::SetAlbum},
        {&TTrackFileInfo::GenreText, &TTrackFileInfo::StoreGenreText},
        {&TTrackFileInfo::Comment, &TTrackFileInfo::SetComment},
        {&TTrackFileInfo::TrackText, &TTrackFileInfo::SetTrackText},
        {&TTrackFileInfo::Year, &TTrackFileInfo::SetYear},
        {&TTrackFileInfo::BitrateText, &TTrackFileInfo::SetBitrateText},
        {&TTrackFileInfo::FullPath, &TTrackFileInfo::SetFullPath},
        {&TTrackFileInfo::FileName, &TTrackFileInfo::SetFileName},
    };
    TTrackFileInfo info;
    // Every field gets a different text, "text 0 é" for the title up to "text 9 é" for the file
    // name, so two fields sharing storage would show up as a wrong number.
    for (size_t i = 0; i < fields.size(); ++i)
        (info.*fields[i].second)(QStringLiteral("text %1 \u00e9").arg(i));
    const TTrackFileInfo copy(info);
    // The original is cleared only after the copy was made; a copy that still depended on it would
    // lose its texts here.
    for (size_t i = 0; i < fields.size(); ++i)
        (info.*fields[i].second)(QString());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((copy.*fields[i].first)(), QStringLiteral("text %1 \u00e9").arg(i));
        EXPECT_TRUE((info.*fields[i].first)().isNull());
    }
    // The in-place readers read the same field as the getters.
    using View = QStringView (TTrackFileInfo::*)() const;
    // Only the fields that have a view reader are listed; the comment, track and bitrate texts are
    // checked through their getters alone.
    const std::vector<std::pair<Getter, View>> views = {
        {&TTrackFileInfo::Title, &TTrackFileInfo::TitleView},
        {&TTrackFileInfo::Artist, &TTrackFileInfo::ArtistView},
        {&TTrackFileInfo::Album, &TTrackFileInfo::AlbumView},
        {&TTrackFileInfo::GenreText, &TTrackFileInfo::GenreTextView},
        {&TTrackFileInfo::Year, &TTrackFileInfo::YearView},
        {&TTrackFileInfo::FullPath, &TTrackFileInfo::FullPathView},
        {&TTrackFileInfo::FileName, &TTrackFileInfo::FileNameView},
    };
    for (const auto& [getter, view] : views) {
        EXPECT_EQ((copy.*view)(), (copy.*getter)());
        EXPECT_TRUE((info.*view)().isEmpty());
    }
}

TEST(TrackFileInfo, NewAndClearedRecords)
{
    TTrackFileInfoQuery q;
    EXPECT_EQ(q.GenreIndex, 255u);  // 0 would be "Blues"
    q.AudioChecksum = 42;
    q.ReleaseId = QStringLiteral("r");
    q.ArtistHint = QStringLiteral("a");
    q.SetTitle(QStringLiteral("t"));
    q.SetTrackNumber(4);
    // Clear wipes the tag texts and the track number but keeps the checksum, the release id and
    // the artist hint.
    q.Clear();
    EXPECT_EQ(q.AudioChecksum, 42u);
    EXPECT_EQ(q.ReleaseId, "r");
    EXPECT_EQ(q.ArtistHint, "a");
    EXPECT_TRUE(q.Title().isEmpty());
    EXPECT_TRUE(q.TrackText().isEmpty());
    EXPECT_EQ(q.TrackNumber, 0);
    // Setting track 0 explicitly gives "00", whereas a cleared record has number 0 and an empty
    // text, so only the text tells the two apart.
    q.SetTrackNumber(0);
    EXPECT_EQ(q.TrackText(), "00");
}

TEST(TrackFileInfo, FormatTrackNumber)
{
    const struct {
        // Numbers are padded to at least two digits. The sign does not count as one, so -5 becomes
        // "-05", and 100 keeps its three digits.
        int n;
        const char16_t* text;
    } cases[] = {{3, u"03"}, {0, u"00"}, {99, u"99"}, {100, u"100"}, {-5, u"-05"}, {-12, u"-12"}};
    for (const auto& c : cases)
        EXPECT_EQ(TTrackFileInfo::FormatTrackNumber(c.n), QString::fromUtf16(c.text)) << c.n;
}

}  // namespace
