/*
 * Checks reading and writing of WMA tags on real files: ffmpeg encodes a tagged tone, the wmf
 * editor changes its attributes where a test needs it, and the finished path goes to the read or
 * write functions. What comes back in a TWMATagData record, or through a second editor, is
 * compared with what was put in. Some tests instead count the threads, descriptors or reads that
 * the work costs. Those counts belong to the whole process, so the baselines are taken after a
 * first read has started the calling thread's worker.
 */
#include "platform/vcl/clock/fake_clock.h"
#include "platform/wmf/asf_editor.h"
#include "tags/wma/wma_tags.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/hanging_wma_reader.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace zv::test;

namespace {

// The values given here are the ones the tests below expect back: Tone, Player, Record, Jazz, 2001
// and a length of 3 seconds. Changing one means changing those checks too.
QString TaggedWma(const QString& name)
{
    return ffmpegTone(
        name, 3,
        {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-metadata"),
         QStringLiteral("title=Tone"), QStringLiteral("-metadata"), QStringLiteral("artist=Player"),
         QStringLiteral("-metadata"), QStringLiteral("album=Record"), QStringLiteral("-metadata"),
         QStringLiteral("genre=Jazz"), QStringLiteral("-metadata"), QStringLiteral("WM/Year=2001")});
}

// Adds attributes to a copy of the tagged tone through the editor.
QString WmaWith(const QString& name, const std::vector<wmf::Attribute>& extra, const QStringList& remove = {})
{
    // An empty path is returned when the open, an add or the flush fails.
    const QString path = TaggedWma(name);
    auto editor = wmf::WMCreateEditor();
    if (!editor->Open(path))
        return {};
    // Deleting comes before adding, so a caller can replace an attribute by naming it in both
    // lists, as the read-ahead test does with Title. The other order could delete the value just
    // added.
    for (const QString& r : remove)
        editor->DeleteAttribute(r);
    for (const wmf::Attribute& a : extra)
        if (!editor->AddAttribute(0, a.Name, a.Type, a.Value))
            return {};
    // The path is handed out once the changes have been flushed, since the tests then read the
    // file anew.
    return editor->Flush() ? path : QString();
}

wmf::Attribute TextAttr(const char* name, const char* value)
{
    // The name is taken as Latin-1 and the value as UTF-8, so a value may hold characters outside
    // ASCII.
    return {QString::fromLatin1(name), wmf::AttributeType::String, wmf::TextValue(QString::fromUtf8(value)),
            0, 0};
}
wmf::Attribute DwordAttr(const char* name, uint32_t value)
{
    // The value is stored lowest byte first, whatever the machine's own order: 192000 is
    // 0x0002EE00 and becomes the bytes 00 EE 02 00.
    QByteArray v(4, '\0');
    for (int i = 0; i < 4; ++i)
        v[i] = char(value >> (8 * i));
    return {QString::fromLatin1(name), wmf::AttributeType::Dword, v, 0, 0};
}

}  // namespace

TEST(WmaTags, ReadsAttributesOnTheWorkerThread)
{
    TWMATagData data;
    int found = 0;
    ASSERT_TRUE(OpenWMAFile(TaggedWma(QStringLiteral("read.wma")), data, found, false));
    EXPECT_EQ(data.Title, QStringLiteral("Tone"));
    EXPECT_EQ(data.Author, QStringLiteral("Player"));
    EXPECT_EQ(data.AlbumTitle, QStringLiteral("Record"));
    EXPECT_EQ(data.Genre, QStringLiteral("Jazz"));
    EXPECT_EQ(data.Year, QStringLiteral("2001"));
    EXPECT_EQ(data.Duration, 3u);
    EXPECT_GT(data.Bitrate, 0u);
    EXPECT_LT(data.Bitrate, 1000u);  // kbit/s after reading
    EXPECT_GE(found, 4);
    // A missing file and 4,000 bytes that are no ASF file must both give false. The record passed
    // in is the one already filled, so the return value is what tells a failure.
    EXPECT_FALSE(OpenWMAFile(QStringLiteral("/nonexistent.wma"), data, found, false));
    EXPECT_FALSE(
        OpenWMAFile(writeFile(QStringLiteral("notasf.wma"), QByteArray(4000, 'x')), data, found, false));
}

int ThreadsOfThisProcess()
{
    // Linux keeps one directory per thread under /proc/self/task, so the number of directories,
    // without the dot entries, is the number of threads.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Each read waits for a reading thread; reading a folder of them must not start one per file,
// and every calling thread gets its reads.
TEST(WmaTags, ReadsOfManyFilesShareOneThreadPerCaller)
{
    const QString path = TaggedWma(QStringLiteral("many.wma"));
    TWMATagData data;
    int found = 0;
    ASSERT_TRUE(OpenWMAFile(path, data, found, false));
    // The baseline already includes the worker started by the read above. The loop compares after
    // each read, so a thread left over from any single one is caught at that read.
    const int threads = ThreadsOfThisProcess();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(OpenWMAFile(path, data, found, false));
        ASSERT_LE(ThreadsOfThisProcess(), threads) << "read " << i;
    }
    bool other = false;
    // A second calling thread must get its read as well. It is joined before the results are
    // looked at, so data and other are not touched by two threads at once.
    std::thread([&] { other = OpenWMAFile(path, data, found, false); }).join();
    EXPECT_TRUE(other);
    EXPECT_EQ(data.Title, QStringLiteral("Tone"));
}

int OpenDescriptors()
{
    // The entries are symbolic links. System is needed beside Files to include those for pipes,
    // sockets and devices, which are no regular files.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// The record the scan's read through its own descriptor gives for the file.
bool ReadThroughDescriptor(const QString& path, TWMATagData& data)
{
    // When the open fails, the read is still tried with a descriptor of -1 and its answer
    // returned. The descriptor stays this function's own and is closed here after the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool read = OpenWMAFile(path, fd, data, false);
    if (fd >= 0)
        ::close(fd);
    return read;
}

// A folder's files read ahead in one go, the reader hanging on the second: that file is given up
// after 2,000 ms and not tried again, the files after it are still read (by a fresh thread), and
// each file's record is taken by the read through its descriptor without reading it again. Once
// the hanging read ends, its thread, descriptor and record are gone.
TEST(WmaTags, AFolderReadAheadGivesUpOnlyTheFileThatHangs)
{
    const QStringList names {QStringLiteral("ahead-1.wma"), QStringLiteral("ahead-2.wma"),
                             QStringLiteral("ahead-3.wma")};
    QStringList paths;
    // Each file's title is its own file name, so a record handed to the wrong path would show in
    // the title checks.
    for (const QString& name : names)
        paths.append(
            WmaWith(name, {TextAttr("Title", name.toLatin1().constData())}, {QStringLiteral("Title")}));
    TWMATagData data;
    int found = 0;
    ASSERT_TRUE(OpenWMAFile(paths[0], data, found, false));  // this thread's worker is running
    const int threads = ThreadsOfThisProcess();
    const int descriptors = OpenDescriptors();
    {
        // The reader is declared outside the block that holds the read-ahead, so it can still
        // count and release reads after the read-ahead is gone.
        HangingWmaReader reader(names[1]);
        {
            const auto started = std::chrono::steady_clock::now();
            // The constructor does the reading and returns when it is through, which is why the
            // time is taken around it.
            const TWMAReadAhead readAhead(paths);
            const auto waited = std::chrono::steady_clock::now() - started;
            EXPECT_GE(waited, std::chrono::milliseconds(2000));
            // Giving up once costs about 2,000 ms. Waiting a second time for the same file would
            // bring the total to 4,000 ms and fail here.
            EXPECT_LT(waited, std::chrono::milliseconds(2 * 2000));
            for (const QString& name : names)
                EXPECT_EQ(reader.Reads(name), 1) << name.toStdString();

            for (int i : {0, 2}) {
                ASSERT_TRUE(ReadThroughDescriptor(paths[i], data)) << i;
                EXPECT_EQ(data.Title, names[i]);
                EXPECT_EQ(data.Duration, 3u);
            }
            const auto before = std::chrono::steady_clock::now();
            // The file given up must fail at once from what the read-ahead remembers. The read
            // counts, still 1 for each name afterwards, show that no file was opened by the reader
            // again.
            EXPECT_FALSE(ReadThroughDescriptor(paths[1], data));
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2000));
            for (const QString& name : names)
                EXPECT_EQ(reader.Reads(name), 1) << name.toStdString();
        }
        // The read-ahead has ended with the block above while its second read still hangs. That
        // read is let go and waited for before the file is read afresh.
        reader.Release();
        reader.WaitUntilNoneHangs();
        // Outside the read-ahead the file is read as any other.
        ASSERT_TRUE(ReadThroughDescriptor(paths[1], data));
        EXPECT_EQ(data.Title, names[1]);
        // Two reads: the one that hung and the one just made.
        EXPECT_EQ(reader.Reads(names[1]), 2);
    }
    // The released thread needs a moment to end, so its going is awaited for up to 500 times 10
    // ms, about 5 seconds, before the counts are compared.
    for (int i = 0; i < 500 && ThreadsOfThisProcess() > threads; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ThreadsOfThisProcess(), threads);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// A read-ahead holds no file open beyond the one being read: with the process allowed only a few
// descriptors more than it holds, a folder of many more files is still read ahead whole.
TEST(WmaTags, AFolderReadAheadHoldsOneFileOpenAtATime)
{
    const QString first = TaggedWma(QStringLiteral("held-0.wma"));
    QStringList paths {first};
    for (int i = 1; i < 24; ++i) {
        // Hard links give 24 names for one encoded tone. The names must differ because the reader
        // counts its reads by file name.
        paths.append(QString(first).replace(QStringLiteral("held-0"), QStringLiteral("held-%1").arg(i)));
        ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(paths.last()).constData()),
                  0);
    }
    HangingWmaReader reader {QString()};  // hangs on none; counts the reads
    rlimit usual {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
    rlimit few = usual;
    // Eight spare descriptors against 24 files: keeping one open per file would run out before the
    // folder is through. Only the soft limit is lowered, so the process may raise it again.
    few.rlim_cur = rlim_t(OpenDescriptors() + 8);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    // The results are collected and checked after the limit is restored. An ASSERT inside the loop
    // could leave the test with the low limit still set for those that follow.
    std::vector<bool> read;
    {
        const TWMAReadAhead readAhead(paths);
        TWMATagData data;
        for (const QString& path : paths)
            read.push_back(ReadThroughDescriptor(path, data) && data.Title == QStringLiteral("Tone"));
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);
    EXPECT_EQ(read, std::vector<bool>(paths.size(), true));
    for (const QString& path : paths)
        EXPECT_EQ(reader.Reads(QFileInfo(path).fileName()), 1) << path.toStdString();
}

TEST(WmaTags, RatingToStars)
{
    // The pairs sit on the edges of the steps: 24 is still one star and 25 already two, 98 is four
    // and 99 five. Values outside 0 to 99, here 100 and -1, count as no rating.
    const std::pair<int, int> cases[]
        = {{0, 0}, {1, 1}, {24, 1}, {25, 2}, {50, 3}, {74, 3}, {75, 4}, {98, 4}, {99, 5}, {100, 0}, {-1, 0}};
    for (auto [rating, stars] : cases)
        EXPECT_EQ(WMARatingToStars(rating), stars) << rating;
}

TEST(WmaTags, TrackAuthorAndBitrateRules)
{
    TWMATagData data;
    int found = 0;
    // WM/Track counts from zero, so "4" is track 5. WM/TrackNumber is taken as it stands and wins
    // when both are there, and a number stored as a Dword follows the same rule as text, 2 giving
    // 3.
    ASSERT_TRUE(OpenWMAFile(WmaWith(QStringLiteral("track-text.wma"), {TextAttr("WM/Track", "4")}), data,
                            found, false));
    EXPECT_EQ(data.TrackNumber, 5);
    ASSERT_TRUE(OpenWMAFile(WmaWith(QStringLiteral("track-both.wma"),
                                    {TextAttr("WM/Track", "4"), TextAttr("WM/TrackNumber", "7")}),
                            data, found, false));
    EXPECT_EQ(data.TrackNumber, 7);
    ASSERT_TRUE(OpenWMAFile(WmaWith(QStringLiteral("track-dword.wma"), {DwordAttr("WM/Track", 2)}), data,
                            found, false));
    EXPECT_EQ(data.TrackNumber, 3);

    // With Author removed, the album artist takes its place in the record.
    ASSERT_TRUE(OpenWMAFile(WmaWith(QStringLiteral("albumartist.wma"), {TextAttr("WM/AlbumArtist", "Band")},
                                    {QStringLiteral("Author")}),
                            data, found, false));
    EXPECT_EQ(data.Author, QStringLiteral("Band"));

    wmf::Attribute vbr {QStringLiteral("IsVBR"), wmf::AttributeType::Bool, QByteArray("\x01\0\0\0", 4), 0, 0};
    // The stored 192000 bit/s is read as 192 kbit/s, while the rating stays the raw 50 and is not
    // turned into stars.
    ASSERT_TRUE(
        OpenWMAFile(WmaWith(QStringLiteral("vbr.wma"),
                            {vbr, DwordAttr("CurrentBitrate", 192000), DwordAttr("WM/SharedUserRating", 50)}),
                    data, found, false));
    EXPECT_TRUE(data.IsVBR);
    EXPECT_EQ(data.Bitrate, 192u);
    EXPECT_EQ(data.UserRating, 50);
}

TEST(WmaTags, MoreThanAHundredAttributesAreRefused)
{
    std::vector<wmf::Attribute> many;
    // The 101 extra attributes alone exceed the limit, whatever number the tone already carries.
    for (int i = 0; i < 101; ++i)
        many.push_back({QStringLiteral("Extra%1").arg(i), wmf::AttributeType::String,
                        wmf::TextValue(QStringLiteral("x")), 0, 0});
    TWMATagData data;
    int found = 0;
    EXPECT_FALSE(OpenWMAFile(WmaWith(QStringLiteral("many.wma"), many), data, found, false));
}

TEST(WmaTags, PicturesAreReadOnlyWhenAskedFor)
{
    wmf::Picture picture;
    picture.MimeType = QStringLiteral("image/jpeg");
    picture.Data = QByteArray(5000, 'p');
    const QString path = WmaWith(
        QStringLiteral("pic.wma"),
        {{QStringLiteral("WM/Picture"), wmf::AttributeType::Binary, wmf::BuildPictureValue(picture), 0, 0}});
    TWMATagData data;
    // The same record is used for both reads, first without and then with the picture asked for,
    // so the flag must turn from false to true.
    ASSERT_TRUE(OpenWMAFile(path, data, false));
    EXPECT_FALSE(data.HasPicture);
    ASSERT_TRUE(OpenWMAFile(path, data, true));
    EXPECT_TRUE(data.HasPicture);
    EXPECT_EQ(data.PictureKind, 2u);
    EXPECT_EQ(data.PictureData, picture.Data);
}

TEST(WmaTags, WritingKeepsOtherAttributesAndRoundTrips)
{
    const QString path
        = WmaWith(QStringLiteral("write.wma"), {DwordAttr("WM/Track", 1), TextAttr("WM/Mood", "calm")});
    TWMATagData data;
    data.Title.clear();  // an empty title leaves the stored one alone
    data.Author = QStringLiteral("New Author");
    data.TrackNumber = 3;
    data.EncodedBy = QStringLiteral("Encoder");
    data.Description = QStringLiteral("A comment");
    ASSERT_TRUE(WriteWMATagData(path, data));
    EXPECT_TRUE(decodesCleanly(path));

    auto editor = wmf::WMCreateEditor();
    ASSERT_TRUE(editor->Open(path));
    // Writing the track number also removes the old WM/Track, so no stale second number stays in
    // the file. WM/Mood, which the record has no part in here, must survive.
    EXPECT_EQ(editor->FindAttribute(QStringLiteral("WM/Track")), nullptr);
    EXPECT_EQ(wmf::ValueText(editor->FindAttribute(QStringLiteral("WM/Mood"))->Value),
              QStringLiteral("calm"));
    // The encoder is written under WM/EncodeBy alone, while the next test shows that reading
    // accepts both spellings.
    const wmf::Attribute* encoder = editor->FindAttribute(QStringLiteral("WM/EncodeBy"));
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(wmf::ValueText(encoder->Value), QStringLiteral("Encoder"));
    EXPECT_EQ(editor->FindAttribute(QStringLiteral("WM/EncodedBy")), nullptr);

    // A fresh record is read, so nothing can be left over from the one written. The album was
    // never set in that one and must still be the tone's.
    TWMATagData read;
    ASSERT_TRUE(OpenWMAFile(path, read, false));
    EXPECT_EQ(read.Title, QStringLiteral("Tone"));
    EXPECT_EQ(read.Author, QStringLiteral("New Author"));
    EXPECT_EQ(read.TrackNumber, 3);
    EXPECT_EQ(read.EncodedBy, QStringLiteral("Encoder"));
    EXPECT_EQ(read.Description, QStringLiteral("A comment"));
    EXPECT_EQ(read.AlbumTitle, QStringLiteral("Record"));
    EXPECT_EQ(read.Duration, 3u);
}

TEST(WmaTags, TheEncoderIsReadUnderEitherName)
{
    for (const char* name : {"WM/EncodeBy", "WM/EncodedBy"}) {
        SCOPED_TRACE(name);
        // Cutting the first three characters drops "WM/", whose slash would otherwise name a
        // folder: "WM/EncodeBy" gives "EncodeBy.wma".
        const QString file = QString::fromLatin1(name).mid(3) + QStringLiteral(".wma");
        TWMATagData data;
        ASSERT_TRUE(OpenWMAFile(WmaWith(file, {TextAttr(name, "Lame")}), data, false));
        EXPECT_EQ(data.EncodedBy, QStringLiteral("Lame"));
    }
}

// On a busy machine the reading thread waits for the processor, and an open of a few
// milliseconds' work can take a second of the clock. Here every reading of the clock is a second
// later than the one before: the file is read and written all the same.
TEST(WmaTags, AClockRunningOnWhileTheFileOpensRefusesNothing)
{
    // The tone is made before the fake clock exists, so only the reading and writing under test
    // run with it.
    const QString path = TaggedWma(QStringLiteral("busy.wma"));
    vcl::FakeClock clock;
    clock.SetReadStep(1000);
    TWMATagData data;
    int found = 0;
    ASSERT_TRUE(OpenWMAFile(path, data, found, false));
    EXPECT_EQ(data.Title, QStringLiteral("Tone"));
    EXPECT_EQ(data.Duration, 3u);
    EXPECT_GT(data.Bitrate, 0u);
    ASSERT_TRUE(SaveTags(path, {{QStringLiteral("Author"), QStringLiteral("Busy")}}));
    ASSERT_TRUE(ShowTags(path, data, found, false));
    EXPECT_EQ(data.Author, QStringLiteral("Busy"));
}

TEST(WmaTags, CorpusFileGivesItsTitleAndLength)
{
    const QString path = corpusFile(QStringLiteral("silence-1.wma"));
    // An empty path means the corpus file is not there to be tested.
    ZV_REQUIRE_CORPUS(!path.isEmpty());
    TWMATagData data;
    ASSERT_TRUE(OpenWMAFile(path, data, false));
    EXPECT_FALSE(data.Title.isEmpty());
    EXPECT_EQ(data.Duration, 3u);
}
