/*
 * Runs the HTTP client against a fake server that also serves as its proxy, so addresses of real
 * hosts can be requested without leaving the machine. Requests first pass guards such as pause,
 * free disk space and connectivity, then go out through the proxy or directly, and the reply is
 * read as text, as a stream or just for its length. Proxy settings, timeouts and guards are
 * process-wide state that a test sets before its request. The server's record of requests shows
 * what was really sent.
 */
#include "online/http/http_client.h"

#include "foundation/files/streams.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "tests/online/online_fixture.h"
#include "tests/support/ci_gate.h"
#include "tests/support/fake_secret_service.h"
#include "tests/support/files.h"
#include "tests/support/test_bus.h"

#include <QDirIterator>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using zv::test::FakeReply;

namespace {

using Clock = std::chrono::steady_clock;

// Takes a steady clock, so a change of the system time during a test cannot distort the measured
// timeout.
std::int64_t msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The server is given the path alone, /dir/page; the query still has to appear in the address it
// records.
const QString kPage = QStringLiteral("http://www.discogs.com/dir/page?x=1");

class HttpClientTest : public OnlineTest {};

TEST_F(HttpClientTest, ProxyModeRequestsThePathOfTheRealHost)
{
    server_.serve("/dir/page", "the page");
    TkxHTTP http(5);
    EXPECT_EQ(http.GetText(kPage, QStringLiteral("text/html"), false), "the page");
    EXPECT_EQ(http.StatusCode(), 200);
    ASSERT_EQ(server_.requestCount(), 1);
    const auto logged = server_.requests().first();
    // A request to a proxy names the whole address, so host and query can be checked here although
    // the connection went to the fake.
    EXPECT_EQ(logged.target, "http://www.discogs.com/dir/page?x=1");
    EXPECT_EQ(logged.userAgent, "Mozilla/4.0 (compatible; Internet Explorer 5.01)");
    EXPECT_EQ(logged.accept, "text/html");
}

TEST_F(HttpClientTest, DirectModeOpensALocalAddressWhole)
{
    useProxy(false);
    server_.serve("/local", "near");
    TkxHTTP http(5);
    EXPECT_EQ(http.GetText(server_.localUrl("/local"), QStringLiteral("*/*"), false), "near");
    ASSERT_EQ(server_.requestCount(), 1);
    // Without a proxy the server is asked for a plain path; this tells the two modes apart, as
    // both reach the same fake.
    EXPECT_FALSE(server_.requests().first().proxyForm);
}

TEST_F(HttpClientTest, ProxyWithoutPortUsesTheSystemSettings)
{
    // A proxy without a port cannot be used, so the settings fall back to the system's
    // configuration even though a proxy is still switched on.
    gProxyInfo->Port.clear();
    EXPECT_EQ(gProxyInfo->GetAccessType(), inet::INTERNET_OPEN_TYPE_PRECONFIG);
    // The system's settings here are the proxy variables: pointed at the fake, it is reached.
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(server_.port());
    ::setenv("http_proxy", proxy.constData(), 1);
    server_.serve("/dir/page", "via the system");
    TkxHTTP http(5);
    // The result is kept so that the variable can be unset before the check and does not reach
    // later tests.
    const QByteArray text = http.GetText(kPage, QStringLiteral("text/html"), false);
    ::unsetenv("http_proxy");
    EXPECT_EQ(text, "via the system");
}

TEST_F(HttpClientTest, ProxyCredentialsAnswerTheChallenge)
{
    server_.serve("/dir/page", "allowed");
    server_.requireProxyAuth("proxyuser", "pr0xy-secret");
    TkxHTTP http(5);
    // A refusal by the proxy is still a reply: its page comes back as the text, and the status
    // alone tells the caller that this is not the page.
    EXPECT_EQ(http.GetText(kPage, QStringLiteral("text/html"), false), "proxy authentication required");
    EXPECT_EQ(http.StatusCode(), 407);
    // The same client object is used again, so the credentials must be looked up for each request
    // and not when the client is built.
    gProxyInfo->Username = QStringLiteral("proxyuser");
    gProxyInfo->Password = QStringLiteral("pr0xy-secret");
    EXPECT_EQ(http.GetText(kPage, QStringLiteral("text/html"), false), "allowed");
    EXPECT_EQ(http.StatusCode(), 200);
}

TEST_F(HttpClientTest, ProxySettingsKeepThePasswordInThePrivateStoreOnly)
{
    // The password itself goes to the desktop's Secret Service (its tests are the proxy
    // settings'); here the settings that are stored are the user's alone.
    TTestSessionBus bus;
    ZV_REQUIRE_TOOL(bus.Start(QProcessEnvironment::systemEnvironment()), bus.Why().toStdString());
    zv::test::FakeSecretService secrets;
    ASSERT_TRUE(secrets.Start(bus.Address()));
    // A named connection to the private test bus is handed to both save and load, which keeps the
    // password out of the user's real Secret Service.
    const QDBusConnection client
        = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("http-client"));
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    gProxyInfo->Username = QStringLiteral("proxyuser");
    gProxyInfo->Password = QStringLiteral("pr0xy-secret");
    gProxyInfo->SaveSettings(client);
    // A fresh object, so the password checked below has travelled through the store and back.
    TProxyInfo loaded;
    loaded.LoadSettings(client);
    EXPECT_EQ(loaded.Password, QStringLiteral("pr0xy-secret"));
    EXPECT_TRUE(loaded.Enabled);
    QDirIterator files(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune"), QDir::Files,
                       QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        ++count;
        // Masks out the read and write bits of group and others; an empty result means that
        // neither can open the file.
        EXPECT_EQ(file.permissions()
                      & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << file.filePath().toStdString();
    }
    // Without this the loop above would also pass if no settings file had been written.
    EXPECT_GT(count, 0);
    gSettings.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("http-client"));
}

TEST_F(HttpClientTest, FailuresNeverLogTheProxyPassword)
{
    const QString log = zv::test::TempEnv::root() + QStringLiteral("/proxy-log.txt");
    ASSERT_TRUE(OpenLog(log));
    // The server announces 4000 bytes and stops after 100, which makes the client log a read error
    // while proxy credentials are set.
    FakeReply cut;
    cut.body = QByteArray(4000, 'c');
    cut.cutAfter = 100;
    server_.serve("/dir/page", cut);
    gProxyInfo->Username = QStringLiteral("proxyuser");
    gProxyInfo->Password = QStringLiteral("pr0xy-secret");
    TkxHTTP http(5);
    http.GetText(kPage, QStringLiteral("text/html"), false);
    // A second kind of request, to a path that is not served, so that posting is covered by the
    // log check too.
    http.Post(QStringLiteral("www.discogs.com"), QStringLiteral("/nothing"), "x=1", QStringLiteral("*/*"));
    // The log is closed before it is read, so that what was written is in the file.
    CloseLog();
    const QByteArray written = zv::test::readFile(log);
    // Proves that a failure was logged; without it, an empty log would satisfy the password check.
    EXPECT_TRUE(written.contains("Error reading from internet"));
    EXPECT_FALSE(written.contains("pr0xy-secret"));
}

struct GuardCase {
    const char* name;
    // Puts one process-wide blocking condition in place; it is called after the replies are set up
    // and before the client is built.
    std::function<void()> block;
};

class HttpGuardTest : public HttpClientTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(HttpGuardTest, BlockedRequestsMakeNoTraffic)
{
    // 2000 bytes are enough for the connection test, and the page is served too, so the calls
    // below would succeed if the guard were not there.
    server_.serve("/", QByteArray(2000, 'r'));
    server_.serve("/dir/page", "page");
    GetParam().block();
    TkxHTTP http(5);
    EXPECT_TRUE(http.GetText(kPage, QStringLiteral("text/html"), false).isEmpty());
    EXPECT_EQ(http.GetContentLength(kPage, QStringLiteral("*/*")), 0);
    EXPECT_FALSE(http.TestConnection(QStringLiteral("www.discogs.com"), QStringLiteral("text/html")));
    EXPECT_TRUE(http.Post(QStringLiteral("www.discogs.com"), QStringLiteral("/dir/page"), "a=1",
                          QStringLiteral("*/*"))
                    .isEmpty());
    // An empty result could also come from a failed request; the count shows that the guard
    // stopped the calls before the network was touched.
    EXPECT_EQ(server_.requestCount(), 0);
}

// Each case sets a single condition, which must be enough by itself. The free space is one byte
// under the minimum in one case and negative in another, and both count as too little.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpGuardTest,
    testing::Values(
        GuardCase {"Paused", [] { gInternetSuspended = true; }},
        GuardCase {"DriveNearlyFull",
                   [] { SetImagesDriveFreeSpaceProbe([] { return kMinImagesDriveFreeBytes - 1; }); }},
        GuardCase {"DriveSpaceNegative", [] { SetImagesDriveFreeSpaceProbe([] { return qint64 {-1}; }); }},
        GuardCase {"NotConnected", [] { SetConnectivityProbe([] { return false; }); }},
        GuardCase {"Closing", [] { gAppState = 2; }}),
    [](const testing::TestParamInfo<GuardCase>& param) { return param.param.name; });

TEST_F(HttpClientTest, FreeSpaceAtTheLimitIsEnough)
{
    // The limit itself is allowed: exactly the minimum is online, while one byte less is blocked
    // in the guard cases above.
    SetImagesDriveFreeSpaceProbe([] { return kMinImagesDriveFreeBytes; });
    EXPECT_FALSE(TkxHTTP::IsOffline());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    TkxHTTP http(5);
    // Refused by scheme before a connection is made, so an address from elsewhere cannot make the
    // client read a local file.
    for (const char* url : {"ftp://www.discogs.com/x", "file:///etc/passwd", "gopher://example.org/"})
        EXPECT_TRUE(http.GetText(QString::fromUtf8(url), QStringLiteral("*/*"), false).isEmpty()) << url;
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(HttpClientTest, HostWithoutPathFailsButTestsTheRoot)
{
    server_.serve("/", QByteArray(2000, 'r'));
    TkxHTTP http(5);
    // An address that ends at the host has no path to request and fails without traffic. The
    // connection test takes a bare host and asks for "/" itself.
    EXPECT_FALSE(http.OpenRequest(QStringLiteral("http://www.discogs.com"), QStringLiteral("*/*"), false));
    EXPECT_EQ(server_.requestCount(), 0);
    EXPECT_TRUE(http.TestConnection(QStringLiteral("www.discogs.com"), QStringLiteral("text/html")));
    EXPECT_EQ(server_.requests().first().target, "http://www.discogs.com/");
}

TEST_F(HttpClientTest, ConnectionTestNeedsMoreThan1024Bytes)
{
    // Exactly 1024 bytes are one too few. The test above passes with 2000.
    server_.serve("/", QByteArray(1024, 'r'));
    TkxHTTP http(5);
    EXPECT_FALSE(
        http.TestConnection(QStringLiteral("http://www.discogs.com/ignored"), QStringLiteral("text/html")));
}

TEST_F(HttpClientTest, ErrorPageIsReadWithItsStatus)
{
    FakeReply missing;
    missing.status = 404;
    missing.body = "no such page";
    server_.serve("/dir/page", missing);
    TkxHTTP http(5);
    EXPECT_EQ(http.GetText(kPage, QStringLiteral("text/html"), false), "no such page");
    EXPECT_EQ(http.StatusCode(), 404);
    // Failed() tells of a transfer that broke, not of an HTTP error. Callers that need a real page
    // have to look at the status as well.
    EXPECT_FALSE(http.Failed());
}

TEST_F(HttpClientTest, TextEndsAtTheFirstZeroByte)
{
    // The length is given because the constructor would otherwise stop at the zero byte itself and
    // the server would send one character.
    server_.serve("/dir/page", QByteArray("a\0bc", 4));
    TkxHTTP http(5);
    EXPECT_EQ(http.GetText(kPage, QStringLiteral("text/html"), false), "a");
}

TEST_F(HttpClientTest, StreamHoldsTheExactBinaryBody)
{
    QByteArray bytes(100000, '\0');
    // The pattern repeats every 251 bytes, which does not line up with buffer sizes that are
    // powers of two, so a lost or swapped block shows. It contains zero bytes as well, which would
    // end a text but not a stream.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    server_.serve("/pic.jpg", bytes);
    TkxHTTP http(5);
    // The caller owns the returned stream; the smart pointer frees it even when a check fails.
    std::unique_ptr<TMemoryStreamW> stream(http.GetStream(QStringLiteral("http://images.example.org/pic.jpg"),
                                                          nullptr, QStringLiteral("*/*"), false));
    ASSERT_TRUE(stream);
    EXPECT_EQ(QByteArray(stream->Memory(), stream->Size()), bytes);
}

struct LengthCase {
    const char* name;
    QByteArray header;  // empty: no Content-Length at all
    int expected;
};

class ContentLengthTest : public HttpClientTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(ContentLengthTest, HeaderIsReadAsANumber)
{
    FakeReply reply;
    // An empty header text stands for a reply without the header, which differs from a header that
    // says zero.
    if (GetParam().header.isEmpty())
        reply.noLength = true;
    else
        reply.addHeader("Content-Length", GetParam().header);
    server_.serve("/file", reply);
    TkxHTTP http(5);
    EXPECT_EQ(http.GetContentLength(QStringLiteral("http://files.example.org/file"), QStringLiteral("*/*")),
              GetParam().expected);
}

// Missing, "0" and "00" give the same zero, so a caller cannot tell an unknown length from an
// empty file.
INSTANTIATE_TEST_SUITE_P(Cases, ContentLengthTest,
                         testing::Values(LengthCase {"Zeros", "00", 0}, LengthCase {"Missing", "", 0},
                                         LengthCase {"Zero", "0", 0}),
                         [](const testing::TestParamInfo<LengthCase>& param) { return param.param.name; });

TEST_F(HttpClientTest, ContentLengthOfARealBody)
{
    // A non-zero length, since a client that always answered 0 would pass the cases above.
    server_.serve("/file", QByteArray(1234, 'f'));
    TkxHTTP http(5);
    EXPECT_EQ(http.GetContentLength(QStringLiteral("http://files.example.org/file"), QStringLiteral("*/*")),
              1234);
}

TEST_F(HttpClientTest, BodyWithoutLengthIsReadToTheEnd)
{
    FakeReply reply;
    // With no announced length the end of the connection marks the end of the body, and that must
    // not be taken for a broken transfer.
    reply.noLength = true;
    reply.body = QByteArray(50000, 'n');
    server_.serve("/dir/page", reply);
    TkxHTTP http(5);
    EXPECT_EQ(http.GetText(kPage, QStringLiteral("text/html"), false), reply.body);
    EXPECT_FALSE(http.Failed());
}

TEST_F(HttpClientTest, BodyCutShortFailsAndFreesTheStream)
{
    FakeReply reply;
    reply.body = QByteArray(50000, 'c');
    // 20000 of the 50000 announced bytes arrive. The caller gets a null pointer and not the
    // partial data, which would otherwise pass for a whole picture.
    reply.cutAfter = 20000;
    server_.serve("/pic.jpg", reply);
    TkxHTTP http(5);
    EXPECT_EQ(http.GetStream(QStringLiteral("http://images.example.org/pic.jpg"), nullptr,
                             QStringLiteral("*/*"), false),
              nullptr);
    EXPECT_TRUE(http.Failed());
}

TEST_F(HttpClientTest, BodyOneByteOverTheCapFails)
{
    // One byte over the limit is refused outright, for streams and for text; the body is not cut
    // down to the allowed size.
    server_.serve("/big", QByteArray(inet::kMaxBodyBytes + 1, 'b'));
    TkxHTTP http(5);
    EXPECT_EQ(
        http.GetStream(QStringLiteral("http://files.example.org/big"), nullptr, QStringLiteral("*/*"), false),
        nullptr);
    EXPECT_TRUE(
        http.GetText(QStringLiteral("http://files.example.org/big"), QStringLiteral("*/*"), false).isEmpty());
}

struct TimeoutCase {
    const char* name;
    int factor;
    std::int64_t receiveMs;  // factor x 1 s x 2000 ms
};

class ReceiveTimeoutTest : public HttpClientTest, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(ReceiveTimeoutTest, StalledReplyHitsTheReceiveTimeout)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    // The stall comes before the first body byte, so the wait measured here is the receive timeout
    // from its start.
    reply.stallAfter = 0;
    server_.serve("/dir/page", reply);
    gHttpTimeoutFactor = GetParam().factor;
    TkxHTTP http(1);
    const auto start = Clock::now();
    EXPECT_TRUE(http.GetText(kPage, QStringLiteral("text/html"), false).isEmpty());
    const auto elapsed = msSince(start);
    EXPECT_TRUE(http.Failed());
    // The bounds leave 100 ms below and 1500 ms above. For the plain case that is 1900 to 3500 ms,
    // which ends before the 3900 ms where the doubled case begins, so an ignored factor would
    // fail.
    EXPECT_GE(elapsed, GetParam().receiveMs - 100);
    EXPECT_LT(elapsed, GetParam().receiveMs + 1500);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiveTimeoutTest,
                         testing::Values(TimeoutCase {"Plain", 1, 2000},
                                         TimeoutCase {"LongTimeouts", 2, 4000}),
                         [](const testing::TestParamInfo<TimeoutCase>& param) { return param.param.name; });

TEST_F(HttpClientTest, AbortFromAnotherThreadReturnsWithin100Ms)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    reply.stallAfter = 0;
    server_.serve("/dir/page", reply);
    // By the same formula the receive timeout is a minute here, so a quick return can come from
    // the abort alone.
    TkxHTTP http(30);
    // Written by the worker and read after the join, so it needs no lock.
    Clock::time_point returned;
    std::thread worker([&] {
        http.GetText(kPage, QStringLiteral("text/html"), false);
        returned = Clock::now();
    });
    // Gives the worker time to get into the stalled read; an abort before the request would not
    // test the interruption of a wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto aborted = Clock::now();
    http.Abort();
    worker.join();
    EXPECT_TRUE(http.Failed());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - aborted).count(), 100);
}

TEST_F(HttpClientTest, PostSendsTheFormAndReadsTheReply)
{
    server_.serve("/submit", "OK\nmore");
    TkxHTTP http(5);
    // Host and path are passed separately and joined to the full address seen below. The form text
    // is sent as given, so encoding its values is the caller's task.
    EXPECT_EQ(http.Post(QStringLiteral("post.example.org"), QStringLiteral("/submit"), "u=a&s=b",
                        QStringLiteral("*/*")),
              "OK\nmore");
    const auto logged = server_.requests().first();
    EXPECT_EQ(logged.method, "POST");
    EXPECT_EQ(logged.target, "http://post.example.org/submit");
    EXPECT_EQ(logged.body, "u=a&s=b");
    EXPECT_EQ(logged.contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, CookieComesBackThroughTheCachedAndThePlainGet)
{
    FakeReply setter;
    setter.body = "set";
    setter.addHeader("Set-Cookie", "session=abc123; Path=/");
    server_.serve("/login", setter);
    server_.serve("/plain", "plain");
    server_.serve("/cached", "cached");
    const QString site = QStringLiteral("http://cookies.example.org");
    TkxHTTP http(5);
    // This reply sets the cookie; the two requests after it must send it back, so the order
    // matters.
    http.GetText(site + QStringLiteral("/login"), QStringLiteral("*/*"), true);
    http.GetText(site + QStringLiteral("/plain"), QStringLiteral("*/*"), true);
    // A static call that knows nothing of the client object above, so the cookie has to be kept
    // outside that object.
    TkxHTTP::DoGet(site + QStringLiteral("/cached"), true, false, false, 0, true, QStringLiteral("*/*"));
    const auto logged = server_.requests();
    ASSERT_EQ(logged.size(), 3);
    EXPECT_EQ(logged[1].cookie, "session=abc123");
    EXPECT_EQ(logged[2].cookie, "session=abc123");
}

}  // namespace
