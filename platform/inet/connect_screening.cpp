#include "platform/inet/connect_screening.h"

#include "platform/inet/inet_handles.h"
#include "platform/inet/internal_hosts.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace inet::detail {

namespace {

// The proxy libcurl takes from the environment for the scheme: "<scheme>_proxy" (upper case too,
// except for http), else "all_proxy" or "ALL_PROXY". A variable that is set but empty means none.
QByteArray environmentProxy(const QByteArray& scheme)
{
    const QByteArray own = scheme + "_proxy";
    if (qEnvironmentVariableIsSet(own.constData()))
        return qgetenv(own.constData());
    if (scheme != "http" && qEnvironmentVariableIsSet(own.toUpper().constData()))
        return qgetenv(own.toUpper().constData());
    if (qEnvironmentVariableIsSet("all_proxy"))
        return qgetenv("all_proxy");
    return qgetenv("ALL_PROXY");
}

// Whether "no_proxy" (or "NO_PROXY") sends the host past any proxy: "*", the host itself or a
// domain it lies in, names separated by commas or blanks, dots around a name ignored.
bool bypassesProxy(QByteArray host)
{
    const QByteArray list = qEnvironmentVariableIsSet("no_proxy") ? qgetenv("no_proxy") : qgetenv("NO_PROXY");
    if (list.trimmed() == "*")
        return true;
    host = host.toLower();
    while (host.endsWith('.'))
        host.chop(1);
    for (QByteArray name : list.toLower().replace(',', ' ').simplified().split(' ')) {
        while (name.startsWith('.'))
            name.remove(0, 1);
        while (name.endsWith('.'))
            name.chop(1);
        if (!name.isEmpty() && (host == name || host.endsWith('.' + name)))
            return true;
    }
    return false;
}

bool goesThroughProxy(const Session& session, const QByteArray& scheme, const QByteArray& host)
{
    if (session.accessType == INTERNET_OPEN_TYPE_DIRECT)
        return false;
    QByteArray proxy = session.accessType == INTERNET_OPEN_TYPE_PROXY ? session.proxy : QByteArray();
    if (proxy.isEmpty())
        proxy = environmentProxy(scheme);
    return !proxy.isEmpty() && !bypassesProxy(host);
}

// The address as text, empty for a family other than IPv4 and IPv6.
QString addressText(const curl_sockaddr& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (address.family == AF_INET)
        bytes = &reinterpret_cast<const sockaddr_in*>(&address.addr)->sin_addr;
    else if (address.family == AF_INET6)
        bytes = &reinterpret_cast<const sockaddr_in6*>(&address.addr)->sin6_addr;
    if (!bytes || !::inet_ntop(address.family, bytes, text, sizeof text))
        return {};
    return QString::fromLatin1(text);
}

// Whether the request may connect to the address for the hop it is on (the address libcurl
// reports as effective: the first one, or the redirect it follows).
bool mayConnect(const Request& request, const curl_sockaddr& address)
{
    char* current = nullptr;
    Curl().easy_getinfo(request.easy, CURLINFO_EFFECTIVE_URL, &current);
    CURLU* parsed = Curl().url();
    bool allowed = false;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (current && Curl().url_set(parsed, CURLUPART_URL, current, 0) == CURLUE_OK
        && Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
        && Curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        QString authority = QString::fromUtf8(host);
        if (Curl().url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK)
            authority += u':' + QString::fromUtf8(port);
        const QString connected = addressText(address);
        allowed = goesThroughProxy(request.session, QByteArray(scheme).toLower(), QByteArray(host))
            || (!connected.isEmpty() && !IsInternalHost(connected, authority));
    }
    Curl().free(scheme);
    Curl().free(host);
    Curl().free(port);
    Curl().url_cleanup(parsed);
    return allowed;
}

curl_socket_t openSocket(void* user, curlsocktype purpose, curl_sockaddr* address)
{
    auto& request = *static_cast<Request*>(user);
    if (purpose == CURLSOCKTYPE_IPCXN && request.screensRedirects && !mayConnect(request, *address)) {
        request.addressRefused = true;
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

}  // namespace

void ScreenConnections(Request& request)
{
    Curl().easy_setopt(request.easy, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    Curl().easy_setopt(request.easy, CURLOPT_OPENSOCKETDATA, &request);
}

}  // namespace inet::detail
