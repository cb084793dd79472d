#include "covers/search/cover_screening.h"

#include "online/http/url_helpers.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <mutex>

namespace {

// Hosts that answer with shop graphics and placeholders rather than covers.
const std::array<QString, 3> kBlockedImageHosts {
    QStringLiteral("g-ecx.images-amazon.com"),
    QStringLiteral("g-images.amazon.com"),
    QStringLiteral("s.discogss.com"),
};

std::mutex gTestHostMutex;
QString gTestHost;

struct THostPort {
    QString host;  // lower case, without brackets
    QString hostAndPort;
};

THostPort splitHost(const QString& address)
{
    QString authority = address.contains(QStringLiteral("//")) ? ExtractUrlHost(address, false)
                                                               : address.section(u'/', 0, 0);
    authority = authority.section(u'?', 0, 0).section(u'#', 0, 0).toLower();
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    THostPort result {authority, authority};
    if (authority.startsWith(u'[')) {
        result.host = authority.mid(1, authority.indexOf(u']') - 1);
    } else {
        result.host = authority.section(u':', 0, 0);
    }
    while (result.host.endsWith(u'.'))
        result.host.chop(1);
    return result;
}

bool isInternalIPv4(quint32 address)
{
    const quint32 a = address >> 24;
    const quint32 b = (address >> 16) & 0xff;
    return a == 0 || a == 127 || a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168)
        || (a == 169 && b == 254) || (a == 100 && b >= 64 && b <= 127) || a >= 224;
}

bool isInternalIPv6(const unsigned char* bytes)
{
    static const unsigned char kZero[16] = {};
    if (std::memcmp(bytes, kZero, 15) == 0 && bytes[15] <= 1)
        return true;  // unspecified and loopback
    if ((bytes[0] & 0xfe) == 0xfc || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80))
        return true;  // unique local, link-local
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(bytes, kMapped, 12) == 0) {
        const quint32 v4
            = (quint32(bytes[12]) << 24) | (quint32(bytes[13]) << 16) | (quint32(bytes[14]) << 8) | bytes[15];
        return isInternalIPv4(v4);
    }
    return false;
}

// Numeric hosts in every form the resolver accepts ("127.1", "0x7f.1", "2130706433").
bool isInternalHost(const QString& host)
{
    if (host.isEmpty() || host == u"localhost" || host.endsWith(u".localhost") || host.endsWith(u".local")
        || host.startsWith(u"ip6-"))
        return true;
    const QByteArray latin = host.toLatin1();
    in_addr v4 {};
    if (inet_aton(latin.constData(), &v4) != 0)
        return isInternalIPv4(ntohl(v4.s_addr));
    in6_addr v6 {};
    if (inet_pton(AF_INET6, latin.constData(), &v6) == 1)
        return isInternalIPv6(v6.s6_addr);
    return false;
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
    if (!isInternalHost(host.host))
        return false;
    std::lock_guard lock(gTestHostMutex);
    return gTestHost.isEmpty() || host.hostAndPort != gTestHost;
}

void AllowPictureHostForTests(const QString& hostAndPort)
{
    std::lock_guard lock(gTestHostMutex);
    gTestHost = hostAndPort.toLower();
}
