// TkxHTTP::GetArtistMetadata: declared with the client.
#include "online/http/http_client.h"
#include "online/services/service_hosts.h"
#include "online/http/url_helpers.h"

QString gServiceApiHost = QStringLiteral("http://ws.audioscrobbler.com");

namespace {

constexpr int kMetadataTimeout = 10;

}  // namespace

QString TkxHTTP::GetArtistMetadata(const QString& Artist)
{
    SetTimeout(kMetadataTimeout);
    const QByteArray reply = GetText(gServiceApiHost + QStringLiteral("/ass/artistmetadata.php?artist=")
                                         + UrlEncode(Artist, QStringLiteral("%20"), true),
                                     QStringLiteral("text/html"), false);
    // An error page is no record: stored, it would show as the artist's biography.
    return StatusCode() == 200 && !Failed() ? QString::fromUtf8(reply) : QString();
}
