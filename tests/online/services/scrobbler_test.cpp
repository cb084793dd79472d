/*
 * Checks the scrobbler's exchange with its server against a fake one from the base fixture, which
 * answers paths with set replies and records what it was asked. A test serves a handshake reply
 * and usually a submission reply, calls submit, then compares the recorded paths, the status text
 * and the rejected flag. The handshake reply gives a status, a challenge and a submission address
 * on separate lines, and the expected submission is built from the last two. One test replaces the
 * network with a function so that the timeouts can be seen too.
 */
#include "online/services/scrobbler.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "tests/online/online_fixture.h"
#include "tests/support/files.h"

#include <QCryptographicHash>

namespace {

// The c and u values repeat the ClientId and Username given in SetUp, so they must change
// together; the space in "night owl" has to arrive as %20.
const QByteArray kHandshake = "/?hs=true&p=1.1&c=qzk&v=0.1&u=night%20owl";
// Six fields parted by bars, the fifth empty. The query sends them as a, t, b, l, m and i, and the
// empty one still goes out as "m[0]=".
const QString kItem = QStringLiteral("Nova Lanterns|Paper Moon|Harbour Songs|215||1700000000");
// The digest of the password "secret".
const QString kPasswordDigest = QStringLiteral("5EF50BDFAEBA5BE9DABDC9804099A663");

class ScrobblerTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        scrobbler_.Host = QStringLiteral("http://post.scrobble.example");
        scrobbler_.ClientId = QStringLiteral("qzk");
        scrobbler_.Username = QStringLiteral("night owl");
        scrobbler_.Password = kPasswordDigest;
    }

    // A second call replaces the reply for the same path, which lets a test change the server's
    // answer between two submissions.
    void serveHandshake(const QByteArray& reply) { server_.serve(kHandshake, reply); }

    // The paths the fake saw, in order.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> result;
        for (const auto& request : server_.requests())
            result.append(request.path);
        return result;
    }

    int countOf(const QByteArray& path) const { return static_cast<int>(paths().count(path)); }

    // Builds the query expected for kItem. The response is the MD5 of the lower-case digest
    // followed by the challenge, while the fixture's Password holds that digest in upper case, so
    // the case must be changed before hashing.
    static QByteArray query(const QByteArray& challenge)
    {
        const QByteArray response = QCryptographicHash::hash("5ebe2294ecd0e0f08eab7690d2a6ee69" + challenge,
                                                             QCryptographicHash::Md5)
                                        .toHex();
        return "u=night%20owl&s=" + response
            + "&a[0]=Nova%20Lanterns&t[0]=Paper%20Moon&b[0]=Harbour%20Songs&l[0]=215&m[0]=&i[0]=1700000000";
    }

    bool submit(const QString& item = kItem)
    {
        // Cleared before the call so that a true left by an earlier submission is not taken for
        // this one's result.
        rejected_ = false;
        return scrobbler_.Submit(item, rejected_);
    }

    TScrobbler scrobbler_;
    bool rejected_ = false;
};

TEST_F(ScrobblerTest, HandshakeThenExactSubmissionWithoutTheDefaultPort)
{
    // The ":80" after the host must be gone from the request, so the Host header reads without a
    // port. The fourth line, INTERVAL, does not disturb the reading of the first three.
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example:80/protocol_1.1\nINTERVAL 1\n");
    server_.serve("/protocol_1.1", "OK\n");
    EXPECT_TRUE(submit());
    EXPECT_EQ(paths(), (QList<QByteArray> {kHandshake, "/protocol_1.1?" + query("c0ffee")}));
    EXPECT_EQ(server_.requests().last().host, QByteArray("post.scrobble.example"));
    EXPECT_EQ(scrobbler_.Status(), QStringLiteral("OK"));
}

TEST_F(ScrobblerTest, PortTextInsideThePathStays)
{
    // Here ":80" belongs to the path. Removing that text wherever it occurs would ask for
    // "/v/submit" instead.
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/v:80/submit\n");
    server_.serve("/v:80/submit", "OK\n");
    EXPECT_TRUE(submit());
    EXPECT_EQ(paths().last(), "/v:80/submit?" + query("c0ffee"));
}

TEST_F(ScrobblerTest, LaterSubmissionsReuseTheSession)
{
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/protocol_1.1\n");
    server_.serve("/protocol_1.1", "OK\n");
    EXPECT_TRUE(submit());
    EXPECT_TRUE(submit());
    EXPECT_EQ(countOf(kHandshake), 1);
}

TEST_F(ScrobblerTest, RefusedHandshakeIsNotKept)
{
    serveHandshake("BADUSER\n");
    server_.serve("/protocol_1.1", "OK\n");
    EXPECT_FALSE(submit());
    EXPECT_EQ(scrobbler_.Status(), QStringLiteral("BADUSER"));
    // The refused reply left no session behind, so the next submission shakes hands again and the
    // handshake count reaches 2.
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/protocol_1.1\n");
    EXPECT_TRUE(submit());
    EXPECT_EQ(countOf(kHandshake), 2);
}

TEST_F(ScrobblerTest, NewerClientAnnouncedFailsTheFirstSubmissionOnly)
{
    // The UPDATE reply still carries a challenge and an address. The first submission stops before
    // sending the item, but the session is kept, so the second one sends it with no further
    // handshake.
    serveHandshake("UPDATE http://client.example/\nc0ffee\nhttp://post.scrobble.example/protocol_1.1\n");
    server_.serve("/protocol_1.1", "OK\n");
    EXPECT_FALSE(submit());
    EXPECT_EQ(countOf("/protocol_1.1?" + query("c0ffee")), 0);
    EXPECT_TRUE(submit());
    EXPECT_EQ(countOf(kHandshake), 1);
}

TEST_F(ScrobblerTest, SubmissionAddressOnAnotherHostIsNeverAsked)
{
    // This address leads to the fake server itself under another host name, so a request wrongly
    // sent there would show up in the recorded paths.
    serveHandshake("UPTODATE\nc0ffee\nhttp://localhost:" + QByteArray::number(server_.port())
                   + "/protocol_1.1\n");
    server_.serve("/protocol_1.1", "OK\n");
    EXPECT_FALSE(submit());
    EXPECT_EQ(paths(), QList<QByteArray> {kHandshake});
}

TEST_F(ScrobblerTest, ShortItemIsRejectedWithoutARequest)
{
    // Five fields, one fewer than kItem has. The item is rejected at once, before even a handshake
    // is made.
    EXPECT_FALSE(submit(QStringLiteral("a|b|c|d|e")));
    EXPECT_TRUE(rejected_);
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(ScrobblerTest, EmptyItemNeedsNothing)
{
    EXPECT_TRUE(submit(QString()));
    EXPECT_FALSE(rejected_);
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(ScrobblerTest, SessionErrorMakesOneNewHandshake)
{
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/old\n");
    server_.serve("/old", "OK\n");
    ASSERT_TRUE(submit());
    serveHandshake("UPTODATE\nbeef\nhttp://post.scrobble.example/new\n");
    server_.serve("/old", "BADSESSION\n");
    server_.serve("/new", "OK\n");
    EXPECT_TRUE(submit());
    // The first submission made requests 0 and 1, the handshake and "/old", so mid(2) starts at
    // the second one. That asks "/old" with the old challenge, gets BADSESSION, shakes hands and
    // repeats the item at "/new" with the new challenge.
    EXPECT_EQ(paths().mid(2),
              (QList<QByteArray> {"/old?" + query("c0ffee"), kHandshake, "/new?" + query("beef")}));
}

TEST_F(ScrobblerTest, RepeatedSessionErrorsMakeNoMoreThanOneHandshakeEach)
{
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/p\n");
    server_.serve("/p", "OK\n");
    ASSERT_TRUE(submit());
    server_.serve("/p", "BADAUTH\n");
    EXPECT_FALSE(submit());
    // One handshake came from the first submission and one from the BADAUTH reply. The second
    // BADAUTH, after the new handshake, ends the submission instead of starting a third.
    EXPECT_EQ(countOf(kHandshake), 2);
}

TEST_F(ScrobblerTest, ItemIsGivenUpAfterItsAttemptsWithALogLine)
{
    const QString log = zv::test::TempEnv::root() + QStringLiteral("/scrobbler-log.txt");
    ASSERT_TRUE(OpenLog(log));
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/p\n");
    server_.serve("/p", "FAILED busy\n");
    // Starts at 1 so that the loop makes one submission fewer than the limit. These fail with the
    // item still wanted; only the one after the loop rejects it.
    for (int attempt = 1; attempt < TScrobbler::kMaxItemAttempts; ++attempt) {
        EXPECT_FALSE(submit());
        EXPECT_FALSE(rejected_) << attempt;
    }
    EXPECT_FALSE(submit());
    EXPECT_TRUE(rejected_);
    // The log is closed before its file is read back.
    CloseLog();
    EXPECT_TRUE(zv::test::readFile(log).contains("Scrobbler: gave up submitting Nova Lanterns|Paper Moon"));
    // Two tries per submission, no more.
    EXPECT_EQ(countOf("/p?" + query("c0ffee")), 2 * TScrobbler::kMaxItemAttempts);
    EXPECT_EQ(scrobbler_.Status(), QStringLiteral("FAILED busy"));
}

TEST_F(ScrobblerTest, TimedOutTriesWaitLongerAndTheItemIsGivenUp)
{
    QList<std::pair<QString, int>> asked;
    // Takes the place of the network: it notes the address and timeout asked for, and an empty
    // reply stands for a timeout. The last check, no requests at the server, shows that nothing
    // went round it.
    scrobbler_.Request = [&asked](const QString& url, int timeout) {
        asked.append({url, timeout});
        // Every submission try times out.
        return url.contains(QLatin1String("hs=true"))
            ? QByteArray("UPTODATE\nc0ffee\nhttp://post.scrobble.example/p\n")
            : QByteArray();
    };
    for (int attempt = 1; attempt < TScrobbler::kMaxItemAttempts; ++attempt) {
        EXPECT_FALSE(submit());
        EXPECT_FALSE(rejected_) << attempt;
    }
    EXPECT_FALSE(submit());
    EXPECT_TRUE(rejected_);
    // The function is given whole addresses, whereas the fake server records only paths, so the
    // host is put in front here.
    const QString handshake = QStringLiteral("http://post.scrobble.example") + QString::fromUtf8(kHandshake);
    const QString submission
        = QStringLiteral("http://post.scrobble.example/p?") + QString::fromUtf8(query("c0ffee"));
    QList<std::pair<QString, int>> expected {{handshake, 10}};
    // Each submission tries twice, with timeout 5 and then 10, and the next submission starts at 5
    // again. The single handshake at the front shows that timeouts do not end the session.
    for (int attempt = 0; attempt < TScrobbler::kMaxItemAttempts; ++attempt)
        expected.append({{submission, 5}, {submission, 10}});
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(scrobbler_.Status(), QStringLiteral("timed out"));
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(ScrobblerTest, ReplyWithoutALineReadsTimedOut)
{
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/p\n");
    // The server does answer here, but with an empty body, which gives the same status as no
    // answer.
    server_.serve("/p", "");
    EXPECT_FALSE(submit());
    EXPECT_EQ(scrobbler_.Status(), QStringLiteral("timed out"));
}

TEST_F(ScrobblerTest, StoppedScrobblerAsksNothing)
{
    serveHandshake("UPTODATE\nc0ffee\nhttp://post.scrobble.example/p\n");
    scrobbler_.Stop();
    EXPECT_FALSE(submit());
    EXPECT_TRUE(scrobbler_.IsCancelled(nullptr));
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST(ScrobblerResponse, DigestOfPasswordAndChallenge)
{
    EXPECT_EQ(TScrobbler::MakeResponse(kPasswordDigest, QStringLiteral("c0ffee"), false),
              QString::fromLatin1(
                  QCryptographicHash::hash("5ebe2294ecd0e0f08eab7690d2a6ee69c0ffee", QCryptographicHash::Md5)
                      .toHex()));
    // With true the first argument is the password itself, with false its digest. "Secret" gives
    // the same response as the digest of "secret", so the password is put in lower case before it
    // is hashed.
    EXPECT_EQ(TScrobbler::MakeResponse(QStringLiteral("Secret"), QStringLiteral("c0ffee"), true),
              TScrobbler::MakeResponse(kPasswordDigest, QStringLiteral("c0ffee"), false));
}

TEST_F(ScrobblerTest, SettingsKeepTheDigestAndTheClientIdentifier)
{
    // LoadSettings and SaveSettings work on this global store, so it is made before the first load
    // and reset at the end, leaving no store to later tests.
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    TScrobbler fresh;
    fresh.LoadSettings();
    // Nothing has been saved yet, so this is the built-in identifier. Saving "zvn" below proves
    // that a stored one takes its place.
    EXPECT_EQ(fresh.ClientId, QStringLiteral("qzk"));
    scrobbler_.Enabled = true;
    scrobbler_.ClientId = QStringLiteral("zvn");
    scrobbler_.SaveSettings();
    TScrobbler loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Password, kPasswordDigest);
    EXPECT_EQ(loaded.Username, QStringLiteral("night owl"));
    EXPECT_TRUE(loaded.Enabled);
    EXPECT_EQ(loaded.ClientId, QStringLiteral("zvn"));
    EXPECT_EQ(loaded.Host, QStringLiteral("http://post.scrobble.example"));
    gSettings.reset();
}

}  // namespace
