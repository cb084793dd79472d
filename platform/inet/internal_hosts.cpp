/*
 * Decides from the text alone, without a name lookup, whether a host means this machine or its
 * local network. The host is normalised, compared with local names, then parsed as IPv4 and as
 * IPv6 and tested against address ranges; what matches none of these counts as not internal. One
 * process-wide authority, guarded by a mutex, can be exempted.
 */
#include "platform/inet/internal_hosts.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <mutex>

namespace inet {

namespace {

std::mutex gTestAuthorityMutex;
QString gTestAuthority;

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
    if ((bytes[0] & 0xfe) == 0xfc || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) || bytes[0] == 0xff)
        return true;  // unique local, link-local, multicast
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(bytes, kMapped, 12) == 0) {
        const quint32 v4
            = (quint32(bytes[12]) << 24) | (quint32(bytes[13]) << 16) | (quint32(bytes[14]) << 8) | bytes[15];
        return isInternalIPv4(v4);
    }
    return false;
}

bool isInternalName(QString host)
{
    host = host.toLower();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // A trailing dot marks a fully qualified name, so "localhost." has to compare equal to
    // "localhost".
    while (host.endsWith(u'.'))
        host.chop(1);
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

bool IsInternalHost(const QString& host, const QString& authority)
{
    if (!isInternalName(host))
        return false;
    std::lock_guard lock(gTestAuthorityMutex);
    // With no exemption set, even an empty authority stays internal.
    return gTestAuthority.isEmpty() || authority.toLower() != gTestAuthority;
}

void AllowInternalHostForTests(const QString& authority)
{
    std::lock_guard lock(gTestAuthorityMutex);
    gTestAuthority = authority.toLower();
}

}  // namespace inet
