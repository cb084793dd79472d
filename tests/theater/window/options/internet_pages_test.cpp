/*
 * Exercises two pages that edit shared connection settings: the scrobbler page works on a
 * TScrobbler, the proxy page on a TProxyInfo, and each writes to the object it was given. Requests
 * go to made-up host names but land on the fixture's local server, which serves canned replies and
 * records the path and host asked for. Message boxes are caught by a scripted prompt, and the
 * tests mostly call the page's handlers directly, after setting a control, and then read labels
 * and the shared object.
 */
#include "online/http/proxy_info.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/online/online_fixture.h"
#include "tests/support/log_capture.h"
#include "theater/window/options/proxy_page.h"
#include "theater/window/options/scrobbler_page.h"

#include <QCryptographicHash>
#include <QLineEdit>

// The "Last.fm support" and "Proxy Settings" pages, each on a bare sheet, against the loopback
// fake as the proxy.

namespace {

// The space becomes %20 and the ampersand %26; a bare ampersand would end the u parameter after
// "night " and start another one.
const QByteArray kNamedHandshake = "/?hs=true&p=1.1&c=qzk&v=0.1&u=night%20owl%26co";
const QString kDigest = QStringLiteral("5eb65d433a752f20d1da4eb86c784c8a");  // of "secret"

class ScrobblerPageTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        client.Host = QStringLiteral("http://post.scrobble.example");
        client.ClientId = QStringLiteral("qzk");
        client.Username = QStringLiteral("night owl&co");
        client.Password = kDigest;
        client.Enabled = true;
        // Built last because the page takes its texts from the client on construction; the first
        // test reads them without showing the page.
        page = std::make_unique<TScrobblerPage>(&sheet, client);
    }

    vcl::TPanel sheet {nullptr};
    TScrobbler client;
    std::unique_ptr<TScrobblerPage> page;
    vcl::ScriptedPrompt prompt;
};

TEST_F(ScrobblerPageTest, ThePasswordIsNeverShownAndOnlyANewOneReplacesTheDigest)
{
    QLineEdit* edit = page->eScrobblerPassword->Edit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // The edit holds a fixed mask in place of the password, so nothing about the stored digest can
    // be read from it.
    EXPECT_EQ(page->eScrobblerPassword->Text(), QString::fromUtf16(TScrobbler::kPasswordMask));
    EXPECT_EQ(page->eScrobblerUsername->Text(), "night owl&co");
    EXPECT_FALSE(page->btnScrobblerPassApply->Enabled());

    // Leaving and coming back without typing keeps the stored digest.
    page->tabScrobblerExit();
    page->tabScrobblerShow();
    page->btnScrobblerPassApplyClick();
    // Apply was called with the mask still in the edit. Hashing the mask as though it had been
    // typed would have replaced the digest.
    EXPECT_EQ(client.Password, kDigest);

    page->eScrobblerPassword->SetText(QStringLiteral("Hunter2"));
    EXPECT_TRUE(page->btnScrobblerPassApply->Enabled());
    page->btnScrobblerPassApplyClick();
    // What is stored is the MD5 digest of the typed text, not the text. Both sides are compared in
    // lower case, since the case of hex digits carries no meaning.
    EXPECT_EQ(client.Password.toLower(),
              QString::fromLatin1(QCryptographicHash::hash("Hunter2", QCryptographicHash::Md5).toHex()));
    // Once taken, the typed password gives way to the mask, which also turns the Apply button off
    // again.
    EXPECT_EQ(page->eScrobblerPassword->Text(), QString::fromUtf16(TScrobbler::kPasswordMask));
    EXPECT_FALSE(page->btnScrobblerPassApply->Enabled());
    ASSERT_FALSE(prompt.Asked().empty());
    EXPECT_TRUE(prompt.Asked().back().text.contains(QLatin1String("BADAUTH")));

    // Without a user name the password is not taken.
    const QString digest = client.Password;
    page->eScrobblerUsername->SetText(QString());
    EXPECT_FALSE(page->btnScrobblerTest->Enabled());
    EXPECT_FALSE(page->btnScrobblerUserPage->Enabled());
    page->eScrobblerPassword->SetText(QStringLiteral("other"));
    page->btnScrobblerPassApplyClick();
    EXPECT_EQ(prompt.Asked().back().text, "Please specify your username first.");
    // The refusal comes before anything is stored, so the digest of "Hunter2" is still there.
    EXPECT_EQ(client.Password, digest);
}

TEST_F(ScrobblerPageTest, TheConnectionTestAsksTheHandshakeWithTheNameEncoded)
{
    struct TCase {
        QByteArray Reply;  // empty: nothing served
        const char* Result;
    };
    // The first line of the reply decides the result. UPTODATE gives OK, another first line is
    // quoted after "Failed: ", and a reply without success status reads as no connection.
    for (const TCase& c :
         {TCase {"UPTODATE\nc0ffee\nhttp://post.scrobble.example/protocol_1.1\nINTERVAL 1\n", "OK"},
          TCase {"uptodate\nc0ffee\nhttp://post.scrobble.example/protocol_1.1\n", "Failed: uptodate"},
          TCase {"BADUSER\n", "Failed: BADUSER"},
          TCase {"", "Unable to connect to server! Try again later"}}) {
        zv::test::FakeReply reply;
        reply.status = c.Reply.isEmpty() ? 404 : 200;
        reply.body = c.Reply;
        // The path is the same in each round, so the new reply takes the place of the last one.
        server_.serve(kNamedHandshake, reply);
        page->btnScrobblerTestClick();
        EXPECT_EQ(page->lblScrobblerResult->Caption(), QLatin1String(c.Result)) << c.Reply.constData();
        // Whatever the outcome, the button must carry its usual caption again when the handler
        // returns.
        EXPECT_EQ(page->btnScrobblerTest->Caption(), "Test Connection");
    }
    ASSERT_GE(server_.requestCount(), 3);
    EXPECT_EQ(server_.requests().first().path, kNamedHandshake);
    // The request reached the local server while still naming the scrobbling host, which is what
    // going through a proxy looks like.
    EXPECT_EQ(server_.requests().first().host, QByteArray("post.scrobble.example"));
}

TEST_F(ScrobblerPageTest, TheStatusFollowsTheClientAndHidesWhileThePlayerSubmits)
{
    client.SetRetryLevel(3);
    client.SetLastResult(QStringLiteral("OK"));
    page->tabScrobblerShow();
    // The wait shown is ten seconds per retry level: level 3 gives 30 seconds, and level 12
    // further down gives 120.
    EXPECT_EQ(page->lblScrobblerTimeout->Caption(), "Submit-Timeout: 30 seconds");
    EXPECT_EQ(page->lblScrobblerSubmitted->Caption(), "Songs submitted: 0");
    EXPECT_EQ(page->lblScrobblerQueued->Caption(), "Songs queued: 0");
    // Until this callback is set the page shows 0 queued songs; once set, it is asked at the next
    // refresh.
    page->QueuedCount = [] { return 7; };
    page->tabScrobblerShow();
    EXPECT_EQ(page->lblScrobblerQueued->Caption(), "Songs queued: 7");
    EXPECT_EQ(page->lblScrobblerStatus->Caption(), "OK");
    EXPECT_TRUE(page->tmScrobblerUpdate->Enabled());
    EXPECT_TRUE(page->grpScrobblerStatus->Visible());

    page->cbLastFMUsePlayer->SetChecked(true);
    page->cbLastFMUsePlayerClick();
    EXPECT_TRUE(client.UsePlayer);
    EXPECT_FALSE(page->grpScrobblerStatus->Visible());

    // The timer refreshes while the page can be seen, and stops once it cannot.
    client.SetRetryLevel(12);
    bool visible = true;
    // Captured by reference, so changing the local flag changes the page's answer without setting
    // the callback again.
    page->PageVisible = [&visible] { return visible; };
    page->tmScrobblerUpdateTimer();
    EXPECT_EQ(page->lblScrobblerTimeout->Caption(), "Submit-Timeout: 120 seconds");
    visible = false;
    page->tmScrobblerUpdateTimer();
    // The timer is not stopped from outside: its own handler finds the page out of sight and turns
    // it off.
    EXPECT_FALSE(page->tmScrobblerUpdate->Enabled());
    EXPECT_EQ(TScrobblerPage::UserPage(QStringLiteral("night owl&co")),
              "https://www.last.fm/user/night%20owl%26co");
}

class ProxyPageTest : public OnlineTest {
protected:
    vcl::TPanel sheet {nullptr};
    vcl::ScriptedPrompt prompt;
};

TEST_F(ProxyPageTest, TheEditsSetTheProxyAndTheTestGoesThroughIt)
{
    server_.serve("/", QByteArray(2000, 'x'));
    server_.requireProxyAuth("proxy user", "pa:ss");
    TProxyPage page(&sheet, *gProxyInfo);
    page.TestHost = QStringLiteral("http://www.example.com");
    EXPECT_FALSE(page.cbUseIEProxy->Checked());
    EXPECT_TRUE(page.pnlProxy->Visible());
    // The page starts from the global proxy settings, which the fixture has pointed at the local
    // server.
    EXPECT_EQ(page.eProxyPort->Text(), QString::number(server_.port()));
    EXPECT_EQ(page.eProxyPassword->Edit()->echoMode(), QLineEdit::Password);

    // Without the proxy's account the test fails; typing it in is used at once.
    page.btnProxyTestConnectionClick();
    EXPECT_TRUE(page.lblProxyResult->Caption().startsWith(QLatin1String("Unable to connect!")));
    page.eProxyUsername->SetText(QStringLiteral("proxy user"));
    page.eProxyPassword->SetText(QStringLiteral("pa:ss"));
    // Each edit writes to the shared settings as its text changes; there is no apply step between
    // typing and the next test.
    EXPECT_EQ(gProxyInfo->Username, "proxy user");
    EXPECT_EQ(gProxyInfo->Password, "pa:ss");
    // Capturing starts here so that the log covers the connection test that really uses the
    // password, which must not appear in it.
    zv::test::LogCapture log;
    page.btnProxyTestConnectionClick();
    EXPECT_EQ(page.lblProxyResult->Caption(), "Success!");
    EXPECT_TRUE(page.btnProxyTestConnection->Enabled());
    EXPECT_EQ(server_.requests().last().host, QByteArray("www.example.com"));
    EXPECT_FALSE(log.takeLines().join(QLatin1Char('\n')).contains(QLatin1String("pa:ss")));

    // The system's settings: the panel hides and the proxy is off.
    page.cbUseIEProxy->SetChecked(true);
    page.cbUseIEProxyClick();
    EXPECT_FALSE(page.pnlProxy->Visible());
    EXPECT_FALSE(gProxyInfo->Enabled);
}

TEST_F(ProxyPageTest, AProxyOffShowsTheSystemSettingsAndTheDesignPort)
{
    // Local settings instead of the global ones, declared before the page because the page keeps
    // working on them. They start switched off and with an empty port.
    TProxyInfo proxy;
    TProxyPage page(&sheet, proxy);
    EXPECT_TRUE(page.cbUseIEProxy->Checked());
    EXPECT_FALSE(page.pnlProxy->Visible());
    EXPECT_EQ(page.eProxyPort->Text(), "8080");
    // Filling the page changed nothing.
    EXPECT_TRUE(proxy.Port.isEmpty());
    page.cbUseIEProxy->SetChecked(false);
    page.cbUseIEProxyClick();
    page.eProxyAddress->SetText(QStringLiteral(" proxy.lan "));
    EXPECT_TRUE(proxy.Enabled);
    // The blanks typed around the address are trimmed before it is stored.
    EXPECT_EQ(proxy.Address, "proxy.lan");
    // The port was never typed; with the proxy switched on, the default standing in the edit is
    // taken over.
    EXPECT_EQ(proxy.Port, "8080");
}

}  // namespace
