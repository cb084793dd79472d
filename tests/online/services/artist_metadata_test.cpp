/*
 * Checks the request for an artist's metadata against the local fake server: the address asked
 * for, the time-out and the answer to an error page.
 */
#include "online/http/http_client.h"
#include "online/services/service_hosts.h"
#include "tests/online/online_fixture.h"

namespace {

class ArtistMetadataTest : public OnlineTest {
protected:
    void SetUp() override
    {
        // The base sets up the proxy that leads the made-up host name to the fake server.
        OnlineTest::SetUp();
        gServiceApiHost = QStringLiteral("http://api.service.example");
    }
};

TEST_F(ArtistMetadataTest, AsksTheEncodedNameWithATenSecondTimeOut)
{
    server_.serve("/ass/artistmetadata.php?artist=Salt%20%26%20Pepper", "Salt & Pepper\tA, B\tBio\tx");
    // Built with 5 seconds, so the 10 read afterwards must come from the call itself.
    TkxHTTP http(5);
    EXPECT_EQ(http.GetArtistMetadata(QStringLiteral("Salt & Pepper")),
              QStringLiteral("Salt & Pepper\tA, B\tBio\tx"));
    EXPECT_EQ(http.Timeout(), 10);
    ASSERT_EQ(server_.requestCount(), 1);
    EXPECT_EQ(server_.requests().front().host, "api.service.example");
}

TEST_F(ArtistMetadataTest, ErrorPageGivesAnEmptyText)
{
    // The body has content, so an empty result can only come from the 404 status.
    zv::test::FakeReply missing;
    missing.status = 404;
    missing.body = QByteArray("<html>This page is gone, but it is long enough to be stored</html>");
    server_.serve("/ass/artistmetadata.php?artist=Nobody%20Known", missing);
    TkxHTTP http(5);
    EXPECT_EQ(http.GetArtistMetadata(QStringLiteral("Nobody Known")), QString());
}

}  // namespace
