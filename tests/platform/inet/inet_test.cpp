/*
 * Drives the internet calls against a fake HTTP server inside the test process and compares what
 * the caller receives with what the server logged. The fixture gives each test a server and a
 * direct session; tests about proxies open a further session that has the same server as its
 * proxy, so that requests for public names end there too. Requests are opened, read to the end by
 * readAll and then closed, on their own or through the connection or session above them. Failures
 * are told apart by GetLastError, which is read soon after the failing call. Some tests change
 * process-wide state, such as environment variables, the resolve list and the allowed internal
 * host, and put it back before they end.
 */
#include "platform/inet/inet.h"
#include "platform/inet/internal_hosts.h"

#include "tests/support/fake_http_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace inet;
using zv::test::FakeHttpServer;
using zv::test::FakeReply;

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is used because a change of the system time must not bend the measured waits.
std::int64_t msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Reads the whole body; false when a read fails.
bool readAll(HINTERNET request, QByteArray& body)
{
    // A successful read of zero bytes marks the end. Whatever arrived before a failure stays in
    // body, and the stall and trickle tests check how much that was.
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(request, buffer, sizeof buffer, got))
            return false;
        if (got == 0)
            return true;
        body.append(buffer, got);
    }
}

// The number flag makes the query write a DWORD instead of text, so length is the size of that
// DWORD. The result stays 0 if the query writes nothing.
DWORD statusOf(HINTERNET request)
{
    DWORD status = 0;
    DWORD length = sizeof status;
    HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, length, nullptr);
    return status;
}

// TearDown closes session_ whatever the test did, so a test that closes it itself must put an open
// one in its place.
class InetTest : public testing::Test {
protected:
    void SetUp() override
    {
        session_ = InternetOpen(QStringLiteral("zv-test"), INTERNET_OPEN_TYPE_DIRECT, {}, {}, 0);
        ASSERT_NE(session_, 0u);
    }
    void TearDown() override { InternetCloseHandle(session_); }

    // A session whose proxy is the fake server.
    HINTERNET proxySession()
    {
        const QByteArray proxy
            = (FakeHttpServer::proxyHost() + QStringLiteral(":%1").arg(server_.port())).toUtf8();
        return InternetOpen(QStringLiteral("zv-test"), INTERNET_OPEN_TYPE_PROXY, QString::fromUtf8(proxy), {},
                            0);
    }

    // Goes straight to the server, without a proxy. The result is 0 on failure; otherwise the
    // caller closes it.
    HINTERNET openLocal(const QByteArray& path, DWORD flags = 0)
    {
        return InternetOpenUrl(session_, server_.localUrl(path), {}, flags, 0);
    }

    FakeHttpServer server_;
    HINTERNET session_ = 0;
};

TEST_F(InetTest, BinaryBodyArrivesWithItsExactLength)
{
    // Since 7 is odd, every run of 256 bytes holds each byte value once, zeros included, so
    // treating the body as text would damage it. At 70000 bytes it also needs at least 18 reads of
    // 4096.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(static_cast<char>(i * 7));
    server_.serve("/blob", bytes);
    const HINTERNET request = openLocal("/blob");
    ASSERT_NE(request, 0u);
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, bytes);
    InternetCloseHandle(request);
}

TEST_F(InetTest, ErrorPageIsAReplyWithItsStatus)
{
    FakeReply reply;
    reply.status = 500;
    reply.body = "broken";
    server_.serve("/fail", reply);
    const HINTERNET request = openLocal("/fail");
    // An HTTP error status still yields a handle; 0 is kept for requests that got no usable reply.
    ASSERT_NE(request, 0u);
    EXPECT_EQ(statusOf(request), 500u);
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, "broken");
    InternetCloseHandle(request);
}

TEST_F(InetTest, RedirectIsFollowed)
{
    FakeReply moved;
    moved.status = 302;
    moved.addHeader("Location", "/new");
    moved.body = "moved";
    server_.serve("/old", moved);
    server_.serve("/new", "arrived");
    const HINTERNET request = openLocal("/old");
    ASSERT_NE(request, 0u);
    // The status and the body are those of the last reply; neither the 302 nor its text "moved"
    // may reach the caller.
    EXPECT_EQ(statusOf(request), 200u);
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, "arrived");
    InternetCloseHandle(request);
}

TEST_F(InetTest, ContentIsNotDecoded)
{
    FakeReply reply;
    // The length is given because the fourth byte is a zero, which would end a plain literal: 4
    // header bytes and 12 letters make 16. What follows the gzip signature is not gzip data, so
    // any attempt to decode it would show.
    reply.body = QByteArray("\x1f\x8b\x08\x00gzip-looking", 16);
    reply.addHeader("Content-Encoding", "gzip");
    server_.serve("/gz", reply);
    const HINTERNET request = openLocal("/gz");
    ASSERT_NE(request, 0u);
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, reply.body);
    InternetCloseHandle(request);
}

TEST_F(InetTest, ContentLengthIsReadAsSent)
{
    FakeReply reply;
    // An odd spelling of zero: a value that had passed through a number would come back as "0".
    reply.addHeader("Content-Length", "00");
    server_.serve("/zero", reply);
    const HINTERNET request = openLocal("/zero");
    ASSERT_NE(request, 0u);
    char text[32] = {};
    DWORD length = sizeof text;
    EXPECT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_LENGTH, text, length, nullptr));
    EXPECT_STREQ(text, "00");
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_TRUE(body.isEmpty());
    InternetCloseHandle(request);
}

TEST_F(InetTest, MissingContentLengthIsReportedAndTheBodyRunsToTheClose)
{
    FakeReply reply;
    // Without a length the close of the connection is the regular end of the body, so the read has
    // to succeed here.
    reply.noLength = true;
    reply.body = "until the end";
    server_.serve("/open", reply);
    const HINTERNET request = openLocal("/open");
    ASSERT_NE(request, 0u);
    char text[32] = {};
    DWORD length = sizeof text;
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_LENGTH, text, length, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, "until the end");
    InternetCloseHandle(request);
}

TEST_F(InetTest, BodyCutShortFailsTheRead)
{
    FakeReply reply;
    reply.body = QByteArray(5000, 'x');
    // The connection ends after 1000 of the 5000 announced bytes. Unlike the reply without a
    // length, this close must not pass for the end of the body.
    reply.cutAfter = 1000;
    server_.serve("/cut", reply);
    const HINTERNET request = openLocal("/cut");
    ASSERT_NE(request, 0u);
    QByteArray body;
    EXPECT_FALSE(readAll(request, body));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
    InternetCloseHandle(request);
}

// The noLength member decides when an excess can be noticed: from the header, or only once the
// bytes have come in.
struct CapCase {
    const char* name;
    qint64 extra;  // bytes beyond the cap
    bool noLength;
    bool succeeds;
};

class InetCapTest : public InetTest, public testing::WithParamInterface<CapCase> {};

TEST_P(InetCapTest, BodyIsCapped)
{
    FakeReply reply;
    // The cap itself is still allowed: kMaxBodyBytes passes and one byte more fails.
    reply.body = QByteArray(kMaxBodyBytes + GetParam().extra, 'b');
    reply.noLength = GetParam().noLength;
    server_.serve("/big", reply);
    const HINTERNET request = openLocal("/big");
    QByteArray body;
    // An oversized body may be refused at the open or during a read, and both count as failure.
    // The short circuit keeps readAll away from a null handle.
    const bool read = request != 0 && readAll(request, body);
    EXPECT_EQ(read, GetParam().succeeds);
    if (!read) {
        EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
    }
    InternetCloseHandle(request);
}

INSTANTIATE_TEST_SUITE_P(Cases, InetCapTest,
                         testing::Values(CapCase {"AtTheCap", 0, false, true},
                                         CapCase {"OneByteOverAnnounced", 1, false, false},
                                         CapCase {"OneByteOverUnannounced", 1, true, false}),
                         [](const testing::TestParamInfo<CapCase>& param) { return param.param.name; });

TEST_F(InetTest, StalledReplyHitsTheReceiveTimeout)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    reply.stallAfter = 10;
    server_.serve("/stall", reply);
    // Set on the session before the request is opened, so that the request runs with 300 ms.
    const DWORD receiveMs = 300;
    ASSERT_TRUE(InternetSetOption(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs));
    // The wait counts from the last byte, which may arrive while the request is still being sent.
    const auto start = Clock::now();
    const HINTERNET request = openLocal("/stall");
    ASSERT_NE(request, 0u);
    QByteArray body;
    EXPECT_FALSE(readAll(request, body));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
    // The bound lies 50 ms below the time-out to leave room for a last byte that came before the
    // open returned.
    EXPECT_GE(msSince(start), 250);
    // The ten bytes sent before the stall are still delivered; the time-out does not discard them.
    EXPECT_EQ(body.size(), 10);
    InternetCloseHandle(request);
}

TEST_F(InetTest, CloseFromAnotherThreadEndsAReadAtOnce)
{
    FakeReply reply;
    reply.body = QByteArray(100, 's');
    // The headers arrive but no body byte does, so the open succeeds and the first read blocks.
    reply.stallAfter = 0;
    server_.serve("/stall", reply);
    const HINTERNET request = openLocal("/stall");
    ASSERT_NE(request, 0u);
    Clock::time_point closedAt;
    std::thread closer([&] {
        // The pause gives the main thread time to be waiting inside the read. The time is taken
        // before the close, so the measured span includes the close itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        closedAt = Clock::now();
        // Closing the session rather than the request shows that the close reaches the requests
        // below it.
        InternetCloseHandle(session_);
    });
    QByteArray body;
    EXPECT_FALSE(readAll(request, body));
    const auto returned = Clock::now();
    // Only after the join may closedAt be read here, since the other thread writes it without a
    // lock. The return time is taken earlier, so that waiting for the thread does not add to it.
    closer.join();
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
    // The close ended it, not the session's receive time-out (30 s): well before that, however
    // busy the cores (a fixed 100 ms bound failed at 217 ms on two loaded cores).
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - closedAt).count(), 5000);
    // TearDown needs an open session to close, as the thread has closed the first one.
    session_ = InternetOpen(QStringLiteral("zv-test"), INTERNET_OPEN_TYPE_DIRECT, {}, {}, 0);
}

TEST_F(InetTest, OnlyHttpAndHttpsAreOpened)
{
    for (const char* url : {"file:///etc/passwd", "ftp://localhost/x", "gopher://localhost/"}) {
        EXPECT_EQ(InternetOpenUrl(session_, QString::fromUtf8(url), {}, 0, 0), 0u) << url;
        EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME) << url;
    }
    // The refusal must come before any traffic, not from a server's answer.
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(InetTest, HostWithAPortIsRefused)
{
    // The connection handle is given out even for this host text; the refusal comes when a request
    // is opened on it. The port belongs in the argument of its own.
    const HINTERNET connection = InternetConnect(session_, QStringLiteral("localhost:%1").arg(server_.port()),
                                                 80, {}, {}, INTERNET_SERVICE_HTTP, 0, 1);
    ASSERT_NE(connection, 0u);
    EXPECT_EQ(HttpOpenRequest(connection, QStringLiteral("GET"), QStringLiteral("/"), {}, 0, 1), 0u);
    EXPECT_EQ(server_.requestCount(), 0);
    InternetCloseHandle(connection);
}

TEST_F(InetTest, ProxyReceivesTheRealHostInProxyForm)
{
    // The fake finds a page by its path alone, so the query in the request below does not matter
    // for the match.
    server_.serve("/dir/page", "page");
    const HINTERNET session = proxySession();
    const HINTERNET connection
        = InternetConnect(session, QStringLiteral("www.discogs.com"), INTERNET_DEFAULT_HTTP_PORT, {}, {},
                          INTERNET_SERVICE_HTTP, 0, 1);
    const HINTERNET request
        = HttpOpenRequest(connection, QStringLiteral("GET"), QStringLiteral("/dir/page?x=1"),
                          {QStringLiteral("text/html")}, INTERNET_FLAG_NO_COOKIES, 1);
    ASSERT_TRUE(HttpSendRequest(request, {}, {}));
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, "page");
    ASSERT_EQ(server_.requestCount(), 1);
    const auto logged = server_.requests().first();
    // A proxy is sent the whole URL as the target, where a direct request would carry only the
    // path. Port 80 is the default and is left out.
    EXPECT_EQ(logged.target, "http://www.discogs.com/dir/page?x=1");
    EXPECT_EQ(logged.accept, "text/html");
    EXPECT_EQ(logged.userAgent, "zv-test");
    // Closing the session also does for the connection and the request made under it.
    InternetCloseHandle(session);
}

// Whether the fake was ever asked for the path.
bool wasAsked(const FakeHttpServer& server, const QByteArray& path)
{
    // The list is held in a local so that both iterators belong to the same one.
    const auto log = server.requests();
    return std::any_of(log.begin(), log.end(), [&](const auto& entry) { return entry.path == path; });
}

// A public page that redirects into this machine or its network: through the fake as the proxy
// every target would reach the fake's "/inside" page unless the redirect is refused.
TEST_F(InetTest, PublicAddressNeverRedirectsToAnInternalHost)
{
    const QByteArray port = QByteArray::number(server_.port());
    struct Case {
        QByteArray location;
        bool followed;
    };
    // The odd spellings all mean loopback: a hexadecimal first part with the rest shortened, the
    // address as one number (127 x 16777216 + 1 = 2130706433), and IPv4 mapped into IPv6. The last
    // two cases show that ordinary public redirects, absolute or relative, still work.
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/inside", false},
        {"http://169.254.169.254/inside", false},
        {"http://localhost:" + port + "/inside", false},
        {"http://0x7f.1:" + port + "/inside", false},
        {"http://2130706433:" + port + "/inside", false},
        {"http://[::ffff:127.0.0.1]:" + port + "/inside", false},
        {"http://10.0.0.8/inside", false},
        {"/second-hop", false},  // a public hop first, then the internal one
        {"http://covers.example.org/outside", true},
        {"/outside", true},
    };
    // The first redirect of this chain is harmless, so the target has to be checked at each hop
    // and not just at the first.
    FakeReply secondHop;
    secondHop.status = 302;
    secondHop.addHeader("Location", "http://192.168.1.1/inside");
    server_.serve("/second-hop", secondHop);
    server_.serve("/inside", "internal page");
    server_.serve("/outside", "public page");
    const HINTERNET session = proxySession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.constData());
        FakeReply moved;
        moved.status = 302;
        moved.addHeader("Location", c.location);
        // Serving the path again replaces the reply of the previous case.
        server_.serve("/moved", moved);
        const HINTERNET request
            = InternetOpenUrl(session, QStringLiteral("http://pics.example.org/moved"), {}, 0, 0);
        QByteArray body;
        if (c.followed) {
            ASSERT_NE(request, 0u);
            EXPECT_TRUE(readAll(request, body));
            EXPECT_EQ(body, "public page");
        } else {
            // A refused redirect gives no handle at all, rather than the 302 reply itself.
            EXPECT_EQ(request, 0u);
            EXPECT_EQ(GetLastError(), ERROR_HTTP_REDIRECT_FAILED);
        }
        InternetCloseHandle(request);
    }
    // The error codes alone would not prove that nothing was sent; the server's log does.
    EXPECT_FALSE(wasAsked(server_, "/inside"));
    InternetCloseHandle(session);
}

TEST_F(InetTest, TheTestSeamLetsARedirectReachTheFake)
{
    const QString authority = QStringLiteral("localhost:%1").arg(server_.port());
    FakeReply moved;
    moved.status = 302;
    moved.addHeader("Location", server_.localUrl("/inside").toUtf8());
    server_.serve("/moved", moved);
    server_.serve("/inside", "internal page");
    const HINTERNET session = proxySession();
    // The exception holds for the whole process, so it spans just the one call and is withdrawn
    // before the first assertion that could leave the test early.
    AllowInternalHostForTests(authority);
    const HINTERNET request
        = InternetOpenUrl(session, QStringLiteral("http://pics.example.org/moved"), {}, 0, 0);
    AllowInternalHostForTests(QString());
    ASSERT_NE(request, 0u);
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, "internal page");
    InternetCloseHandle(session);
}

// Names that look public but resolve to this machine or its network (here by a private resolve
// list, as /etc/hosts or a DNS answer would): the address the name leads to is refused before
// it is connected, on the first request and on a redirect, also when the redirect leaves the
// proxy (the session's, or the environment's with the system's settings) through no_proxy.
// The first hop through a proxy, which is on this machine here, is let through. The seam lets
// the first request's own name reach the fake.
TEST_F(InetTest, ANameThatResolvesInsideIsNeverConnected)
{
    const QByteArray port = QByteArray::number(server_.port());
    // Each entry reads name, port, address and applies to that port alone. The metadata name is
    // listed for port 80 because its URL below names no port.
    ResolveForTests({"pics.example.org:" + port + ":127.0.0.1", "inside.example.org:" + port + ":127.0.0.1",
                     "metadata.example.org:80:169.254.169.254"});
    // The listed names bypass any proxy, so their addresses are looked up in this process. The
    // covers host is not listed, and its first hop therefore goes through the proxy.
    qputenv("no_proxy", "inside.example.org,metadata.example.org");
    enum Route { Direct, SessionProxy, EnvironmentProxy };
    struct Case {
        const char* name;
        Route route;
        QString url;
        QByteArray location;  // where /moved redirects to
        DWORD error;
    };
    // This name resolves to loopback as well; the request gets through because the loop allows
    // this host and port for the call.
    const QString seamUrl = QStringLiteral("http://pics.example.org:%1/moved").arg(server_.port());
    // The error tells the stages apart: a first request that may not connect gives "cannot
    // connect", while a target refused after a hop gives "redirect failed". The first case never
    // asks for /moved, so its location is empty.
    const Case cases[] = {
        {"first request",
         Direct,
         QStringLiteral("http://inside.example.org:%1/inside").arg(server_.port()),
         {},
         ERROR_INTERNET_CANNOT_CONNECT},
        {"redirect to loopback", Direct, seamUrl, "http://inside.example.org:" + port + "/inside",
         ERROR_HTTP_REDIRECT_FAILED},
        {"redirect to link-local", Direct, seamUrl, "http://metadata.example.org/inside",
         ERROR_HTTP_REDIRECT_FAILED},
        {"redirect past the proxy", SessionProxy, QStringLiteral("http://covers.example.org/moved"),
         "http://inside.example.org:" + port + "/inside", ERROR_HTTP_REDIRECT_FAILED},
        {"redirect past the environment's proxy", EnvironmentProxy,
         QStringLiteral("http://covers.example.org/moved"), "http://inside.example.org:" + port + "/inside",
         ERROR_HTTP_REDIRECT_FAILED},
    };
    server_.serve("/inside", "internal page");
    // Keeps a case short if it should wait for a connection after all.
    const DWORD shortWait = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReply moved;
        moved.status = 302;
        moved.addHeader("Location", c.location);
        server_.serve("/moved", moved);
        // Set before the session is opened and removed at the end of the turn, so that the other
        // routes run without it.
        if (c.route == EnvironmentProxy)
            qputenv("http_proxy", "http://127.0.0.1:" + port);
        const HINTERNET session = c.route == SessionProxy ? proxySession()
            : c.route == EnvironmentProxy
            ? InternetOpen(QStringLiteral("zv-test"), INTERNET_OPEN_TYPE_PRECONFIG, {}, {}, 0)
            : session_;
        InternetSetOption(session, INTERNET_OPTION_CONNECT_TIMEOUT, &shortWait, sizeof shortWait);
        // Allows the starting host only; the names that the redirects lead to stay subject to the
        // check.
        AllowInternalHostForTests(QStringLiteral("pics.example.org:%1").arg(server_.port()));
        const HINTERNET request = InternetOpenUrl(session, c.url, {}, 0, 0);
        AllowInternalHostForTests(QString());
        EXPECT_EQ(request, 0u);
        EXPECT_EQ(GetLastError(), c.error);
        InternetCloseHandle(request);
        // The direct route borrows the fixture's session, which TearDown still has to close.
        if (session != session_)
            InternetCloseHandle(session);
        qunsetenv("http_proxy");
    }
    // The environment and the resolve list belong to the process and would otherwise carry over
    // into later tests.
    qunsetenv("no_proxy");
    ResolveForTests({});
    EXPECT_FALSE(wasAsked(server_, "/inside"));
}

// Never idle for the receive time-out, yet far longer than the request may take: it ends at
// the deadline its time-outs give (500 + 500 + 4 x 400 ms) with a time-out.
TEST_F(InetTest, ATricklingReplyEndsAtTheRequestsDeadline)
{
    FakeReply reply;
    // At a byte every 50 ms the body would take 10 s, far beyond the deadline of 2600 ms, while no
    // gap comes near the 400 ms receive time-out.
    reply.body = QByteArray(200, 't');
    reply.trickleMs = 50;
    server_.serve("/trickle", reply);
    const DWORD shortMs = 500;
    const DWORD receiveMs = 400;
    ASSERT_TRUE(InternetSetOption(session_, INTERNET_OPTION_CONNECT_TIMEOUT, &shortMs, sizeof shortMs));
    ASSERT_TRUE(InternetSetOption(session_, INTERNET_OPTION_SEND_TIMEOUT, &shortMs, sizeof shortMs));
    ASSERT_TRUE(InternetSetOption(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs));
    const HINTERNET request = openLocal("/trickle");
    ASSERT_NE(request, 0u) << LastErrorText().toStdString();
    QByteArray body;
    EXPECT_FALSE(readAll(request, body));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
    // Some bytes but not all: the request was running and was stopped midway, rather than failing
    // at the start or finishing.
    EXPECT_GT(body.size(), 0);
    EXPECT_LT(body.size(), reply.body.size());
    InternetCloseHandle(request);
}

TEST_F(InetTest, ProxyChallengeIsAnsweredWithTheCredentials)
{
    server_.serve("/", "root");
    server_.requireProxyAuth("user", "secret");
    const HINTERNET session = proxySession();
    // The round without credentials goes first, so that it cannot profit from a login made earlier
    // in the same session. Each round has a connection of its own to carry the options.
    for (const bool withCredentials : {false, true}) {
        const HINTERNET connection = InternetConnect(session, QStringLiteral("example.org"), 80, {}, {},
                                                     INTERNET_SERVICE_HTTP, 0, 1);
        if (withCredentials) {
            // The length counts the characters without the terminator: 4 for the name and 6 for
            // the password.
            ASSERT_TRUE(InternetSetOption(connection, INTERNET_OPTION_PROXY_USERNAME, "user", 4));
            ASSERT_TRUE(InternetSetOption(connection, INTERNET_OPTION_PROXY_PASSWORD, "secret", 6));
        }
        const HINTERNET request
            = HttpOpenRequest(connection, QStringLiteral("GET"), QStringLiteral("/"), {}, 0, 1);
        // A 407 is a reply like any other, so sending succeeds in both rounds and the status makes
        // the difference.
        ASSERT_TRUE(HttpSendRequest(request, {}, {}));
        EXPECT_EQ(statusOf(request), withCredentials ? 200u : 407u);
        InternetCloseHandle(connection);
    }
    InternetCloseHandle(session);
}

TEST_F(InetTest, CookiesAreSharedUnlessARequestRefusesThem)
{
    FakeReply setter;
    setter.addHeader("Set-Cookie", "taste=sweet; Path=/");
    server_.serve("/set", setter);
    server_.serve("/check", "ok");
    const HINTERNET other = InternetOpen(QStringLiteral("zv-test"), INTERNET_OPEN_TYPE_DIRECT, {}, {}, 0);
    // The order matters: the cookie is already stored when the second request refuses cookies, so
    // its empty header is the flag's doing. The third, in the same other session but without the
    // flag, sends the cookie that the first session received.
    for (const auto& [session, path, flags] :
         {std::tuple {session_, "/set", DWORD {0}}, std::tuple {other, "/check", INTERNET_FLAG_NO_COOKIES},
          std::tuple {other, "/check", DWORD {0}}}) {
        const HINTERNET request = InternetOpenUrl(session, server_.localUrl(path), {}, flags, 0);
        ASSERT_NE(request, 0u);
        InternetCloseHandle(request);
    }
    const auto logged = server_.requests();
    // Stops the test before the indexed accesses below if a request is missing from the log.
    ASSERT_EQ(logged.size(), 3);
    EXPECT_EQ(logged[1].cookie, "");
    EXPECT_EQ(logged[2].cookie, "taste=sweet");
    InternetCloseHandle(other);
}

TEST_F(InetTest, PostSendsItsFormBody)
{
    server_.serve("/form", "posted");
    const HINTERNET connection = InternetConnect(session_, QStringLiteral("127.0.0.1"), server_.port(), {},
                                                 {}, INTERNET_SERVICE_HTTP, 0, 1);
    const HINTERNET request
        = HttpOpenRequest(connection, QStringLiteral("POST"), QStringLiteral("/form"), {}, 0, 1);
    // The header line goes in without a line end, and the log must show its value and the form
    // text unchanged.
    ASSERT_TRUE(HttpSendRequest(request, "Content-Type: application/x-www-form-urlencoded", "a=1&b=2"));
    QByteArray body;
    EXPECT_TRUE(readAll(request, body));
    EXPECT_EQ(body, "posted");
    const auto logged = server_.requests().first();
    EXPECT_EQ(logged.body, "a=1&b=2");
    EXPECT_EQ(logged.contentType, "application/x-www-form-urlencoded");
    InternetCloseHandle(connection);
}

}  // namespace
