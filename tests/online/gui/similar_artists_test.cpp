/*
 * Exercises the list of similar artists from download to album ranking, against a fake server and
 * a private cache folder. A load looks for a cache file and fetches the list when that file is
 * absent, too old or malformed; a fetch checks the reply and writes it behind a day number. The
 * loaded list then gives albums a combined score and rank. Time comes from a replaceable clock and
 * message boxes go to a recording prompt, so tests can step over the expiry day and see which
 * thread raised a message.
 */
#include "online/gui/similar_artists.h"

#include "foundation/process/environment.h"
#include "library/groups/compilation_list.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "online/services/service_hosts.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"
#include "tests/library/groups/library_fixtures.h"
#include "tests/online/online_fixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <thread>

namespace {

const QString kArtist = QStringLiteral("Nova Lanterns");
// Written out by hand instead of built with the code under test, so a change in the address
// encoding makes the fetches fail. The space of the name appears as %20.
const QByteArray kListPath = "/1.0/artist/Nova%20Lanterns/similar.txt";
// Long enough to pass the 100-byte minimum of a usable cache file.
const QByteArray kList = "100,0f3a,Tin Harbour\n87.53,1b2c,Paper Boats\n12,Quiet Band\n"
                         "9,Far Away Choir\n8,Distant Relatives\n";
// Noon of a day: the whole part, 39000, is what goes into a cache file's first line, and the
// fraction shows that it is cut off.
constexpr double kToday = 39000.5;

// Records each message box with the thread it was raised on.
class ThreadRecordingPrompt final : public vcl::TPrompt {
public:
    // Installs itself as the process-wide prompt for its lifetime. The destructor takes it out
    // again, so no later box reaches a destroyed object.
    ThreadRecordingPrompt() { vcl::InstallPrompt(this); }
    ~ThreadRecordingPrompt() override { vcl::InstallPrompt(nullptr); }

    // Answers at once, so a test that raises a message does not wait for a user.
    int MessageBox(const QString& text, const QString&, unsigned) override
    {
        messages.append(text);
        threads.append(QThread::currentThread());
        return vcl::IDOK;
    }
    // The remaining dialogs answer as if the user had cancelled them.
    int ShowModal(vcl::TForm&) override { return vcl::mrCancel; }
    vcl::TMenuItem* PopupMenu(vcl::TPopupMenu&, const vcl::TPoint&) override { return nullptr; }
    bool FileDialog(vcl::TFileDialogRequest&) override { return false; }
    bool SelectDirectory(const QString&, QString&) override { return false; }
    bool ChooseColor(vcl::TColor&) override { return false; }
    bool ChooseFont(vcl::TFont&) override { return false; }

    QStringList messages;
    QList<QThread*> threads;
};

class SimilarArtistsTest : public OnlineTest {
protected:
    // The base class goes first because the root's name is made from its cache folder. The root
    // lies one level above the LastFM folder on purpose: a file written just outside that folder
    // still falls under the root and is seen by filesUnderRoot.
    void SetUp() override
    {
        OnlineTest::SetUp();
        gServiceApiHost = QStringLiteral("http://api.service.example");
        root_ = cacheDir_ + QStringLiteral("-lastfm");
        gLastFmDir = root_ + QStringLiteral("/LastFM");
        QDir().mkpath(gLastFmDir);
        // The clock reads now_ at each call, so a test moves time by assigning to that member.
        similar_.Now = [this] { return now_; };
    }

    void TearDown() override
    {
        QDir(root_).removeRecursively();
        OnlineTest::TearDown();
    }

    // Every file below the root, as paths relative to it.
    QStringList filesUnderRoot() const
    {
        QStringList files;
        QDirIterator it(root_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(root_).relativeFilePath(it.next()));
        // Directory iteration has no fixed order; sorting makes the result comparable.
        files.sort();
        return files;
    }

    // Places a file exactly where a load will look, without the checks of a fetch, so broken
    // content can be planted. A failed ASSERT leaves just this helper, not the calling test.
    void writeCache(const QString& artist, const QByteArray& content)
    {
        QDir().mkpath(TSimilarArtists::GetArtistFolder(artist));
        QFile file(TSimilarArtists::GetSimilarFile(artist));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray freshCache(int day)
    {
        QByteArray content = "#" + QByteArray::number(day) + "\r\n";
        while (content.size() < 100)
            content += "50,Filler Band\r\n";
        return content;
    }

    // Counts since the start of the test, not since the last call, and compares the whole path, so
    // other requests do not disturb the number.
    int requestsFor(const QByteArray& path) const
    {
        int count = 0;
        for (const auto& request : server_.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    ThreadRecordingPrompt prompt_;
    TSimilarArtists similar_;
    double now_ = kToday;
    QString root_;
};

TEST_F(SimilarArtistsTest, AmpersandIsEncodedTwiceInTheAddress)
{
    // The ampersand becomes %26 and its percent sign is encoded again, giving %2526. The spaces
    // are encoded once, as %20.
    EXPECT_EQ(TSimilarArtists::GetSimilarUrl(QStringLiteral("Salt & Pepper")),
              QStringLiteral("http://api.service.example/1.0/artist/Salt%20%2526%20Pepper"));
}

TEST_F(SimilarArtistsTest, FetchedListIsCachedBehindTheDayNumber)
{
    server_.serve(kListPath, kList);
    ASSERT_TRUE(similar_.FetchSimilarArtists(kArtist, true));
    QFile file(TSimilarArtists::GetSimilarFile(kArtist));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The fetch turns the server's plain line feeds into CR LF and puts the day line in front;
    // fields such as the middle one of "100,0f3a,Tin Harbour" are kept as they came.
    EXPECT_EQ(file.readAll(),
              "#39000\r\n100,0f3a,Tin Harbour\r\n87.53,1b2c,Paper Boats\r\n12,Quiet Band\r\n"
              "9,Far Away Choir\r\n8,Distant Relatives\r\n");
}

TEST_F(SimilarArtistsTest, RepliesThatAreNoListAreNeverCached)
{
    struct Case {
        const char* what;
        int status;
        QByteArray body;
    };
    // The cases separate the two tests a reply must pass: the first has a good status and a
    // useless body, the second a perfect body under a failing status.
    const Case cases[] = {
        {"error page with status 200", 200, "<html>\n<p>Sorry, the service is down</p>\n</html>\n"},
        {"list-like body of a failed reply", 503, kList},
        {"empty reply", 200, ""},
        {"not found", 404, "HTTP 404 not found"},
    };
    for (const Case& c : cases) {
        zv::test::FakeReply reply;
        reply.status = c.status;
        reply.body = c.body;
        server_.serve(kListPath, reply);
        EXPECT_FALSE(similar_.FetchSimilarArtists(kArtist, true)) << c.what;
        // Hidden files are included in the listing, so a leftover temporary file would be noticed
        // as well.
        EXPECT_EQ(filesUnderRoot(), QStringList()) << c.what;
    }
    EXPECT_EQ(prompt_.messages, QStringList());
}

TEST_F(SimilarArtistsTest, ArtistNamedLikeAPathWritesOnlyInsideTheCacheFolder)
{
    // Used unchanged as folder names, these would climb out of the cache folder or add a level to
    // it.
    const QStringList artists {QStringLiteral(".."), QStringLiteral("../../escape"), QStringLiteral("a/b")};
    for (const QString& artist : artists) {
        // The fake server matches paths, so the host is cut off the front of the address and the
        // file name is added as the fetch does it.
        const QByteArray path = TSimilarArtists::GetSimilarUrl(artist).mid(gServiceApiHost.size()).toUtf8();
        server_.serve(path + "/similar.txt", kList);
        EXPECT_TRUE(similar_.FetchSimilarArtists(artist, true)) << artist.toStdString();
    }
    const QStringList files = filesUnderRoot();
    // One file for each name also shows that no two of these names share a cache file.
    EXPECT_EQ(files.size(), artists.size());
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(QStringLiteral("LastFM/"))) << file.toStdString();
        EXPECT_TRUE(file.endsWith(QStringLiteral("/similar.txt"))) << file.toStdString();
        // Two slashes mean the LastFM folder, one artist folder and the file, with no level added
        // by a slash in the name.
        EXPECT_EQ(file.count(QLatin1Char('/')), 2) << file.toStdString();
    }
}

TEST_F(SimilarArtistsTest, NamesAreOnePathSegmentOfTheAddress)
{
    // A plain ".." segment would be resolved away as a step up, so its dots are encoded. The dot
    // in "Mr. Big" below stays as it is.
    EXPECT_EQ(TSimilarArtists::GetSimilarUrl(QStringLiteral("..")),
              QStringLiteral("http://api.service.example/1.0/artist/%2E%2E"));
    EXPECT_EQ(TSimilarArtists::GetSimilarUrl(QStringLiteral("AC/DC")),
              QStringLiteral("http://api.service.example/1.0/artist/AC%2FDC"));
    EXPECT_EQ(TSimilarArtists::GetSimilarUrl(QStringLiteral("Mr. Big")),
              QStringLiteral("http://api.service.example/1.0/artist/Mr.%20Big"));
}

TEST_F(SimilarArtistsTest, CacheIsUsedUntilItsThirtiethDayBegins)
{
    writeCache(kArtist, freshCache(39000));
    server_.serve(kListPath, kList);
    // 29 whole days after day 39000, the last moment at which the file still counts; 39030.0 is
    // thirty days and causes a fetch.
    now_ = 39029.999;
    EXPECT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    EXPECT_EQ(requestsFor(kListPath), 0);
    // A second object has no current artist yet, so it must judge the file's age and cannot answer
    // from a list already loaded.
    TSimilarArtists later;
    later.Now = [] { return 39030.0; };
    EXPECT_TRUE(later.LoadSimilarArtists(kArtist, nullptr, true));
    EXPECT_EQ(requestsFor(kListPath), 1);
    QFile file(TSimilarArtists::GetSimilarFile(kArtist));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refetch replaced the old file, and its age now counts from the new day.
    EXPECT_TRUE(file.readAll().startsWith("#39030\r\n"));
}

TEST_F(SimilarArtistsTest, BrokenOrTinyCacheFilesAreFetchedAgain)
{
    // A correct first line padded to 99 bytes, one short of the minimum, so the size alone rules
    // it out.
    QByteArray tiny = "#39000\r\n";
    while (tiny.size() < 99)
        tiny += "1";
    // The second case lacks the # before the number; at 111 bytes it is long enough, so the
    // missing sign is what rules it out. The last one is a day line with nothing after it.
    const QByteArray cases[]
        = {tiny, "39000\r\n" + freshCache(39000), "#\r\n" + freshCache(39000).mid(8), "#39000"};
    int fetches = 0;
    for (const QByteArray& content : cases) {
        // A new object for each case, since one that had already loaded the artist would not have
        // to look at the file.
        TSimilarArtists fresh;
        fresh.Now = [] { return kToday; };
        writeCache(kArtist, content);
        server_.serve(kListPath, kList);
        EXPECT_TRUE(fresh.LoadSimilarArtists(kArtist, nullptr, true)) << content.constData();
        // The server's record grows through the loop, so the expected number rises by one with
        // each case.
        EXPECT_EQ(requestsFor(kListPath), ++fetches) << content.constData();
    }
}

TEST_F(SimilarArtistsTest, LoadedListHoldsTheKeysAndTheChosenArtist)
{
    server_.serve(kListPath, kList);
    ASSERT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    EXPECT_EQ(similar_.CurrentArtist(), kArtist);
    const QList<TSimilarEntry>& list = similar_.SimilarList();
    // Five served lines plus the chosen artist, who is appended at the end.
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list.at(1).key, SimilarArtistKey(QStringLiteral("Paper Boats")));
    // The served score is 87.53; the fraction is dropped, as rounding would give 88.
    EXPECT_EQ(list.at(1).score, 87);
    EXPECT_EQ(list.at(5).key, SimilarArtistKey(kArtist));
    // The chosen artist scores 200, above the 100 of the best match in the served list, so the
    // artist's own albums stand out from similar ones.
    EXPECT_EQ(list.at(5).score, 200);
}

TEST_F(SimilarArtistsTest, FailedLoadLeavesNoChosenArtist)
{
    server_.serve(kListPath, kList);
    ASSERT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    // Nothing is served for this name, so the load fails. The earlier artist's list must go too,
    // or albums would still be scored against an artist who is no longer chosen.
    EXPECT_FALSE(similar_.LoadSimilarArtists(QStringLiteral("Unknown Stranger"), nullptr, true));
    EXPECT_EQ(similar_.CurrentArtist(), QString());
    EXPECT_EQ(similar_.SimilarList().size(), 0);
}

TEST_F(SimilarArtistsTest, ClearForgetsTheChosenArtistAndTheAnswersGiven)
{
    server_.serve(kListPath, kList);
    ASSERT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    TAlbum matching;
    matching.Artist = QStringLiteral("Paper Boats");
    // The answer packs two numbers: the score in the low 16 bits and the rank above them. Score 87
    // with rank 1 gives 65623.
    EXPECT_EQ(similar_.GetAlbumSimilarity(&matching), 87u + 65536u);

    similar_.Clear();
    EXPECT_EQ(similar_.CurrentArtist(), QString());
    EXPECT_TRUE(similar_.SimilarList().isEmpty());
    // The same album had an answer before the clear; zero shows that this answer was not
    // remembered.
    EXPECT_EQ(similar_.GetAlbumSimilarity(&matching), 0u);
    // The same artist is no longer the current one: without its cache file it is fetched again.
    ASSERT_TRUE(QFile::remove(TSimilarArtists::GetSimilarFile(kArtist)));
    ASSERT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    EXPECT_EQ(requestsFor(kListPath), 2);
    EXPECT_EQ(similar_.CurrentArtist(), kArtist);
}

TEST_F(SimilarArtistsTest, AlbumOutsideTheLibraryGetsTheSameAnswerEveryTime)
{
    server_.serve(kListPath, kList);
    ASSERT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    TAlbum matching;
    matching.Artist = QStringLiteral("Paper Boats");
    TAlbum stranger;
    stranger.Artist = QStringLiteral("Completely Unrelated");
    const quint32 first = similar_.GetAlbumSimilarity(&matching);
    EXPECT_EQ(first, 87u + 65536u);
    // Asking again must not raise the rank or change the score. Zero for the stranger has to be
    // just as stable.
    EXPECT_EQ(similar_.GetAlbumSimilarity(&matching), first);
    EXPECT_EQ(similar_.GetAlbumSimilarity(&stranger), 0u);
    EXPECT_EQ(similar_.GetAlbumSimilarity(&stranger), 0u);
}

TEST_F(SimilarArtistsTest, LibraryAlbumsGetScoreAndRankInListOrder)
{
    InitLibraryModel();
    LinkArtistGroups();
    const auto album = [](const char* artist, const char* title) {
        return makeAlbum(
            QStringLiteral("/music/%1/%2").arg(QString::fromUtf8(artist), QString::fromUtf8(title)),
            {{"Song", artist, title, 1, 200}});
    };
    TAlbum* quiet = album("Quiet Band", "Hush");
    TAlbum* harbour = album("Tin Harbour", "Docks");
    TAlbum* other = album("Someone Else", "Elsewhere");
    TAlbum* own = album("Nova Lanterns", "Lights");
    // Added in another order than the served list, so the ranks checked below cannot come from the
    // order of adding.
    for (TAlbum* each : {quiet, harbour, other, own})
        gLibraryCompilation->AddAlbum(each);
    server_.serve(kListPath, kList);
    ASSERT_TRUE(similar_.LoadSimilarArtists(kArtist, nullptr, true));
    // Ranks count the listed artists that have albums here. Tin Harbour is first, Paper Boats has
    // no album and uses up no rank, Quiet Band is therefore second, and the chosen artist, last in
    // the list, is third. Quiet Band's answer is 12 + 2 x 65536 = 131084.
    EXPECT_EQ(similar_.GetAlbumSimilarity(harbour), 100u + 1u * 65536u);
    EXPECT_EQ(similar_.GetAlbumSimilarity(quiet), 12u + 2u * 65536u);
    EXPECT_EQ(similar_.GetAlbumSimilarity(own), 200u + 3u * 65536u);
    EXPECT_EQ(similar_.GetAlbumSimilarity(other), 0u);
    for (TAlbum* each : {quiet, harbour, other, own}) {
        // Each album leaves the compilation before it is deleted, so the library is not left
        // holding a dangling pointer.
        gLibraryCompilation->RemoveAlbum(each);
        delete each;
    }
    // The links are global; putting back the default ones keeps this test's library out of later
    // tests.
    gLibraryLinks = TLibraryLinks();
}

TEST_F(SimilarArtistsTest, MessagesOfAFetchOnAWorkerAreShownOnTheWindowThread)
{
    zv::test::FakeReply missing;
    missing.status = 404;
    server_.serve(kListPath, missing);
    // Starts as true, so the false checked below must have come from the fetch.
    bool fetched = true;
    std::thread worker([&] { fetched = similar_.FetchSimilarArtists(kArtist, false); });
    // This thread handles no events while it waits, so the join returns just because the worker
    // does not wait for its message box to be answered.
    worker.join();
    EXPECT_FALSE(fetched);
    // The message was queued for this thread and is delivered here; without this call the prompt
    // would have recorded nothing.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompt_.messages.size(), 1);
    EXPECT_TRUE(prompt_.messages.first().startsWith(QStringLiteral("Error: Unable to connect")));
    EXPECT_EQ(prompt_.threads.first(), QCoreApplication::instance()->thread());
}

TEST_F(SimilarArtistsTest, UnknownArtistIsToldByName)
{
    // An empty reply with a good status means that the service knows no similar artists. It gets
    // its own message, unlike the 404 above, which is told as a failed connection.
    server_.serve(kListPath, "");
    EXPECT_FALSE(similar_.FetchSimilarArtists(kArtist, false));
    ASSERT_EQ(prompt_.messages.size(), 1);
    EXPECT_TRUE(prompt_.messages.first().startsWith(
        QStringLiteral("Sorry, no artists similar to \"Nova Lanterns\"")));
}

TEST_F(SimilarArtistsTest, WaitFormFetchesWhenNotQuiet)
{
    server_.serve(kListPath, kList);
    vcl::TForm owner(nullptr);
    // An owner form with the quiet flag off takes the interactive route. The caller still gets the
    // result directly from this call, after one request and without a message box.
    EXPECT_TRUE(similar_.LoadSimilarArtists(kArtist, &owner, false));
    EXPECT_EQ(requestsFor(kListPath), 1);
    EXPECT_EQ(prompt_.messages, QStringList());
}

TEST(SimilarArtistsGlobalTest, TheModelAsksTheProcessService)
{
    // Compares addresses: the library model's pointer must lead to the one shared object, or
    // albums would be scored from a list that nobody loads.
    EXPECT_EQ(gLastFMSimilar, &gSimilarArtists);
}

}  // namespace
