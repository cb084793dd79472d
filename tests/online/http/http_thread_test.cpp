/*
 * Runs the threaded page, stream and length fetchers, and the direct DoGet, against a fake server
 * and the shared cache. A test usually gives the server a reply, makes the call, then checks the
 * result against the server's request record and the files left in the cache. The list functions
 * write back into the TXStringList they were given: texts replace the addresses, while streams and
 * lengths go into the item objects. Two tests change the globals gInternetPaused and gAppState to
 * make the same code refuse or stop.
 */
#include "online/http/http_thread.h"

#include "foundation/files/streams.h"
#include "foundation/text/string_list.h"
#include "online/http/site_access.h"
#include "tests/online/online_fixture.h"

#include <chrono>
#include <cstdint>

using zv::test::FakeReply;

namespace {

using Clock = std::chrono::steady_clock;

class HttpThreadTest : public OnlineTest {
protected:
    // Reads a length back out of the item's pointer slot. The slot holds the number itself, not an
    // address, so it must not be dereferenced: a length of 777 is the pointer value 777.
    static std::intptr_t objectNumber(const TXStringList& list, int index)
    {
        return reinterpret_cast<std::intptr_t>(list.GetObject(index));
    }
};

TEST_F(HttpThreadTest, GetAnswersFromTheCacheWithoutARequest)
{
    const QString url = QStringLiteral("http://www.example.org/a");
    ASSERT_TRUE(gHttpCache->Put(url, "cached"));
    int status = 0;
    // The cache hands text back with a line end that Put was not given, so "cached" returns as
    // "cached\r\n". The status is 200 although no server was asked.
    EXPECT_EQ(TkxHTTPThread::Get(url, false, 5, true, {}, &status), "cached\r\n");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(server_.requestCount(), 0);
}

// This overload returns success as a bool and delivers the body through the text argument.
TEST_F(HttpThreadTest, LongerGetTakesTheAcceptType)
{
    server_.serve("/a.xml", "<a/>");
    QByteArray text;
    EXPECT_TRUE(TkxHTTPThread::Get(QStringLiteral("http://www.example.org/a.xml"), false, text,
                                   QStringLiteral("application/xml"), 5, false, {}));
    EXPECT_EQ(text, "<a/>");
    EXPECT_EQ(server_.requests().first().accept, "application/xml");
}

TEST_F(HttpThreadTest, GetStoresAGoodReply)
{
    server_.serve("/a", "fresh");
    const QString url = QStringLiteral("http://www.example.org/a");
    EXPECT_EQ(TkxHTTPThread::Get(url, true, 5, true, {}), "fresh");
    // The Get that fetched the page returned the bare body; the same page read from the cache ends
    // in "\r\n". That difference tells the two sources apart.
    EXPECT_EQ(gHttpCache->Get(url, 0), "fresh\r\n");
}

struct ErrorStatusCase {
    const char* name;
    int status;
};

class HttpErrorStatusTest : public HttpThreadTest, public testing::WithParamInterface<ErrorStatusCase> {};

// Three ways of fetching ask for the same address in turn, and one check of the cache at the end
// covers them together. Had an earlier call stored the page, a later one could return "error
// page\r\n" and fail its own comparison.
TEST_P(HttpErrorStatusTest, ErrorPageLeavesNoCacheFile)
{
    FakeReply reply;
    reply.status = GetParam().status;
    reply.body = "error page";
    server_.serve("/e", reply);
    const QString url = QStringLiteral("http://www.example.org/e");
    int status = 0;
    EXPECT_EQ(TkxHTTPThread::Get(url, false, 5, true, {}, &status), "error page");
    EXPECT_EQ(status, GetParam().status);
    int doGetStatus = 0;
    EXPECT_EQ(TkxHTTP::DoGet(url, true, false, false, 0, false, QStringLiteral("*/*"), &doGetStatus),
              "error page");
    EXPECT_EQ(doGetStatus, GetParam().status);
    TXStringList list;
    list.Add(url);
    TkxHTTPThread::GetTexts(list, true);
    // GetTexts has overwritten the address in item 0 with the page text, even though the status
    // was an error.
    EXPECT_EQ(list.Get(0), QStringLiteral("error page"));
    EXPECT_TRUE(cacheFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpErrorStatusTest,
                         testing::Values(ErrorStatusCase {"NotFound", 404},
                                         ErrorStatusCase {"ServerError", 500}),
                         [](const testing::TestParamInfo<ErrorStatusCase>& param) {
                             // googletest appends this to the test name, so it must be unique
                             // within the suite and free of spaces and punctuation.
                             return param.param.name;
                         });

// The server breaks off after 1000 of the 5000 bytes. Both results are ignored, since the test is
// about the cache: a stored fragment would later pass for the whole page.
TEST_F(HttpThreadTest, BodyCutShortIsNotCached)
{
    FakeReply reply;
    reply.body = QByteArray(5000, 'c');
    reply.cutAfter = 1000;
    server_.serve("/cut", reply);
    TkxHTTP::DoGet(QStringLiteral("http://www.example.org/cut"), true, false, false, 0, false,
                   QStringLiteral("*/*"));
    TkxHTTPThread::Get(QStringLiteral("http://www.example.org/cut"), false, 5, true, {});
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(HttpThreadTest, CancelledGetReturnsPromptlyAndNeverWritesTheCache)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    // Half of the 100 bytes arrive and the rest are held back, so the call cannot finish by itself
    // and has to end through the callback.
    reply.stallAfter = 50;
    server_.serve("/slow", reply);
    int asked = 0;
    const auto start = Clock::now();
    // The callback answers false on calls 1 and 2 and true on call 3. A final count of exactly 3
    // shows that it is not asked again once it has said yes.
    const QByteArray text = TkxHTTPThread::Get(QStringLiteral("http://www.example.org/slow"), false, 30, true,
                                               [&](TkxHTTP*) { return ++asked >= 3; });
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(text.size() < 100);
    EXPECT_TRUE(cacheFiles().isEmpty());
}

// The callback cancels the first time it is asked, so the result is empty even though the server
// has a complete reply ready.
TEST_F(HttpThreadTest, CancelAtOnceGivesAnEmptyText)
{
    server_.serve("/a", "never read");
    const auto start = Clock::now();
    EXPECT_TRUE(
        TkxHTTPThread::Get(QStringLiteral("http://www.example.org/a"), false, 30, false, [](TkxHTTP*) {
            return true;
        }).isEmpty());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 500);
}

TEST_F(HttpThreadTest, CancelReachesABlockedThreadAtOnce)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    reply.stallAfter = 0;
    server_.serve("/stall", reply);
    const auto thread = TkxHTTPThread::Create(QStringLiteral("http://www.example.org/stall"), 30);
    // The request must have reached the server before the cancel, and the further 100 ms give the
    // thread time to block on the missing body. Cancelling earlier could pass without testing a
    // blocked read.
    while (server_.requestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The clock starts here so that the waits above do not count towards the 100 ms limit.
    const auto cancelled = Clock::now();
    thread->Cancel();
    while (!thread->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelled).count(), 100);
    EXPECT_TRUE(thread->Failed());
}

TEST_F(HttpThreadTest, ConnectionTestReportsOk)
{
    server_.serve("/", QByteArray(3000, 'r'));
    EXPECT_TRUE(TkxHTTPThread::TestConnection(QStringLiteral("www.example.org"), false, 5, {}));
    // The server still has its reply, so the pause flag alone turns the same call from true to
    // false.
    gInternetPaused = true;
    EXPECT_FALSE(TkxHTTPThread::TestConnection(QStringLiteral("www.example.org"), false, 5, {}));
}

TEST_F(HttpThreadTest, ConnectionTestTakesTheAcceptType)
{
    server_.serve("/", QByteArray(3000, 'r'));
    EXPECT_TRUE(TkxHTTPThread::TestConnection(QStringLiteral("www.example.org"), false,
                                              QStringLiteral("application/xml"), 5, {}));
    // Stops the test if no request arrived, because first() on an empty list is not allowed.
    ASSERT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(server_.requests().first().accept, "application/xml");
}

// The server could answer, so an empty text shows that a cache miss is not followed by a request.
TEST_F(HttpThreadTest, DoGetCacheOnlyMakesNoRequest)
{
    server_.serve("/a", "network");
    EXPECT_TRUE(TkxHTTP::DoGet(QStringLiteral("http://www.example.org/a"), false, true, false, 0, false,
                               QStringLiteral("*/*"))
                    .isEmpty());
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(HttpThreadTest, DoGetForceRefreshBypassesTheCache)
{
    const QString url = QStringLiteral("http://www.example.org/a");
    server_.serve("/a", "network");
    ASSERT_TRUE(gHttpCache->Put(url, "old"));
    // With the fourth argument true, the cached "old" is passed over and then replaced, as the
    // read below shows.
    EXPECT_EQ(TkxHTTP::DoGet(url, true, false, true, 0, false, QStringLiteral("*/*")), "network");
    EXPECT_EQ(gHttpCache->Get(url, 0), "network\r\n");
}

TEST_F(HttpThreadTest, GetTextsRunsInParallelRoundsWithinTheSiteLimits)
{
    FakeReply slow;
    slow.delayMs = 1000;
    slow.body = "page";
    server_.serve("/p", slow);
    TXStringList list;
    for (const char* host : {"www.discogs.com", "rateyourmusic.com", "www.example.org"}) {
        // The differing n makes each address distinct, so the pages get separate cache files.
        for (int i = 0; i < 4; ++i)
            list.Add(QStringLiteral("http://%1/p?n=%2").arg(QString::fromLatin1(host)).arg(i));
    }
    const QString cachedUrl = QStringLiteral("http://www.discogs.com/cached");
    ASSERT_TRUE(gHttpCache->Put(cachedUrl, "from the cache"));
    list.Add(cachedUrl);
    TkxHTTPThread::GetTexts(list, true);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list.Get(i), QStringLiteral("page")) << i;
    EXPECT_EQ(list.Get(12), QStringLiteral("from the cache\r\n"));
    EXPECT_EQ(server_.maxConcurrent("www.discogs.com"), 2);
    EXPECT_EQ(server_.maxConcurrent("rateyourmusic.com"), 2);
    // The threads run at the lowest priority: on a loaded machine they may not all overlap.
    EXPECT_GT(server_.maxConcurrent("www.example.org"), 2);
    EXPECT_EQ(server_.requestCount(), 12);
    // Twelve fetched pages plus the entry put there beforehand make 13 files.
    EXPECT_EQ(cacheFiles().size(), 13);
    // Every access was given back: the limited sites take two more at once.
    EXPECT_TRUE(GetAccessToUrl(QStringLiteral("http://www.discogs.com/")));
    EXPECT_TRUE(GetAccessToUrl(QStringLiteral("http://www.discogs.com/")));
    // These two grants were taken by the test itself and have to be returned, or the site would
    // stay full for later callers.
    FreeAccessToUrl(QStringLiteral("http://www.discogs.com/"));
    FreeAccessToUrl(QStringLiteral("http://www.discogs.com/"));
}

TEST_F(HttpThreadTest, GetStreamsKeepsOnlyBodiesThatArrived)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    server_.serve("/full", QByteArray("\x00\x01\x02", 3));
    server_.serve("/empty", QByteArray());
    TXStringList list;
    list.Add(QStringLiteral("http://images.example.org/full"));
    list.Add(QStringLiteral("http://images.example.org/empty"));
    list.Add(QStringLiteral("http://images.example.org/missing-but-carried"));
    auto* carried = new TMemoryStreamW;
    // An item that already has an object is left alone: its pointer stays the same and no request
    // is made, hence 2 requests for 3 items.
    list.PutObject(2, carried);
    TkxHTTPThread::GetStreams(list);
    auto* full = static_cast<TMemoryStreamW*>(list.GetObject(0));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(QByteArray(full->Memory(), full->Size()), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(list.GetObject(1), nullptr);
    EXPECT_EQ(list.GetObject(2), carried);
    EXPECT_EQ(server_.requestCount(), 2);
    // The list's object slots are plain pointers, so the caller deletes the stream that GetStreams
    // made as well as its own.
    delete full;
    delete carried;
}

// Four items lead to two requests: the item that already carries the number 5 and the one with an
// empty address are passed over. The header text "00" is stored as 0, and the 777-byte body gives
// 777.
TEST_F(HttpThreadTest, GetContentLengthsStoresTheHeaderValue)
{
    FakeReply zeros;
    zeros.addHeader("Content-Length", "00");
    server_.serve("/zeros", zeros);
    server_.serve("/sized", QByteArray(777, 's'));
    TXStringList list;
    list.Add(QStringLiteral("http://files.example.org/zeros"));
    list.Add(QStringLiteral("http://files.example.org/sized"));
    list.Add(QStringLiteral("http://files.example.org/skipped"));
    list.Add(QString());
    list.PutObject(2, reinterpret_cast<void*>(std::intptr_t {5}));
    TkxHTTPThread::GetContentLengths(list);
    EXPECT_EQ(objectNumber(list, 0), 0);
    EXPECT_EQ(objectNumber(list, 1), 777);
    EXPECT_EQ(objectNumber(list, 2), 5);
    EXPECT_EQ(server_.requestCount(), 2);
}

TEST_F(HttpThreadTest, ListRoundsStopWhenTheProgramCloses)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    reply.stallAfter = 0;
    server_.serve("/stall", reply);
    TXStringList list;
    list.Add(QStringLiteral("http://www.example.org/stall"));
    // GetTexts blocks this thread, so the closing state has to be set from another one while the
    // request hangs.
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gAppState = 2;
    });
    const auto start = Clock::now();
    TkxHTTPThread::GetTexts(list, false);
    // Joined before the checks, because destroying a std::thread that is still joinable ends the
    // program.
    closer.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 2000);
    // A fetch that was broken off leaves the address in place instead of a text.
    EXPECT_EQ(list.Get(0), QStringLiteral("http://www.example.org/stall"));
    server_.releaseStalls();
}

}  // namespace
