/*
 * Decides whether a picture address may be fetched. The whole address is first searched for the
 * blocked host names; a web address is then cut down to its host, which goes to the internal-host
 * check.
 */
#include "covers/search/cover_screening.h"

#include "online/http/url_helpers.h"
#include "platform/inet/internal_hosts.h"

#include <array>

namespace {

// Hosts that answer with shop graphics and placeholders rather than covers.
const std::array<QString, 3> kBlockedImageHosts {
    QStringLiteral("g-ecx.images-amazon.com"),
    QStringLiteral("g-images.amazon.com"),
    QStringLiteral("s.discogss.com"),
};

struct THostPort {
    QString host;  // lower case, without brackets
    QString hostAndPort;
};

THostPort splitHost(const QString& address)
{
    QString authority = address.contains(QStringLiteral("//")) ? ExtractUrlHost(address, false)
                                                               : address.section(u'/', 0, 0);
    authority = authority.section(u'?', 0, 0).section(u'#', 0, 0).toLower();
    // Without an "@", lastIndexOf gives -1 and mid(0) keeps the whole text. "user@[::1]:8080"
    // becomes "[::1]:8080", and host is then "::1".
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    THostPort result {authority, authority};
    if (authority.startsWith(u'[')) {
        result.host = authority.mid(1, authority.indexOf(u']') - 1);
    } else {
        result.host = authority.section(u':', 0, 0);
    }
    // Trailing dots go from host alone: "example.com.:80" gives host "example.com", while
    // hostAndPort keeps its dot.
    while (result.host.endsWith(u'.'))
        result.host.chop(1);
    return result;
}

}  // namespace

bool IsRefusedPictureAddress(const QString& address)
{
    const QString lower = address.toLower();
    for (const QString& blocked : kBlockedImageHosts) {
        if (lower.contains(blocked))
            return true;
    }
    // Files are the user's own; only web addresses are fetched.
    if (!lower.startsWith(QStringLiteral("http")))
        return false;
    const THostPort host = splitHost(address);
    return inet::IsInternalHost(host.host, host.hostAndPort);
}
