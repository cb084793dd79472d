/*
 * Runs the automatic cover search from a job to the stored front picture, and tests folder
 * pictures, embedded pictures and picture renaming on their own. A job goes through
 * SearchAlbumArt, either on the test's thread with runHere() or on search threads with
 * QueueSearch(). Its messages reach a recorder window, which passes the job to AutoArtResult to
 * set its state and raise the counters, so a test has to pump events before it checks anything.
 * Covers are drawn in code and web replies come from the test server. The globals gImagesDir and
 * gAppState are shared by all tests here and must be put back after a change.
 */
#include "covers/search/cover_screening.h"
#include "covers/search/cover_search.h"
#include "covers/store/full_image_manager.h"
#include "foundation/files/digests.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "platform/inet/internal_hosts.h"
#include "platform/win/window.h"
#include "tags/pictures/embedded_pictures.h"
#include "tests/covers/cover_test_files.h"
#include "tests/online/online_fixture.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using covers_test::page;

// Tests compare stored files with these bytes, so they hold on to the encoded result; encoding a
// decoded copy again would not give the same bytes.
QByteArray encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes;
}

// The album's cover as the services would scan it: the same diagonal stripes at any size, with
// a little grain of its own per copy (so no two copies share their bytes).
QByteArray cover(int width, int height, quint32 grain)
{
    // The grain is the seed: the same size and grain give the same picture again, another grain
    // gives other bytes.
    QRandomGenerator random(grain);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The picture is divided into 8 by 8 cells at any size, and the colour follows from
            // whether column plus row is odd. At width 300, x = 37 gives 296 / 300 = 0 and x = 38
            // gives 304 / 300 = 1. This is what makes copies of different sizes look alike to the
            // search.
            const bool stripe = ((x * 8 / width) + (y * 8 / height)) % 2 != 0;
            // The noise runs from 0 to 15, so the highest channel value is 230 + 7 = 237. qRgb
            // keeps only eight bits of each channel, and a value over 255 would wrap to a dark
            // one.
            const int noise = int(random.bounded(16));
            image.setPixel(
                x, y, stripe ? qRgb(200 + noise, 30 + noise, 30) : qRgb(230 + noise / 2, 225, 200 + noise));
        }
    }
    return encoded(image);
}

// A picture unlike cover() in colours and layout, for the candidate that should not agree with the
// rest. The seed is fixed, so one size always gives the same picture.
QByteArray otherPicture(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgb(10, 40 + int(random.bounded(30)), 160));
    }
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is encoded.
    QPainter(&image).fillRect(size / 5, size / 5, size * 3 / 5, size * 3 / 5, QColor(250, 210, 20));
    return encoded(image);
}

using zv::test::writeAll;

// One message as the window saw it: job serves to tell jobs apart, and running is the number of
// searches under way at that moment.
struct TMessage {
    win::WPARAM kind;
    AutoArtSearchJob* job;
    int running;
};

// A stand-in for the theater window: records the search's result messages and hands each job
// to AutoArtResult as the window does.
class AutoArtSearchTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        savedImages_ = gImagesDir;
        // The test name and a fresh UUID give each test its own folder, so pictures left by an
        // earlier run cannot turn up as stored or found.
        root_ = zv::test::TempEnv::root() + QStringLiteral("/search-")
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()) + u'-'
            + QUuid::createUuid().toString(QUuid::WithoutBraces);
        TFullImageManager::SetFolder(root_ + QStringLiteral("/Images"));
        // The callback uses search_, which is created only further down. That works because it
        // touches search_ for result messages alone, and none is sent before a job starts.
        window_ = win::CreateWindow(
            QStringLiteral("TAutoArtRecorder"), QStringLiteral("recorder"),
            [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
                if (msg == kResultMessage && w == kAutoArtMessageKind) {
                    auto* job = reinterpret_cast<AutoArtSearchJob*>(l);
                    // The message carries a bare pointer, so a job has to outlive its messages.
                    // The running count is read before AutoArtResult handles the job.
                    messages_.push_back({w, job, search_->SearchesRunning.load()});
                    search_->AutoArtResult(job, false);
                }
                return 0;
            });
        SetNotifyWindow(window_);
        search_ = std::make_unique<TAutoArtSearch>();
        TAutoArtSettings settings;
        // With web and music files switched off, a search looks only at folders on disk; tests
        // turn on what they need.
        settings.SearchInternet = false;
        settings.ScanMusicFiles = false;
        search_->SetSettings(settings);
    }
    void TearDown() override
    {
        // The search goes first, while the window it posts to still exists. Only then is the
        // notify window unset and destroyed.
        search_.reset();
        SetNotifyWindow(0);
        win::DestroyWindow(window_);
        gImagesDir = savedImages_;
        OnlineTest::TearDown();
    }

    // The caller owns the job and must keep it until its search has ended, since QueueSearch takes
    // only a plain pointer. With makeFolder false the album points to a folder that does not
    // exist.
    std::unique_ptr<AutoArtSearchJob> job(const QString& title, bool makeFolder = true)
    {
        auto job = std::make_unique<AutoArtSearchJob>();
        job->SearchAlbum = std::make_unique<TAlbum>();
        job->SearchAlbum->Artist = QStringLiteral("Nova Lanterns");
        job->SearchAlbum->Title = title;
        job->SearchAlbum->Folder = root_ + QStringLiteral("/music/") + title;
        if (makeFolder)
            QDir().mkpath(job->SearchAlbum->Folder);
        return job;
    }
    void settings(const std::function<void(TAutoArtSettings&)>& change)
    {
        // Changes a copy of the current settings, so those set earlier, in SetUp for instance,
        // stay as they were.
        TAutoArtSettings s = search_->Settings();
        change(s);
        search_->SetSettings(s);
    }
    // Runs the search on this thread, as a search thread would, and serves its messages.
    void runHere(AutoArtSearchJob& job)
    {
        bool ok = true;
        search_->SearchAlbumArt(nullptr, &job, ok);
        // AutoArtResult sets SearchResult back to kSearchNothing when it takes the result, so this
        // waits until the end message has been handled. After 5 seconds it gives up, and the
        // test's own checks then show the failure.
        zv::test::pumpUntil([&] { return job.SearchResult == kSearchNothing; }, 5000);
    }
    // A search that really starts sends two messages, at its start and its end; one that ends at
    // an early check sends one.
    int messagesOf(const AutoArtSearchJob& job) const
    {
        return int(std::count_if(messages_.begin(), messages_.end(),
                                 [&](const TMessage& m) { return m.job == &job; }));
    }
    QStringList vaultNames(const TAlbum& album) const
    {
        return QDir(TFullImageManager::VaultFolder(&album)).entryList(QDir::Files, QDir::Name);
    }

    QString savedImages_;
    QString root_;
    win::HWND window_ = 0;
    std::vector<TMessage> messages_;
    std::unique_ptr<TAutoArtSearch> search_;
};

TEST_F(AutoArtSearchTest, MissingFolderIsNotFoundWithoutWebAccess)
{
    // The web is allowed here, so a request count of 0 shows that the missing folder ended the
    // search before any query.
    settings([](TAutoArtSettings& s) { s.SearchInternet = true; });
    auto j = job(QStringLiteral("Gone"), false);
    runHere(*j);
    EXPECT_EQ(j->SearchState, kSearchNotFound);
    EXPECT_EQ(messagesOf(*j), 1);
    EXPECT_EQ(search_->SearchesNotFound, 1);
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(AutoArtSearchTest, PictureInTheFolderEndsTheSearch)
{
    settings([](TAutoArtSettings& s) {
        s.SearchInternet = true;
        s.SearchInternetOnlyIfNotFoundInAlbumFolder = true;
    });
    auto j = job(QStringLiteral("Paper Moon"));
    // The mixed case of the name must not matter. The picture counts as present, not as found,
    // because the album already had it.
    writeAll(JoinPath(j->SearchAlbum->Folder, QStringLiteral("Folder.JPG")), cover(300, 300, 1));
    runHere(*j);
    EXPECT_EQ(j->SearchState, kSearchPresent);
    EXPECT_EQ(search_->SearchesPresent, 1);
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(AutoArtSearchTest, StoredPictureEndsTheSearchWhenAsked)
{
    auto j = job(QStringLiteral("Paper Moon"));
    writeAll(JoinPath(j->SearchAlbum->GetImageStoreFolder(), QStringLiteral("front.jpg")),
             cover(300, 300, 1));
    // Without this flag a stored front does not end the search, as SearchingAgainKeepsTheFront
    // shows.
    j->SkipIfStored = true;
    runHere(*j);
    EXPECT_EQ(j->SearchState, kSearchPresent);
    EXPECT_EQ(messagesOf(*j), 1);
}

TEST_F(AutoArtSearchTest, PlaylistWithoutFolderIsSearched)
{
    // The folder is missing just as in MissingFolderIsNotFoundWithoutWebAccess, but its name ends
    // in .m3u, and a playlist is searched all the same.
    auto j = job(QStringLiteral("Road Trip.m3u"), false);
    runHere(*j);
    // It got as far as searching: a start message and an end message.
    EXPECT_EQ(messagesOf(*j), 2);
    EXPECT_EQ(j->SearchState, kSearchNotFound);
    EXPECT_EQ(search_->SearchesRunning, 0);
}

TEST_F(AutoArtSearchTest, FolderPicturesAloneStillScreened)
{
    auto j = job(QStringLiteral("Paper Moon"));
    const QString folder = j->SearchAlbum->Folder;
    // Neither file may win: one is a real picture but only 140 by 140, the other has just 50 bytes
    // and is no picture at all. Nothing may reach the vault or the store.
    writeAll(JoinPath(folder, QStringLiteral("small.jpg")), cover(140, 140, 2));
    writeAll(JoinPath(folder, QStringLiteral("tiny.jpg")), QByteArray(50, 't'));
    runHere(*j);
    EXPECT_EQ(j->SearchState, kSearchNotFound);
    EXPECT_TRUE(vaultNames(*j->SearchAlbum).isEmpty());
    EXPECT_FALSE(QDir(j->SearchAlbum->GetImageStoreFolder()).exists(QStringLiteral("front.jpg")));

    writeAll(JoinPath(folder, QStringLiteral("scan.jpg")), cover(320, 320, 3));
    // The same job runs again and starts afresh, so the earlier "not found" gives way to the new
    // result. The winning file is stored byte for byte, not encoded anew.
    runHere(*j);
    EXPECT_EQ(j->SearchState, kSearchFound);
    EXPECT_EQ(
        zv::test::readFile(JoinPath(j->SearchAlbum->GetImageStoreFolder(), QStringLiteral("front.jpg"))),
        zv::test::readFile(JoinPath(folder, QStringLiteral("scan.jpg"))));
    EXPECT_EQ(server_.requestCount(), 0);
}

// SkipIfStored is not set, so the second run really searches. It must neither lose the front nor
// change its bytes, although both folders now offer the same picture.
TEST_F(AutoArtSearchTest, SearchingAgainKeepsTheFront)
{
    auto j = job(QStringLiteral("Paper Moon"));
    const QByteArray scan = cover(320, 320, 3);
    writeAll(JoinPath(j->SearchAlbum->Folder, QStringLiteral("scan.jpg")), scan);
    runHere(*j);
    ASSERT_EQ(j->SearchState, kSearchFound);
    // Now the store's front holds the same picture as the album folder, and wins again.
    runHere(*j);
    EXPECT_EQ(j->SearchState, kSearchFound);
    EXPECT_EQ(
        zv::test::readFile(JoinPath(j->SearchAlbum->GetImageStoreFolder(), QStringLiteral("front.jpg"))),
        scan);
}

// Sizes sit on both sides of the limit: 51 bytes are enough, 50 are not. The content does not
// matter at this stage, since these files hold only repeated letters.
TEST(FolderPictures, MoreThanFiftyBytesInPictureOrder)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/folder-pictures");
    writeAll(JoinPath(folder, QStringLiteral("back.jpg")), QByteArray(60, 'b'));
    writeAll(JoinPath(folder, QStringLiteral("front.png")), QByteArray(51, 'f'));
    writeAll(JoinPath(folder, QStringLiteral("tiny.jpg")), QByteArray(50, 't'));
    writeAll(JoinPath(folder, QStringLiteral(".hidden.jpg")), QByteArray(70, 'h'));
    writeAll(JoinPath(folder, QStringLiteral("notes.txt")), QByteArray(70, 'n'));
    TAlbum album;
    album.Artist = QStringLiteral("Nova Lanterns");
    album.Title = QStringLiteral("Paper Moon");
    TCandidateList list;
    EXPECT_EQ(CollectFolderPictures(album, list, folder, 5, QStringLiteral("picdir"), false), 2);
    ASSERT_EQ(list.size(), 2u);
    // The front comes before the back although its name sorts later and it was written later.
    EXPECT_EQ(list[0]->Address, JoinPath(folder, QStringLiteral("front.png")));
    EXPECT_EQ(list[0]->FileName, TFullImageManager::FrontPicturePath(&album, QStringLiteral("png"), 2));
    EXPECT_EQ(list[1]->Address, JoinPath(folder, QStringLiteral("back.jpg")));
    EXPECT_EQ(list[1]->SourceTag, QStringLiteral("picdir"));
    TCandidateList withHidden;
    // The last argument lets in .hidden.jpg, which makes 3; notes.txt stays out because of its
    // extension.
    EXPECT_EQ(CollectFolderPictures(album, withHidden, folder, 5, QStringLiteral("picdir"), true), 3);
    TCandidateList one;
    // The number after the folder is the most pictures to take, so one of the two is left out.
    EXPECT_EQ(CollectFolderPictures(album, one, folder, 1, QStringLiteral("picdir"), false), 1);
}

TEST(MusicFilePictures, EmbeddedPictureNamedByTheFrontTemplate)
{
    const QString song = zv::test::TempEnv::root() + QStringLiteral("/embedded/01 Paper Moon.mp3");
    const QString mp3 = zv::test::ffmpegTone(QStringLiteral("embedded.mp3"), 1, {});
    ASSERT_FALSE(mp3.isEmpty());
    // The picture is written into a copy with a name of its own, and the tone file stays as it
    // was.
    writeAll(song, zv::test::readFile(mp3));
    const QByteArray picture = cover(200, 200, 4);
    TMemoryStream stream;
    stream.WriteBuffer(picture.constData(), picture.size());
    ASSERT_TRUE(SavePictureWithChecksum(song, &stream, 2, QString()));
    TAlbum album;
    album.Artist = QStringLiteral("Nova Lanterns");
    album.Title = QStringLiteral("Paper Moon");
    ASSERT_NE(album.AddSongFile(song, true), nullptr);
    TCandidateList list;
    EXPECT_EQ(ExtractImages(album, list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->SourceTag, QStringLiteral("musicfile"));
    // The address of an embedded picture is the song that holds it, and the picture itself travels
    // in Stream, with the bytes that were saved into the song.
    EXPECT_EQ(list[0]->Address, song);
    EXPECT_EQ(list[0]->FileName, QStringLiteral("folder.jpg"));
    EXPECT_EQ(QByteArray(list[0]->Stream->Memory(), int(list[0]->Stream->ContentSize())), picture);
}

TEST_F(AutoArtSearchTest, ResultCountedOnce)
{
    struct Case {
        int result;
        int stateBefore;
        bool answer;
        int stateAfter;
        int found, notFound, present;
    };
    // AutoArtResult returns whether there was a result to take. Found, not found and present each
    // raise their own counter and become the job's state, except that state 6 stays 6 while the
    // result is still counted. Without a result nothing changes.
    const Case cases[] = {
        {kSearchFound, 2, true, kSearchFound, 1, 0, 0},
        {kSearchNotFound, 2, true, kSearchNotFound, 0, 1, 0},
        {kSearchPresent, 1, true, kSearchPresent, 0, 0, 1},
        // A record already past the search keeps its state.
        {kSearchFound, 6, true, 6, 1, 0, 0},
        {kSearchNothing, 2, false, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool shown : {false, true}) {
            // A new search for each round starts with all counters at 0. The results must be the
            // same whether shown is true or false.
            TAutoArtSearch search;
            AutoArtSearchJob j;
            j.SearchResult = c.result;
            j.SearchState = c.stateBefore;
            EXPECT_EQ(search.AutoArtResult(&j, shown), c.answer) << c.result << shown;
            EXPECT_EQ(j.SearchState, c.stateAfter) << c.result << shown;
            EXPECT_EQ(j.SearchResult, kSearchNothing);
            EXPECT_EQ(search.SearchesFound, c.found);
            EXPECT_EQ(search.SearchesNotFound, c.notFound);
            EXPECT_EQ(search.SearchesPresent, c.present);
            // The second message of the same end counts nothing.
            EXPECT_FALSE(search.AutoArtResult(&j, shown));
        }
    }
    // While gAppState is 2, which the tests use for closing, the result is refused and stays on
    // the job. The value is global and has to return to 1, or later tests would have their results
    // refused too.
    gAppState = 2;
    AutoArtSearchJob closing;
    closing.SearchResult = kSearchFound;
    EXPECT_FALSE(search_->AutoArtResult(&closing, false));
    EXPECT_EQ(closing.SearchResult, kSearchFound);
    gAppState = 1;
}

TEST_F(AutoArtSearchTest, PendingSearches)
{
    search_->SearchesQueued = 5;
    search_->SearchesFound = 1;
    search_->SearchesNotFound = 1;
    search_->SearchesPresent = 1;
    // Pending is what was queued less all that ended: 5 - 1 - 1 - 1 = 2. With 4 present it would
    // be -1, which is reported as 0. SlowSearches waits for this number to reach 0.
    EXPECT_EQ(search_->GetPendingSearchCount(), 2);
    search_->SearchesPresent = 4;
    EXPECT_EQ(search_->GetPendingSearchCount(), 0);
}

TEST_F(AutoArtSearchTest, ThreadLimitIsClampedWhenRead)
{
    // The setting is clamped to 1 through 8 when it is read: -3 and 0 give 1, 12 gives 8.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {3, 3}, {8, 8}, {12, 8}};
    for (const auto& [setting, read] : cases) {
        // The name is captured with an initialiser because C++17 does not let a lambda capture a
        // structured binding directly.
        settings([setting = setting](TAutoArtSettings& s) { s.MaxThreads = setting; });
        EXPECT_EQ(search_->MaxThreads(), read) << setting;
    }
}

TEST(RenamePicture, KeepsAnExistingFile)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/rename");
    const QString oldPath = JoinPath(folder, QStringLiteral("scan.jpg"));
    const QString newPath = JoinPath(folder, QStringLiteral("folder.jpg"));
    writeAll(oldPath, "new");
    writeAll(newPath, "old");
    writeAll(JoinPath(folder, QStringLiteral("folder(1).jpg")), "older");
    // The file already at the target is moved aside under the first free number. As folder(1).jpg
    // is taken, "old" goes to folder(2).jpg and "older" is left alone.
    EXPECT_TRUE(RenamePictureFile(oldPath, newPath));
    EXPECT_EQ(zv::test::readFile(newPath), QByteArray("new"));
    EXPECT_EQ(zv::test::readFile(JoinPath(folder, QStringLiteral("folder(2).jpg"))), QByteArray("old"));
    EXPECT_EQ(zv::test::readFile(JoinPath(folder, QStringLiteral("folder(1).jpg"))), QByteArray("older"));
    EXPECT_FALSE(QFile::exists(oldPath));

    // A new name that differs only in case succeeds, and the file can still be reached by its old
    // spelling.
    EXPECT_TRUE(RenamePictureFile(newPath, JoinPath(folder, QStringLiteral("FOLDER.jpg"))));
    EXPECT_TRUE(QFile::exists(newPath));
    EXPECT_FALSE(RenamePictureFile(JoinPath(folder, QStringLiteral("missing.jpg")),
                                   JoinPath(folder, QStringLiteral("other.jpg"))));
}

// Every query page answers late, with nothing: the searches take a while and find nothing.
class SlowSearches : public AutoArtSearchTest {
protected:
    void SetUp() override
    {
        AutoArtSearchTest::SetUp();
        zv::test::FakeReply slow;
        slow.status = 404;
        slow.delayMs = 300;
        // These are the paths of the phase 1 queries for the artist that job() sets. They leave
        // out the query strings, because the album titles vary.
        for (const char* path :
             {"/artist/nova+lanterns", "/retail/GlobalSearchAction.asp", "/gp/search/ref=sr_adv_m_pop/",
              "/gp/search/ref=nb_ss_dmusic", "/search.html", "/images"})
            server_.serve(QByteArray(path), slow);
        settings([](TAutoArtSettings& s) { s.SearchInternet = true; });
    }
    // Queues jobs and waits until each has been counted as ended.
    void runAll(int count)
    {
        // jobs_ owns the jobs for the rest of the test. When the vector grows it moves only the
        // owning pointers, so the addresses given to QueueSearch stay valid.
        for (int i = 0; i < count; ++i) {
            jobs_.push_back(job(QStringLiteral("Album %1").arg(i)));
            search_->QueueSearch(jobs_.back().get());
        }
        // The counters rise only as the window handles end messages, so the wait has to pump
        // events.
        EXPECT_TRUE(zv::test::pumpUntil([&] { return search_->GetPendingSearchCount() == 0; }, 60000));
    }
    // The highest count seen when a message arrived, or 0 without messages. A peak between two
    // messages goes unseen.
    int maxRunning() const
    {
        int most = 0;
        for (const TMessage& m : messages_)
            most = std::max(most, m.running);
        return most;
    }
    std::vector<std::unique_ptr<AutoArtSearchJob>> jobs_;
};

TEST_F(SlowSearches, OneThreadRunsJobsInQueueOrder)
{
    settings([](TAutoArtSettings& s) { s.MaxThreads = 1; });
    runAll(3);
    EXPECT_EQ(maxRunning(), 1);
    std::vector<AutoArtSearchJob*> order;
    // The start and end messages of one job are folded into one entry, so a, a, b, b, c, c becomes
    // a, b, c. If two searches overlapped, a job would appear twice and the comparison would fail.
    for (const TMessage& m : messages_) {
        if (order.empty() || order.back() != m.job)
            order.push_back(m.job);
    }
    EXPECT_EQ(order, (std::vector<AutoArtSearchJob*> {jobs_[0].get(), jobs_[1].get(), jobs_[2].get()}));
    EXPECT_EQ(search_->SearchesNotFound, 3);
}

TEST_F(SlowSearches, NoThreadsMeansOne)
{
    // A limit of 0 must not leave the queue standing; it is read as 1.
    settings([](TAutoArtSettings& s) { s.MaxThreads = 0; });
    runAll(2);
    EXPECT_EQ(maxRunning(), 1);
    EXPECT_EQ(search_->SearchesNotFound, 2);
}

TEST_F(SlowSearches, AtMostEightAtOnce)
{
    // Both the setting of 12 and the 11 jobs exceed the cap of 8. The lower bound of 2 shows that
    // searches did overlap, as running them one by one would also meet the upper bound.
    settings([](TAutoArtSettings& s) { s.MaxThreads = 12; });
    runAll(11);
    EXPECT_LE(maxRunning(), 8);
    EXPECT_GE(maxRunning(), 2);
    EXPECT_EQ(search_->SearchesNotFound, 11);
    EXPECT_EQ(search_->SearchesRunning, 0);
}

TEST_F(SlowSearches, ClosingPostsNoFurtherMessage)
{
    auto j = job(QStringLiteral("Paper Moon"));
    search_->QueueSearch(j.get());
    // Waits for the start message only. The pages take 300 ms to answer, so the search is still
    // under way when the state changes to closing.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return messagesOf(*j) == 1; }));
    gAppState = 2;
    // Long enough for the slow pages to come back and the search to end.
    zv::test::pumpUntil([] { return false; }, 2000);
    EXPECT_EQ(messagesOf(*j), 1);
    // The search has ended, but its end is not counted while closing, so the number stays at 1.
    EXPECT_EQ(search_->SearchesRunning, 1);
    // The search is destroyed while the state still says closing, and only then does the state go
    // back to 1.
    search_.reset();
    gAppState = 1;
}

// One search with every source against the services' pages on the loopback fake.
TEST_F(AutoArtSearchTest, EveryServiceEndToEnd)
{
    settings([](TAutoArtSettings& s) { s.SearchInternet = true; });
    auto j = job(QStringLiteral("Paper Moon"));
    const TAlbum& album = *j->SearchAlbum;
    // The album folder gives a candidate of its own, number 0 in the vault. It does not end the
    // search, since the setting used in PictureInTheFolderEndsTheSearch is not turned on.
    writeAll(JoinPath(album.Folder, QStringLiteral("folder.jpg")), cover(300, 300, 10));

    auto serve = [&](const QString& path, const QByteArray& body) { server_.serve(path.toUtf8(), body); };
    serve(QStringLiteral("/artist/nova+lanterns"), page("discogs-artist.html").toUtf8());
    serve(QStringLiteral("/viewimages?release=1001"), page("discogs-release-1001.html").toUtf8());
    serve(QStringLiteral("/viewimages?release=1003"), page("discogs-release-1003.html").toUtf8());
    serve(QStringLiteral("/image/R-1001.jpg"), cover(600, 600, 11));
    serve(QStringLiteral("/image/R-1003.jpg"), cover(500, 500, 12));
    serve(QStringLiteral("/retail/GlobalSearchAction.asp"), page("buy-results.html").toUtf8());
    serve(QStringLiteral("/db_assets/large_images/123/40123456.jpg"), cover(400, 400, 13));
    serve(QStringLiteral("/gp/search/ref=sr_adv_m_pop/"), page("amazon-results.html").toUtf8());
    serve(QStringLiteral("/gp/search/ref=nb_ss_dmusic"),
          QByteArray("Your search did not match any products."));
    // Twice as wide as high, so screening drops it. It is Amazon's only picture, which is why that
    // shop is missing from the expected vault.
    serve(QStringLiteral("/images/I/51PaperMoon._SS500_.jpg"), cover(600, 300, 14));
    serve(QStringLiteral("/search.html"), page("emusic-one-result.html").toUtf8());
    const QByteArray emusic = cover(450, 450, 15);
    // The eMusic page leads to three addresses. The first and third have identical bytes and count
    // once; the second is the picture that does not agree. The sizes in the addresses need not
    // match the real ones.
    serve(QStringLiteral("/music/images/album/Rock/291/100/123/600x600.jpg"), emusic);
    serve(QStringLiteral("/music/images/album/Rock/291/100/123/1400x1400.jpg"), otherPicture(500));
    serve(QStringLiteral("/music/images/album/Rock/0/100/123/1400x1400.jpg"), emusic);
    const QString loop = QStringLiteral("http://localhost:%1/loop.jpg").arg(server_.port());
    const QString refused = QStringLiteral("http://127.0.0.1:%1/refused.jpg").arg(server_.port());
    QString google;
    for (const QString& address :
         {QStringLiteral("http://pics.example.org/paper-moon-front.jpg"), loop, refused})
        google += QStringLiteral("<a href=/imgres?imgurl=%1&imgrefurl=x&h=600&w=600&sz=1>").arg(address);
    // This is the artist query in full. Its page has three links, more than the single picture at
    // which the album query would be needed, so no page is served for that.
    serve(QStringLiteral("/images?as_q=%2Bpaper+moon+%2Bnova+lanterns&safe=images"), google.toUtf8());
    // At 700 by 700 the largest of all, so this one should win.
    const QByteArray best = cover(700, 700, 16);
    serve(QStringLiteral("/paper-moon-front.jpg"), best);
    serve(QStringLiteral("/loop.jpg"), cover(350, 350, 17));
    serve(QStringLiteral("/refused.jpg"), cover(360, 360, 18));
    inet::AllowInternalHostForTests(QStringLiteral("localhost:%1").arg(server_.port()));

    search_->QueueSearch(j.get());
    ASSERT_TRUE(zv::test::pumpUntil([&] { return search_->GetPendingSearchCount() == 0; }, 60000));
    // The allowance is global and is withdrawn as soon as the search is over.
    inet::AllowInternalHostForTests(QString());

    // Progress: one message at the start, one at the end; the picture was found.
    EXPECT_EQ(messagesOf(*j), 2);
    EXPECT_EQ(j->SearchState, kSearchFound);
    EXPECT_EQ(search_->SearchesFound, 1);
    EXPECT_EQ(search_->SearchesRunning, 0);

    // The largest of the agreeing pictures became the album's front picture.
    const QString store = album.GetImageStoreFolder();
    EXPECT_EQ(QDir(store).entryList(QDir::Files), QStringList {QStringLiteral("front.jpg")});
    EXPECT_EQ(zv::test::readFile(JoinPath(store, QStringLiteral("front.jpg"))), best);

    // Every screened candidate went to the vault, the odd one out with a low score; the oblong,
    // the repeated and the refused ones did not.
    QMap<int, QStringList> bySource;
    for (const QString& name : vaultNames(album)) {
        TVaultFields fields;
        ASSERT_EQ(TFullImageManager::ParseVaultFileName(
                      JoinPath(TFullImageManager::VaultFolder(&album), name), fields),
                  6)
            << name.toStdString();
        // Groups the entries by source number. Scores are reduced to two words at a limit of 70,
        // so small changes in the comparison do not break the test.
        bySource[fields.Number].append(
            QStringLiteral("%1x%2 %3")
                .arg(fields.Width)
                .arg(fields.Height)
                .arg(fields.Score >= 70 ? QStringLiteral("alike") : QStringLiteral("odd")));
    }
    // By their sizes, 0 is the album folder, 4 Discogs, 5 the Buy shop, 6 eMusic and 8 Google. The
    // odd 500x500 is otherPicture(), and 350x350 came from the allowed localhost address.
    const QMap<int, QStringList> expected {
        {0, {QStringLiteral("300x300 alike")}},
        {4, {QStringLiteral("500x500 alike"), QStringLiteral("600x600 alike")}},
        {5, {QStringLiteral("400x400 alike")}},
        {6, {QStringLiteral("450x450 alike"), QStringLiteral("500x500 odd")}},
        {8, {QStringLiteral("350x350 alike"), QStringLiteral("700x700 alike")}},
    };
    // The vault names come in an order of their own, so each list is sorted as text to match the
    // expected one.
    for (auto& list : bySource)
        list.sort();
    EXPECT_EQ(bySource, expected);

    QStringList asked;
    for (const auto& request : server_.requests())
        asked.append(QString::fromUtf8(request.path));
    // The refused address must not even be requested; dropping its picture after the download
    // would not be enough.
    EXPECT_FALSE(asked.contains(QStringLiteral("/refused.jpg")));
    EXPECT_TRUE(asked.contains(QStringLiteral("/loop.jpg")));
}

}  // namespace
