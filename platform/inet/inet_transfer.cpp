// Requests: one libcurl transfer each, in a multi handle of its own, driven by the thread that
// sends and reads it. The multi handle is what lets InternetCloseHandle on another thread cut a
// wait short: curl_multi_wakeup ends the poll, and the driving loop sees the closed flag.
//
// The body is handed over as the reader asks for it: the write callback pauses the transfer once
// kPauseBytes wait unread, so a slow reader never makes the transfer buffer the whole body.

#include "platform/inet/connect_screening.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/internal_hosts.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace inet {

namespace detail {

namespace {

// Checked before a piece is added, so the unread bytes can pass this mark by one piece from
// libcurl.
constexpr qsizetype kPauseBytes = 1024 * 1024;
// One more redirect makes libcurl end the transfer with an error that errorOf has no case for, so
// it is reported as ERROR_INTERNET_CONNECTION_ABORTED.
constexpr int kMaxRedirects = 10;
// An upper bound for one wait, so the loop in drive() looks at the closed flag and the limits at
// least about once a second even if nothing happens.
constexpr int kLongestPollMs = 1000;
// How many receive time-outs the whole request may take beyond connecting and sending.
constexpr std::int64_t kReceiveTimeoutsPerRequest = 4;

// Guards gTestResolve, which a test may replace while other threads are sending.
std::mutex gTestResolveMutex;
QList<QByteArray> gTestResolve;

// Bytes of an address that may not travel as they are (blanks, controls, non-ASCII) in %XX form.
QByteArray escapeUnsafe(const QByteArray& text)
{
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A blank becomes "%20", a tab (one digit, 9) is padded to "%09", and the two UTF-8 bytes
        // of "é" become "%C3%A9". The percent sign itself is left alone, so text that is already
        // escaped is not escaped twice.
        if (byte <= 0x20 || byte >= 0x7F)
            escaped += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            escaped += c;
    }
    return escaped;
}

// The address when it is a valid http or https address, else empty.
QByteArray checkedUrl(const QByteArray& url, DWORD& error)
{
    CURLU* parsed = Curl().url();
    QByteArray result;
    // Set in advance and changed only for a readable address with another scheme. It has a meaning
    // only when the result is empty.
    error = ERROR_INTERNET_INVALID_URL;
    // Without flags libcurl does not guess a missing scheme, so "example.org/x" is refused as
    // invalid instead of being completed.
    if (Curl().url_set(parsed, CURLUPART_URL, url.constData(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            const QByteArray name = QByteArray(scheme).toLower();
            if (name == "http" || name == "https")
                result = url;
            else
                error = ERROR_INTERNET_UNRECOGNIZED_SCHEME;
            Curl().free(scheme);
        }
    }
    Curl().url_cleanup(parsed);
    return result;
}

// Whether the address is an http or https address whose host is not internal. A relative address
// is taken relative to base. Anything that cannot be read counts as internal.
bool isPublicAddress(const QByteArray& address, const char* base)
{
    CURLU* parsed = Curl().url();
    bool result = false;
    const unsigned int flags = CURLU_URLENCODE | CURLU_ALLOW_SPACE;
    // Setting a second address on the same parser resolves it against the first: a Location of
    // "/next" keeps the scheme, host and port of base. The flags let a Location with blanks in it
    // be read, as servers do send them.
    if ((!base || Curl().url_set(parsed, CURLUPART_URL, base, flags) == CURLUE_OK)
        && Curl().url_set(parsed, CURLUPART_URL, address.constData(), flags) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        // These stay null when a part is missing, and curl_free accepts null, so one clean-up
        // serves each outcome.
        char* port = nullptr;
        if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
            && Curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const QByteArray name = QByteArray(scheme).toLower();
            QString authority = QString::fromUtf8(host);
            // libcurl gives a port only when the address names one, so the authority is
            // "example.org" or "example.org:8080", never with a default port added.
            if (Curl().url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK)
                authority += u':' + QString::fromUtf8(port);
            result
                = (name == "http" || name == "https") && !IsInternalHost(QString::fromUtf8(host), authority);
        }
        Curl().free(scheme);
        Curl().free(host);
        Curl().free(port);
    }
    Curl().url_cleanup(parsed);
    return result;
}

// Whether the transfer has followed a redirect.
bool hasRedirected(const Request& request)
{
    long count = 0;
    Curl().easy_getinfo(request.easy, CURLINFO_REDIRECT_COUNT, &count);
    return count > 0;
}

// The request's own flags come before libcurl's result, because a callback that refuses data only
// shows there as a general write error. An address refused before any redirect gives 12029, one
// refused after a redirect 12156.
DWORD errorOf(const Request& request)
{
    if (request.overCap)
        return ERROR_FILE_TOO_LARGE;
    if (request.redirectRefused || (request.addressRefused && hasRedirected(request)))
        return ERROR_HTTP_REDIRECT_FAILED;
    if (request.addressRefused)
        return ERROR_INTERNET_CANNOT_CONNECT;
    switch (request.result) {
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    // libcurl's own size limit, reached when the server announces too long a body; overCap covers
    // a body whose length was not announced.
    case CURLE_FILESIZE_EXCEEDED:
        return ERROR_FILE_TOO_LARGE;
    default:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

// Tests the same flags in the same order as errorOf, so that text and code tell the same story;
// change the two together. Call it only for a transfer that has ended, since it reads the result.
void failWith(const Request& request)
{
    QString text = QString::fromUtf8(Curl().easy_strerror(request.result));
    if (request.overCap)
        text = QStringLiteral("The reply is larger than %1 bytes").arg(kMaxBodyBytes);
    else if (request.redirectRefused || (request.addressRefused && hasRedirected(request)))
        text = QStringLiteral("A redirect to an address on this machine or its local network was refused");
    else if (request.addressRefused)
        text = QStringLiteral("The address leads to this machine or its local network and was refused");
    else if (request.errorText[0])
        text += QStringLiteral(": ") + QString::fromUtf8(request.errorText);
    setError(errorOf(request), text);
}

// Whether the headers that just ended belong to the reply the transfer ends with: not an
// interim reply, not a redirect libcurl follows, not the first authentication challenge it
// answers with the credentials it holds.
bool isRedirect(const Request& request)
{
    // The Location header is required: a 304 or a 300 without one is not followed, so it counts as
    // the final reply.
    return request.status >= 300 && request.status < 400 && request.blockHasLocation;
}

// Called once at the end of each header block, because it counts the challenges as it answers.
bool isLastReply(Request& request)
{
    const long status = request.status;
    if (status >= 100 && status < 200)
        return false;
    if (isRedirect(request))
        return false;
    // With proxy credentials the first 407 gives false (the counter goes from 0 to 1), as libcurl
    // repeats the request with them. A second 407 gives true: the credentials were not accepted,
    // and the reader gets that reply. Without credentials the first one is final. A 401 works the
    // same way with the server's user name.
    if (status == 407 && request.connection && !request.connection->proxyUser.isEmpty())
        return request.proxyChallenges++ > 0;
    if (status == 401 && request.connection && !request.connection->user.isEmpty())
        return request.serverChallenges++ > 0;
    return true;
}

// libcurl calls this for each header line, the status line and the closing blank line included.
// One transfer may bring several replies (interim, redirect, challenge), and only the last one
// sets headersDone, which ends the wait in send().
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& request = *static_cast<Request*>(user);
    const size_t length = size * count;
    request.lastActivity = Clock::now();
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(length)).trimmed();
    // A status line starts a new reply, so what the previous one left is cleared. Otherwise
    // HttpQueryInfo could find a Content-Length that belongs to a redirect.
    if (line.startsWith("HTTP/")) {
        request.headerLines.clear();
        request.blockHasLocation = false;
        request.blockLocation.clear();
        request.headersDone = false;
        const QList<QByteArray> parts = line.split(' ');
        // "HTTP/1.1 200 OK" splits into three parts and the second gives 200. A line without a
        // second part gives 0, which isLastReply treats as final.
        request.status = parts.size() > 1 ? parts[1].toLong() : 0;
    } else if (line.isEmpty()) {
        if (isLastReply(request)) {
            request.headersDone = true;
        } else if (isRedirect(request) && request.screensRedirects) {
            // Checked here, before libcurl asks the target: a refusal ends the transfer.
            char* current = nullptr;
            // The address of the hop that sent this reply, needed as the base for a relative
            // Location.
            Curl().easy_getinfo(request.easy, CURLINFO_EFFECTIVE_URL, &current);
            if (!isPublicAddress(request.blockLocation, current)) {
                request.redirectRefused = true;
                // Any count other than the one passed in makes libcurl abort the transfer, here
                // before it follows the redirect.
                return 0;
            }
        }
    } else {
        request.headerLines.append(line);
        if (line.toLower().startsWith("location:")) {
            request.blockHasLocation = true;
            request.blockLocation = line.mid(9).trimmed();
        }
    }
    return length;
}

// Runs inside multi_perform or easy_pause, on the thread that drives the request, so pending needs
// no lock.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& request = *static_cast<Request*>(user);
    const size_t length = size * count;
    if (!request.headersDone)
        return length;  // the body of a reply that is not the last one
    // A body of exactly kMaxBodyBytes still passes; one byte more ends the transfer. This counts
    // the whole body, not only what is unread.
    if (request.received + static_cast<std::int64_t>(length) > kMaxBodyBytes) {
        request.overCap = true;
        return 0;
    }
    // libcurl keeps the refused piece and delivers it again after the pause, so it must be neither
    // stored nor counted in received here.
    if (request.available() >= kPauseBytes) {
        request.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // The buffer is reused only once the reader has taken all of it, since pendingPos still points
    // into it until then.
    if (request.pendingPos == request.pending.size()) {
        request.pending.resize(0);  // keeps the buffer for the next piece
        request.pendingPos = 0;
    }
    request.pending.append(data, static_cast<qsizetype>(length));
    request.received += static_cast<std::int64_t>(length);
    request.lastActivity = Clock::now();
    return length;
}

void readMessages(Request& request)
{
    int left = 0;
    while (CURLMsg* message = Curl().multi_info_read(request.multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            // The result is copied out because libcurl's message does not outlive the next calls
            // on the handles.
            request.finished = true;
            request.result = message->data.result;
        }
    }
}

// Runs the transfer until ready() holds or it has ended; false (error set) when the handle was
// closed, the time-out passed without a byte, the request's deadline passed, or libcurl failed
// as such.
template <typename Ready>
bool drive(Request& request, Ready ready)
{
    // The idle time counts from this call, so a caller that pauses between two reads does not use
    // it up. The deadline does go on running in between.
    request.lastActivity = Clock::now();
    for (;;) {
        // Tested before ready(), so a closed handle fails even if the awaited bytes have come in.
        // The jump back up after multi_perform passes through this test as well.
        if (request.isClosed()) {
            setError(ERROR_INTERNET_OPERATION_CANCELLED, QStringLiteral("The operation was cancelled"));
            return false;
        }
        // True also means that the transfer ended without ready() ever holding; the callers look
        // at headersDone or result to tell the two apart.
        if (ready() || request.finished)
            return true;
        if (request.paused && request.available() == 0) {
            // Cleared before the call, because easy_pause may deliver the kept piece at once, and
            // onBody may then set the flag again.
            request.paused = false;
            Curl().easy_pause(request.easy, CURLPAUSE_CONT);
        }
        int running = 0;
        if (Curl().multi_perform(request.multi, &running) != CURLM_OK) {
            setError(ERROR_INTERNET_INTERNAL_ERROR, QStringLiteral("The transfer could not run"));
            return false;
        }
        readMessages(request);
        if (ready() || request.finished)
            continue;
        // Once a connection is up, the idle time starts afresh and only the receive time-out
        // applies. With the defaults the limit is 60000 + 30000 = 90000 ms before that moment and
        // 30000 ms after it.
        if (!request.connected) {
            curl_off_t connectTime = 0;
            Curl().easy_getinfo(request.easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            if (connectTime > 0) {
                request.connected = true;
                request.lastActivity = Clock::now();
            }
        }
        // Connecting has its own limit in libcurl; until then the idle limit waits on top of it.
        const std::int64_t idleLimit = request.receiveTimeoutMs.load()
            + (request.connected ? 0 : static_cast<std::int64_t>(request.connectTimeoutMs.load()));
        const auto idle
            = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - request.lastActivity)
                  .count();
        if (idle >= idleLimit) {
            setError(ERROR_INTERNET_TIMEOUT, QStringLiteral("No data arrived within the time-out"));
            return false;
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(request.deadline - Clock::now()).count();
        if (left <= 0) {
            setError(ERROR_INTERNET_TIMEOUT, QStringLiteral("The reply did not end within the time-out"));
            return false;
        }
        // Waits no longer than the nearest limit: idle for 29600 of 30000 ms with the deadline far
        // off gives 400 ms. Both limits have been checked above, so the wait is always positive.
        const int wait = static_cast<int>(std::min({idleLimit - idle, left, std::int64_t {kLongestPollMs}}));
        // Returns early on network activity or on wake(). A wake-up sent just before the poll is
        // not lost, as libcurl keeps it for the next poll.
        Curl().multi_poll(request.multi, nullptr, 0, wait, nullptr);
    }
}

std::shared_ptr<Request> findRequest(HINTERNET handle)
{
    // findHandle has checked the kind, so the cast holds; null passes through with the error set.
    return std::static_pointer_cast<Request>(findHandle(handle, Handle::Kind::Request));
}

// The first matching line wins. Missing and empty look the same here, so callers that care ask
// hasHeader first.
QByteArray headerValue(const Request& request, const QByteArray& name)
{
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& line : request.headerLines) {
        if (line.toLower().startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

bool hasHeader(const Request& request, const QByteArray& name)
{
    const QByteArray prefix = name.toLower() + ':';
    return std::any_of(request.headerLines.begin(), request.headerLines.end(),
                       [&](const QByteArray& line) { return line.toLower().startsWith(prefix); });
}

// libcurl copies string options, so temporaries may be passed. The value ends at its first zero
// byte.
void setText(CURL* easy, CURLoption option, const QByteArray& value)
{
    Curl().easy_setopt(easy, option, value.constData());
}

// Everything libcurl needs to know, taken from the request, its connection and its session at the
// moment of sending (the client sets the proxy and its credentials after opening the handles).
void configure(Request& request, const QByteArray& extraHeaders, const QByteArray& body)
{
    CURL* easy = request.easy;
    setText(easy, CURLOPT_URL, request.url);
    // Limits the first address and, on the next line, the redirects, so that a server cannot send
    // the transfer on to another protocol libcurl knows.
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    // Keeps libcurl from using signals for its time-outs, which would not suit a process with
    // several threads.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Without this the proxy's reply to CONNECT would reach onHeader and be taken for a reply of
    // the server.
    Curl().easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // libcurl writes into this buffer during the transfer, so it is a member of the request and
    // not a local.
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorText);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &request);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs.load()));
    ScreenConnections(request);
    {
        std::lock_guard lock(gTestResolveMutex);
        // The list is not copied by libcurl; the request owns it and frees it in its destructor,
        // after the easy handle.
        for (const QByteArray& entry : gTestResolve)
            request.resolveList = Curl().slist_append(request.resolveList, entry.constData());
    }
    if (request.resolveList)
        Curl().easy_setopt(easy, CURLOPT_RESOLVE, request.resolveList);
    if (!request.session.agent.isEmpty())
        setText(easy, CURLOPT_USERAGENT, request.session.agent);

    // For INTERNET_OPEN_TYPE_PRECONFIG neither branch runs, which leaves libcurl to read the proxy
    // variables of the environment.
    if (request.session.accessType == INTERNET_OPEN_TYPE_PROXY && !request.session.proxy.isEmpty())
        setText(easy, CURLOPT_PROXY, "http://" + request.session.proxy);
    else if (request.session.accessType == INTERNET_OPEN_TYPE_DIRECT)
        setText(easy, CURLOPT_PROXY, QByteArray(""));
    if (const Connection* connection = request.connection) {
        if (!connection->proxyUser.isEmpty()) {
            setText(easy, CURLOPT_PROXYUSERNAME, connection->proxyUser);
            setText(easy, CURLOPT_PROXYPASSWORD, connection->proxyPassword);
            // With any method allowed, libcurl first asks without credentials and picks a method
            // from the challenge. isLastReply counts on that when it skips the first 407 or 401.
            Curl().easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
        }
        if (!connection->user.isEmpty()) {
            setText(easy, CURLOPT_USERNAME, connection->user);
            setText(easy, CURLOPT_PASSWORD, connection->password);
            Curl().easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
        }
    }
    if (!(request.flags & INTERNET_FLAG_NO_COOKIES)) {
        Curl().easy_setopt(easy, CURLOPT_SHARE, cookieShare());
        Curl().easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the engine on, nothing read from disk
    }

    QList<QByteArray> headers;
    if (!request.accept.isEmpty())
        headers.append("Accept: " + request.accept);
    if (request.flags & INTERNET_FLAG_PRAGMA_NOCACHE)
        headers.append("Pragma: no-cache");
    // Splitting at LF and trimming removes the CR as well, and drops the empty piece after a final
    // line end.
    for (const QByteArray& line : extraHeaders.split('\n')) {
        if (!line.trimmed().isEmpty())
            headers.append(line.trimmed());
    }
    if (request.verb == "POST") {
        headers.append("Expect:");  // no wait for a "100 Continue" the server may never send
        // The size must be set before the body: COPYPOSTFIELDS uses it to know how much to copy
        // and would otherwise stop at the first zero byte. The copy lets the caller's body go
        // away.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        Curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.constData());
    } else {
        Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const QByteArray& header : headers)
        request.headerList = Curl().slist_append(request.headerList, header.constData());
    // Not copied by libcurl either, so headerList has to live as long as the easy handle.
    Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, request.headerList);
}

bool send(Request& request, const QByteArray& extraHeaders, const QByteArray& body)
{
    // A request runs once; its replies, counters and lists are not reset for a second sending.
    if (request.sent) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("The request has been sent already"));
        return false;
    }
    configure(request, extraHeaders, body);
    // May follow configure(), because the callbacks that read it run only once drive() performs
    // the transfer. An internal first address switches the screening off for its redirects too.
    request.screensRedirects = isPublicAddress(request.url, nullptr);
    // With the default time-outs this is 60000 + 30000 + 4 x 30000 = 210000 ms, three and a half
    // minutes. The sum is made in 64 bits, so large DWORD values do not wrap.
    request.deadline = Clock::now()
        + std::chrono::milliseconds(std::int64_t {request.connectTimeoutMs.load()}
                                    + request.sendTimeoutMs.load()
                                    + kReceiveTimeoutsPerRequest * request.receiveTimeoutMs.load());
    // Also tells the destructor that the easy handle has to be taken out of the multi handle.
    request.sent = true;
    Curl().multi_add_handle(request.multi, request.easy);
    if (!drive(request, [&] { return request.headersDone; }))
        return false;
    // The headers decide, not the result: if the transfer broke off after them, the reply still
    // counts as received and awaitBody reports the failure later.
    if (request.headersDone)
        return true;
    failWith(request);
    return false;
}

// Waits for body bytes; false (error set) on failure, true with none available at the end.
bool awaitBody(Request& request)
{
    if (!request.sent || !request.headersDone) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("The request has not been answered"));
        return false;
    }
    if (!drive(request, [&] { return request.available() > 0; }))
        return false;
    // The failure is held back while unread bytes remain, so the reader gets those first.
    if (request.available() == 0 && request.result != CURLE_OK) {
        failWith(request);
        return false;
    }
    return true;
}

}  // namespace

// The parent reference keeps the connection and its session alive, so the plain reference and
// pointer to them stay valid as long as the request.
Request::Request(std::shared_ptr<Handle> owner, Session& ownerSession, Connection* ownerConnection)
    : Handle(Kind::Request, std::move(owner)), session(ownerSession), connection(ownerConnection)
{
    easy = Curl().easy_init();
    multi = Curl().multi_init();
}

// Runs once the last reference is gone, so not while a call is still driving the transfer. The
// easy handle leaves the multi handle before either is freed, and the lists go last because the
// easy handle refers to them.
Request::~Request()
{
    if (sent)
        Curl().multi_remove_handle(multi, easy);
    Curl().easy_cleanup(easy);
    Curl().multi_cleanup(multi);
    Curl().slist_free_all(headerList);
    Curl().slist_free_all(resolveList);
}

void Request::wake()
{
    // The one multi call libcurl allows from another thread while the driving thread is in its
    // poll.
    Curl().multi_wakeup(multi);
}

}  // namespace detail

using namespace detail;

void ResolveForTests(const QList<QByteArray>& entries)
{
    std::lock_guard lock(gTestResolveMutex);
    gTestResolve = entries;
}

HINTERNET HttpOpenRequest(HINTERNET connection, const QString& verb, const QString& objectName,
                          const QStringList& acceptTypes, DWORD flags, std::uintptr_t /*context*/)
{
    const auto owner = std::static_pointer_cast<Connection>(findHandle(connection, Handle::Kind::Connection));
    if (!owner)
        return 0;
    if (verb != QLatin1String("GET") && verb != QLatin1String("POST")) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("Unsupported verb"));
        return 0;
    }
    const QByteArray host = owner->host;
    // These characters would let the host name change the address built from it: "a@b" would turn
    // into a user and a host, "a/b" into a host and a path. The colon also rules out IPv6
    // addresses. strchr finds the closing zero too, so a zero byte is refused as well.
    const bool plainHost = std::none_of(host.begin(), host.end(), [](char c) {
        return std::strchr(":/\\@?#", c) || static_cast<unsigned char>(c) <= 0x20;
    });
    QByteArray path = escapeUnsafe(objectName.toUtf8());
    if (path.isEmpty())
        path = "/";
    const bool secure = flags & INTERNET_FLAG_SECURE;
    const int defaultPort = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    QByteArray url = (secure ? "https://" : "http://") + host;
    // The port is written only when it differs from the scheme's own: 443 with
    // INTERNET_FLAG_SECURE adds nothing, 443 without it adds ":443".
    if (owner->port != defaultPort)
        url += ':' + QByteArray::number(owner->port);
    url += path;
    DWORD error = 0;
    if (!plainHost || !path.startsWith('/') || checkedUrl(url, error).isEmpty()) {
        setError(plainHost ? error : ERROR_INTERNET_INVALID_URL, QStringLiteral("Invalid address"));
        return 0;
    }
    // InternetConnect accepts only a session as the parent of a connection, so the cast holds.
    auto& session = static_cast<Session&>(*owner->parent);
    auto request = std::make_shared<Request>(owner, session, owner.get());
    request->url = url;
    request->verb = verb.toLatin1();
    request->accept = acceptTypes.join(QStringLiteral(", ")).toUtf8();
    request->flags = flags;
    return addHandle(request);
}

bool HttpSendRequest(HINTERNET request, const QByteArray& headers, const QByteArray& body)
{
    // The reference is held for the whole call, so closing the handle on another thread cannot
    // destroy the request under it.
    const auto target = findRequest(request);
    return target && send(*target, headers, body);
}

HINTERNET InternetOpenUrl(HINTERNET session, const QString& url, const QByteArray& headers, DWORD flags,
                          std::uintptr_t /*context*/)
{
    const auto owner = std::static_pointer_cast<Session>(findHandle(session, Handle::Kind::Session));
    if (!owner)
        return 0;
    DWORD error = 0;
    const QByteArray checked = checkedUrl(escapeUnsafe(url.toUtf8()), error);
    if (checked.isEmpty()) {
        setError(error, QStringLiteral("Not an http or https address"));
        return 0;
    }
    auto request = std::make_shared<Request>(owner, *owner, nullptr);
    request->url = checked;
    request->flags = flags;
    // Registered before sending, so that closing the session on another thread can reach this
    // request and end the wait.
    const HINTERNET handle = addHandle(request);
    if (send(*request, headers, {}))
        return handle;
    // Saved because closing may set an error of its own: if the session was closed meanwhile, this
    // handle has left the table and InternetCloseHandle reports it as invalid.
    const DWORD code = GetLastError();
    const QString text = LastErrorText();
    InternetCloseHandle(handle);
    setError(code, text);
    return 0;
}

bool InternetQueryDataAvailable(HINTERNET request, DWORD& bytesAvailable, DWORD /*flags*/,
                                std::uintptr_t /*context*/)
{
    bytesAvailable = 0;
    const auto target = findRequest(request);
    if (!target || !awaitBody(*target))
        return false;
    // Capped so that the count fits a DWORD. Zero together with true means the body has ended.
    bytesAvailable = static_cast<DWORD>(std::min<qsizetype>(target->available(), 0x7FFFFFFF));
    return true;
}

bool InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD& bytesRead)
{
    bytesRead = 0;
    const auto target = findRequest(request);
    if (!target)
        return false;
    auto* out = static_cast<char*>(buffer);
    // Goes on until the buffer is full: for 4096 bytes with 3000 waiting it copies 3000, then
    // waits for up to 1096 more. With toRead 0 it returns true without waiting.
    while (bytesRead < toRead) {
        // Bytes already handed over count; the failure shows again at the next read.
        if (!awaitBody(*target))
            return bytesRead > 0;
        if (target->available() == 0)
            break;
        const qsizetype count = std::min<qsizetype>(target->available(), toRead - bytesRead);
        std::memcpy(out + bytesRead, target->pending.constData() + target->pendingPos,
                    static_cast<size_t>(count));
        // Only the position moves; onBody reuses the space once everything has been read.
        target->pendingPos += count;
        bytesRead += static_cast<DWORD>(count);
    }
    return true;
}

bool HttpQueryInfo(HINTERNET request, DWORD infoLevel, void* buffer, DWORD& bufferLength, DWORD* index)
{
    const auto target = findRequest(request);
    if (!target)
        return false;
    if (index || !buffer || !target->headersDone) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("No reply to query"));
        return false;
    }
    const DWORD field = infoLevel & ~HTTP_QUERY_FLAG_NUMBER;
    QByteArray value;
    if (field == HTTP_QUERY_STATUS_CODE) {
        value = QByteArray::number(static_cast<qlonglong>(target->status));
    } else if (field == HTTP_QUERY_CONTENT_LENGTH && hasHeader(*target, "Content-Length")) {
        value = headerValue(*target, "Content-Length");
    } else {
        setError(ERROR_HTTP_HEADER_NOT_FOUND, QStringLiteral("The header was not found"));
        return false;
    }
    if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
        if (bufferLength < sizeof(DWORD)) {
            bufferLength = sizeof(DWORD);
            setError(ERROR_INSUFFICIENT_BUFFER, QStringLiteral("The buffer is too small"));
            return false;
        }
        *static_cast<DWORD*>(buffer) = static_cast<DWORD>(value.toULongLong());
        bufferLength = sizeof(DWORD);
        return true;
    }
    // The text "200" needs 4 bytes with its zero: a length of 3 fails and comes back as 4, while 4
    // or more succeeds and comes back as 3.
    if (bufferLength < static_cast<DWORD>(value.size()) + 1) {
        bufferLength = static_cast<DWORD>(value.size()) + 1;
        setError(ERROR_INSUFFICIENT_BUFFER, QStringLiteral("The buffer is too small"));
        return false;
    }
    // QByteArray keeps a zero byte after its data, so copying one byte more than its size also
    // ends the text.
    std::memcpy(buffer, value.constData(), static_cast<size_t>(value.size()) + 1);
    bufferLength = static_cast<DWORD>(value.size());
    return true;
}

}  // namespace inet
