/*
 * Tests how TStudioTagReader gets tags to rows: read at once on the calling thread, taken back
 * from its cache, or queued for a reader thread and handed over through a callback. In the fixture
 * tests a spy replaces the file reading, counts the calls and can block them, and the callback
 * looks the row up by id before attaching the tag. Handed-over tags arrive on the main thread
 * while it pumps events, so a test must pump, not just wait. The last test reads real files
 * through ReadTagFile instead.
 */
#include "studio/rows/tag_reader.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"

#include "platform/files/file_name_bytes.h"
#include "studio/rows/file_row.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

// Reading the rows' tags: at once, from the cache, or on the reader thread.

namespace {

// Counts the reads per path and where they ran; can hold the reader until released.
class TReadSpy {
public:
    // The returned function keeps a pointer to the spy, so the spy has to outlive the reader that
    // calls it.
    TStudioTagReader::TReadTag Function()
    {
        return [this](const QString& path) {
            {
                std::unique_lock lock(mutex_);
                reads_[path] += 1;
                onMainThread_ = onMainThread_ || QThread::currentThread() == mainThread_;
                ++total_;
                // The count rises and is announced before the hold takes effect. WaitForReads(1)
                // can therefore return while that very read is still blocked on the next line.
                changed_.notify_all();
                // Waiting gives up the mutex, so the counters stay readable and Release can get in
                // while a read is held.
                changed_.wait(lock, [this] { return !held_; });
            }
            auto tag = std::make_unique<TMP3Tag>();
            tag->SetFilePath(path);
            tag->SetTitle(QStringLiteral("read"));
            return tag;
        };
    }
    int Reads(const QString& path)
    {
        std::lock_guard lock(mutex_);
        return reads_[path];
    }
    int Total()
    {
        std::lock_guard lock(mutex_);
        return total_;
    }
    bool AnyOnMainThread()
    {
        std::lock_guard lock(mutex_);
        return onMainThread_;
    }
    // Meant for queued reads only. A read made at once on the test's own thread would block here,
    // with nobody left to call Release.
    void Hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Has no timeout: with fewer reads than count it blocks for good.
    void WaitForReads(int count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return total_ >= count; });
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<QString, int> reads_;
    int total_ = 0;
    bool held_ = false;
    bool onMainThread_ = false;
    // The thread that constructs the spy counts as the main one.
    QThread* const mainThread_ = QThread::currentThread();
};

// Rows of real files in a folder of the test's own, and the tags handed over to them.
class TagReader : public ::testing::Test {
protected:
    std::unique_ptr<TFileRow> RowFor(const QString& path)
    {
        auto row = std::make_unique<TFileRow>();
        row->Id = nextId_++;
        row->FullPath = path;
        // The row carries the file's size and last write as they are now, which is how a later row
        // for the same path can be told from an earlier one after the file changes.
        EXPECT_TRUE(ReadFileStamp(path, row->FileSize, row->LastWriteNs)) << qPrintable(path);
        return row;
    }

    // Names start at album/0.mp3 on each call, so a second call in one test gives new rows with
    // new ids for the same paths.
    std::vector<std::unique_ptr<TFileRow>> Folder(int count)
    {
        std::vector<std::unique_ptr<TFileRow>> rows;
        for (int i = 0; i < count; ++i) {
            const QString path
                = zv::test::writeFile(QStringLiteral("album/%1.mp3").arg(i), zv::test::smallMp3("T", "A"));
            rows.push_back(RowFor(path));
        }
        return rows;
    }

    TFileRow* ById(uint64_t id)
    {
        // Skips empty slots, because a test may delete a row and keep its place in the list. For
        // an id that is gone the result is null, which AttachTag refuses.
        for (auto& row : listed)
            if (row && row->Id == id)
                return row.get();
        return nullptr;
    }

    TReadSpy spy;
    std::vector<std::unique_ptr<TFileRow>> listed;
    std::vector<QThread*> handOverThreads;
    // Declared after spy, listed and handOverThreads, so it is destroyed before them and its
    // callback does not outlive what it uses. The thread is recorded even when the row is gone and
    // the tag is refused.
    TStudioTagReader reader {spy.Function(), [this](uint64_t id, std::unique_ptr<TMP3Tag> tag) {
                                 handOverThreads.push_back(QThread::currentThread());
                                 TStudioTagReader::AttachTag(ById(id), std::move(tag));
                             }};
    uint64_t nextId_ = 1;
};

TEST_F(TagReader, QueuedRowsAreReadOnTheReaderAndHandedOverOnTheMainThread)
{
    listed = Folder(30);
    int queuedRows = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        bool queued = false;
        // The first 25 rows are read at once and return their tag; the other 5 return null and
        // report themselves as queued.
        TMP3Tag* tag = reader.GetRowTag(*listed[i], i < 25, false, queued);
        EXPECT_EQ(tag != nullptr, i < 25) << i;
        queuedRows += queued ? 1 : 0;
    }
    EXPECT_EQ(queuedRows, 5);
    // The queued rows were passed with false as the third argument, so none of the 5 is read
    // before Resume.
    EXPECT_EQ(spy.Total(), 25);
    EXPECT_FALSE(spy.AnyOnMainThread() && spy.Total() > 25);
    reader.Resume();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return handOverThreads.size() == 5; }));
    for (const auto& row : listed)
        ASSERT_NE(row->Tag, nullptr);
    for (QThread* thread : handOverThreads)
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST_F(TagReader, QueuedReadsRunOffTheMainThread)
{
    listed = Folder(3);
    bool queued = false;
    for (auto& row : listed)
        reader.GetRowTag(*row, false, true, queued);
    // No Resume here: with true as the third argument the reader starts by itself. No row is read
    // at once in this test, so a single read on the main thread would be an error.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return handOverThreads.size() == 3; }));
    EXPECT_FALSE(spy.AnyOnMainThread());
}

TEST_F(TagReader, ReturningToAFolderReadsOnlyChangedFiles)
{
    listed = Folder(3);
    bool queued = false;
    for (auto& row : listed)
        reader.GetRowTag(*row, true, false, queued);
    ASSERT_EQ(spy.Total(), 3);
    // Kept to show later that the cache hands back the same object and not a copy or a new read.
    const TMP3Tag* firstTag = listed[0]->Tag.get();

    // Another folder is shown: the rows leave the list, their tags go into the cache.
    for (auto& row : listed)
        reader.CacheRowTag(*row);
    // Safe to drop the rows only now, as CacheRowTag takes each tag out of its row.
    listed.clear();
    EXPECT_EQ(reader.CachedCount(), 3);

    // One file changes while the studio shows the other folder (same size, new last write).
    const QString changed = zv::test::writeFile(QStringLiteral("album/2.mp3"), zv::test::smallMp3("U", "A"));
    // The access time is left alone and the last write is set to a fixed moment in the past, so
    // the stamp differs even if both writes fall within one tick of the file system's clock.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 123}};
    ASSERT_EQ(::utimensat(AT_FDCWD, EncodeFileNameBytes(changed).constData(), times, 0), 0);

    for (int i = 0; i < 3; ++i)
        listed.push_back(RowFor(QDir(QFileInfo(changed).path()).filePath(QStringLiteral("%1.mp3").arg(i))));
    for (auto& row : listed)
        EXPECT_NE(reader.GetRowTag(*row, true, false, queued), nullptr);
    // Three reads from the first fill plus one for the changed file; the other two tags came from
    // the cache.
    EXPECT_EQ(spy.Total(), 4);
    EXPECT_EQ(spy.Reads(changed), 2);
    EXPECT_EQ(listed[0]->Tag.get(), firstTag);  // the very object the row had before

    // Refresh All: the next fill reads every file again.
    for (auto& row : listed)
        reader.CacheRowTag(*row);
    // The tags go into the cache first and are then thrown away with it, so all three files are
    // read again: 4 + 3 = 7.
    reader.ClearCache();
    for (auto& row : listed)
        reader.GetRowTag(*row, true, false, queued);
    EXPECT_EQ(spy.Total(), 7);
}

TEST_F(TagReader, OnlySupportedAudioFilesGetATag)
{
    auto row = RowFor(zv::test::writeFile(QStringLiteral("album/cover.jpg"), QByteArray(100, 'x')));
    // Starts as true to prove that the call itself sets it to false.
    bool queued = true;
    EXPECT_EQ(reader.GetRowTag(*row, false, true, queued), nullptr);
    EXPECT_FALSE(queued);
    EXPECT_EQ(reader.GetRowTag(*row, true, true, queued), nullptr);
    EXPECT_EQ(spy.Total(), 0);
}

TEST_F(TagReader, AHandedOverTagGoesOnlyToAListedRowWithoutOne)
{
    TFileRow row;
    EXPECT_FALSE(TStudioTagReader::AttachTag(nullptr, std::make_unique<TMP3Tag>()));
    EXPECT_TRUE(TStudioTagReader::AttachTag(&row, std::make_unique<TMP3Tag>()));
    const TMP3Tag* first = row.Tag.get();
    // The second tag is refused and the row keeps its first one, so a late hand-over cannot
    // replace a tag that the row already has.
    EXPECT_FALSE(TStudioTagReader::AttachTag(&row, std::make_unique<TMP3Tag>()));
    EXPECT_EQ(row.Tag.get(), first);
}

// A folder change while the reader runs: what was queued is dropped, rows deleted meanwhile get
// nothing, and the next folder starts with an empty queue.
TEST_F(TagReader, CancellingDropsQueuedRows)
{
    listed = Folder(6);
    // Has to come before the rows are queued: the reader then stops inside its first read with the
    // rest still waiting.
    spy.Hold();
    bool queued = false;
    for (auto& row : listed)
        reader.GetRowTag(*row, false, true, queued);
    spy.WaitForReads(1);
    // Empties the slot without erasing it, so the indexes of the other rows stay the same.
    listed[0].reset();  // deleted while its tag is being read
    // Must precede CancelAndWait, which would otherwise wait for a read that nobody lets go.
    spy.Release();
    reader.CancelAndWait();
    const size_t handed = handOverThreads.size();
    // Only the read already under way may still be handed over, and its row no longer exists.
    EXPECT_LE(handed, 1u);
    EXPECT_EQ(reader.ReaderQueueCount(), 0);
    EXPECT_EQ(reader.DisplayQueueCount(), 0);
    // The condition is never true, so this just pumps events for a while to let any late hand-over
    // show itself.
    zv::test::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(handOverThreads.size(), handed);
    for (size_t i = 1; i < listed.size(); ++i)
        EXPECT_EQ(listed[i]->Tag, nullptr) << i;

    auto next = Folder(2);
    for (auto& row : next)
        listed.push_back(std::move(row));
    for (size_t i = 6; i < listed.size(); ++i)
        reader.GetRowTag(*listed[i], false, true, queued);
    // The new rows sit at 6 and 7, behind the old six. Their tags arriving shows that the reader
    // works again after a cancel.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return listed[6]->Tag && listed[7]->Tag; }));
}

// Bad input through the facade's own reading: each file still gets a record with its path, and
// no file is changed by reading it.
TEST(TagReaderFiles, UnreadableDamagedAndNonUtf8FilesStillGetARecord)
{
    const QString good
        = zv::test::writeFile(QStringLiteral("bad/good.mp3"), zv::test::smallMp3("Song", "Band"));
    QByteArray noise(5000, '\0');
    // A repeatable pattern with values from 0 to 250. The byte 0xFF never occurs, so the data
    // holds no MPEG frame sync.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919) % 251);
    const QString damaged = zv::test::writeFile(QStringLiteral("bad/damaged.mp3"), noise);
    // The bytes E9 and FF are not valid UTF-8 where they stand. The content is a copy of the good
    // file, so the artist must still be read.
    const QString byteName = zv::test::copyToByteName(good, QByteArray("caf\xE9 \xFF.mp3"));
    ASSERT_FALSE(byteName.isEmpty());
    // Writing a file inside it creates a directory whose own name ends in .mp3; the case below
    // passes that directory as the path.
    const QString folder = zv::test::writeFile(QStringLiteral("bad/folder.mp3/inside"), "x");
    const QString missing = QFileInfo(good).path() + QStringLiteral("/missing.mp3");

    struct TCase {
        QString Path;
        QString Artist;
    };
    const TCase cases[] = {{good, QStringLiteral("Band")},
                           {damaged, {}},
                           {byteName, QStringLiteral("Band")},
                           {QFileInfo(folder).path(), {}},
                           {missing, {}}};
    // The last write of each file, and the bytes of those Qt can open.
    std::map<QString, std::pair<QByteArray, int64_t>> before;
    // Only regular files are stamped; the directory and the missing path have no content to
    // compare.
    for (const QString& path : {good, damaged, byteName}) {
        uint64_t size = 0;
        int64_t written = 0;
        ASSERT_TRUE(ReadFileStamp(path, size, written));
        before[path] = {path == byteName ? QByteArray() : zv::test::readFile(path), written};
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const std::unique_ptr<TMP3Tag> tag = TStudioTagReader::ReadTagFile(c.Path);
        ASSERT_NE(tag, nullptr);
        // The path must come back even when nothing could be read, and the artist is then empty.
        EXPECT_EQ(tag->FullPath(), c.Path);
        EXPECT_EQ(tag->Artist(), c.Artist);
    }
    for (const auto& [path, content] : before) {
        uint64_t size = 0;
        int64_t written = 0;
        ASSERT_TRUE(ReadFileStamp(path, size, written));
        EXPECT_EQ(written, content.second);
        if (path != byteName) {
            EXPECT_EQ(zv::test::readFile(path), content.first);
        }
    }
    // Qt cannot remove a name that is not UTF-8 with the test's folder.
    ::unlink(EncodeFileNameBytes(byteName).constData());
}

}  // namespace
