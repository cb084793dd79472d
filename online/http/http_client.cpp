/*
 * Carries out HTTP requests over WinINet with up to three nested handles: session, connection and
 * request. OpenRequest builds them up, ReadChunk takes the reply piece by piece and closes them at
 * its end, and GetStream and GetText drive that loop; TestConnection and Post build their own
 * requests on the same helpers. New handles pass through keep, which shares a mutex and the
 * aborted_ mark with Close and Abort, so another thread can break off a request that is under way.
 * Requests are turned down while web access is blocked or there is no connection.
 */
#include "online/http/http_client.h"

#include "foundation/files/streams.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "online/http/proxy_info.h"
#include "online/http/web_access.h"

#include <algorithm>
#include <exception>
#include <vector>

using namespace inet;

namespace {

const QString kUserAgent = QStringLiteral("Mozilla/4.0 (compatible; Internet Explorer 5.01)");

constexpr DWORD kGetFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI
    | INTERNET_FLAG_PRAGMA_NOCACHE;
constexpr DWORD kTestFlags = kGetFlags | INTERNET_FLAG_NO_COOKIES;
constexpr DWORD kPostFlags = kTestFlags | INTERNET_FLAG_RESYNCHRONIZE;
constexpr DWORD kPieceBytes = 4095;

bool closing()
{
    // Tested when a handle is set up and after each read, so a long transfer ends soon after the
    // program starts to shut down.
    return gAppState.load() >= 2;
}

bool requestsRefused()
{
    return IsWebAccessBlocked() || !IsInternetConnected();
}

QByteArray upToZero(const char* bytes, qsizetype count)
{
    const auto* end = std::find(bytes, bytes + count, '\0');
    return QByteArray(bytes, end - bytes);
}

}  // namespace

// Where an address points. Only "http://" and "https://" are known schemes; a text without
// a scheme counts as http.
struct TkxHTTP::Target {
    bool valid = false;
    bool local = false;
    bool secure = false;
    int port = 0;
    QString host;
    QString path;

    // Splits the address into host and path and leaves valid false for what cannot be used. With
    // needsPath, an address without a slash after the host is refused.
    Target(const QString& url, bool needsPath)
    {
        local = url.startsWith(QLatin1String("http://localhost"));
        QString rest = url;
        const qsizetype scheme = url.indexOf(QLatin1String("://"));
        if (url.startsWith(QLatin1String("http://"))) {
            rest = url.mid(7);
        } else if (url.startsWith(QLatin1String("https://"))) {
            rest = url.mid(8);
            secure = true;
        } else if (scheme >= 0
                   && (url.indexOf(QLatin1Char('/')) > scheme || url.indexOf(QLatin1Char('/')) < 0)) {
            return;  // another scheme
        }
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0 && needsPath)
            return;
        host = slash < 0 ? rest : rest.left(slash);
        path = slash < 0 ? QString() : rest.mid(slash);
        // Only a local address may name its port.
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        if (local && colon > 0) {
            port = host.mid(colon + 1).toInt();
            host = host.left(colon);
        }
        valid = !host.isEmpty();
    }
};

TkxHTTP::TkxHTTP(int TimeoutSeconds) : timeout_(TimeoutSeconds)
{}

TkxHTTP::~TkxHTTP()
{
    Close(failed_);
    freeOwnStream();
}

bool TkxHTTP::IsOffline()
{
    return IsWebAccessBlocked();
}

// Returns the handle to go on with. During shutdown it closes the one it was given and returns 0,
// so callers must use the result and not the handle they passed in.
HINTERNET TkxHTTP::SetTimeouts(HINTERNET Handle)
{
    if (Handle == 0)
        return 0;
    if (closing()) {
        InternetCloseHandle(Handle);
        return 0;
    }
    const DWORD factor = static_cast<DWORD>(std::max(1, gHttpTimeoutFactor.load()));
    const DWORD seconds = static_cast<DWORD>(std::max(0, timeout_));
    // With a factor of 1 and a timeout of 5 seconds, connecting and sending get 7500 ms and
    // receiving gets 10000 ms; a factor of 2 doubles both.
    const DWORD connectMs = factor * seconds * 1500;
    const DWORD receiveMs = factor * seconds * 2000;
    // The second pass, with a null handle, sets WinINet's defaults for the process, not just for
    // this request.
    for (const HINTERNET target : {Handle, HINTERNET {0}}) {
        InternetSetOption(target, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
        InternetSetOption(target, INTERNET_OPTION_SEND_TIMEOUT, &connectMs, sizeof connectMs);
        InternetSetOption(target, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
    }
    return Handle;
}

bool TkxHTTP::keep(std::atomic<HINTERNET>& slot, HINTERNET handle)
{
    if (handle == 0)
        return false;
    // Abort sets aborted_ under the same lock. A handle that arrives later is closed here, and one
    // stored earlier is found by the Close that Abort calls, so neither is left open. OpenRequest
    // does not clear the mark, so an aborted client opens nothing more.
    std::lock_guard lock(handleMutex_);
    if (aborted_) {
        InternetCloseHandle(handle);
        return false;
    }
    slot = handle;
    return true;
}

bool TkxHTTP::openSession()
{
    // Without proxy information WinINet takes the proxy settings configured in the system.
    const DWORD access = gProxyInfo ? gProxyInfo->GetAccessType() : INTERNET_OPEN_TYPE_PRECONFIG;
    if (!keep(session_, SetTimeouts(InternetOpen(kUserAgent, access, {}, {}, 0))))
        return false;
    return !gProxyInfo || gProxyInfo->ApplyProxy(session_);
}

bool TkxHTTP::openConnection(const Target& target)
{
    const int port = target.port > 0
        ? target.port
        : (target.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
    const HINTERNET connection
        = InternetConnect(session_, target.host, port, userName_, password_, INTERNET_SERVICE_HTTP, 0, 1);
    if (!keep(connection_, SetTimeouts(connection)))
        return false;
    return !gProxyInfo || gProxyInfo->ApplyCredentials(connection_);
}

// If the query fails, status_ keeps the 0 that OpenRequest gave it.
void TkxHTTP::readStatus()
{
    DWORD status = 0;
    DWORD length = sizeof status;
    if (HttpQueryInfo(request_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, length, nullptr))
        status_ = static_cast<int>(status);
}

// On success the handles stay open for ReadChunk or a header query, and the caller has to read to
// the end or call Close. Each slot holds one handle, so an earlier request must be finished before
// the next is opened.
bool TkxHTTP::OpenRequest(const QString& URL, const QString& AcceptType, bool AllowCookies)
{
    // A refused or unopened request leaves this false: the return value reports that case, while
    // failed_ stands for trouble while reading.
    failed_ = false;
    status_ = 0;
    bytesRead_ = 0;
    url_ = URL;
    try {
        if (requestsRefused())
            return false;
        const Target target(URL, true);
        bool opened = target.valid && openSession();
        // A local address is opened whole, unless credentials must go with it on a connection.
        if (opened && target.local && userName_.isEmpty()) {
            opened = keep(request_, InternetOpenUrl(session_, URL, {}, INTERNET_FLAG_RELOAD, 0));
        } else if (opened) {
            const DWORD flags = kGetFlags | (AllowCookies ? 0 : INTERNET_FLAG_NO_COOKIES)
                | (target.secure ? INTERNET_FLAG_SECURE : 0);
            // The steps run in this order because each handle is made from the one before; the
            // first failure skips the rest, and Close below releases what was opened.
            opened = openConnection(target)
                && keep(request_,
                        SetTimeouts(HttpOpenRequest(connection_, QStringLiteral("GET"), target.path,
                                                    {AcceptType}, flags, 1)))
                && HttpSendRequest(request_, {}, {});
        }
        if (!opened) {
            Close(failed_);
            return false;
        }
        readStatus();
        return true;
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTP.GetMem") + URL);
        Close(failed_);
        return false;
    }
}

void TkxHTTP::freeOwnStream()
{
    // A stream passed in by the caller is merely forgotten; one made by ReadChunk is deleted.
    if (ownsStream_)
        delete stream_;
    ownsStream_ = false;
    stream_ = nullptr;
}

// Appends one piece to the caller's stream, or to one made on the first call and used again by
// later calls. True means bytes arrived and more may follow. False means the request has been
// closed, with failed_ telling an error from the normal end.
bool TkxHTTP::ReadChunk(TMemoryStreamW* Stream)
{
    bool delivered = false;
    try {
        if (Stream) {
            stream_ = Stream;
        } else if (!stream_) {
            stream_ = new TMemoryStreamW;
            ownsStream_ = true;
        }
        DWORD available = 0;
        // Success with 0 bytes available is the end of the reply: ok stays true, nothing is
        // delivered, and failed_ is left alone.
        bool ok = InternetQueryDataAvailable(request_, available, 0, 0) && !closing();
        if (ok && available > 0) {
            std::vector<char> buffer(available);
            DWORD got = 0;
            ok = InternetReadFile(request_, buffer.data(), available, got) && !closing();
            if (ok) {
                stream_->Write(buffer.data(), got);
                bytesRead_ += got;
            }
            delivered = ok && got > 0;
        }
        if (!ok) {
            LogLine(QStringLiteral("Error reading from internet: ") + LastErrorText());
            failed_ = true;
            // Deletes a partial stream of our own, while a caller's stream keeps the bytes written
            // so far.
            freeOwnStream();
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTP.GetMem") + url_);
        failed_ = true;
        freeOwnStream();
    }
    if (!delivered)
        Close(failed_);
    return delivered;
}

TMemoryStreamW* TkxHTTP::GetStream(const QString& URL, TMemoryStreamW* Stream, const QString& AcceptType,
                                   bool AllowCookies)
{
    if (!OpenRequest(URL, AcceptType, AllowCookies))
        return Stream;
    while (ReadChunk(Stream)) {
    }
    TMemoryStreamW* result = Stream;
    // Hands the stream made by ReadChunk to the caller, who must delete it; clearing ownsStream_
    // first makes freeOwnStream just drop the pointer. An empty reply gives an empty stream, a
    // failed one null.
    if (!failed_ && !Stream && ownsStream_) {
        result = stream_;
        ownsStream_ = false;
    }
    freeOwnStream();
    return result;
}

QByteArray TkxHTTP::GetText(const QString& URL, const QString& AcceptType, bool AllowCookies)
{
    TMemoryStreamW stream;
    GetStream(URL, &stream, AcceptType, AllowCookies);
    // The text ends at the first zero byte. After a failed read it holds the part that had
    // arrived, so a caller who needs the whole reply must check for failure as well, as DoGet
    // does.
    return upToZero(stream.Memory(), stream.Size());
}

int TkxHTTP::GetContentLength(const QString& URL, const QString& AcceptType)
{
    if (!OpenRequest(URL, AcceptType, false))
        return 0;
    char text[32] = {};
    // One byte less than the buffer, which starts zeroed, so the number is terminated for
    // PCharToInt.
    DWORD length = sizeof text - 1;
    // A reply without this header gives 0, the same as a request that could not be opened.
    const int result
        = HttpQueryInfo(request_, HTTP_QUERY_CONTENT_LENGTH, text, length, nullptr) ? PCharToInt(text) : 0;
    Close(failed_);
    return result;
}

bool TkxHTTP::TestConnection(const QString& Host, const QString& AcceptType)
{
    bool result = false;
    try {
        const Target target(Host, false);
        if (!requestsRefused() && target.valid && openSession() && openConnection(target)
            && keep(request_,
                    SetTimeouts(HttpOpenRequest(connection_, QStringLiteral("GET"), {}, {AcceptType},
                                                kTestFlags | (target.secure ? INTERNET_FLAG_SECURE : 0), 1)))
            && HttpSendRequest(request_, {}, {})) {
            readStatus();
            char buffer[kPieceBytes];
            DWORD got = 0;
            // One read must bring more than 1024 bytes: a reply of 600 bytes counts as no
            // connection, whatever its status.
            result = InternetReadFile(request_, buffer, kPieceBytes, got) && got > 1024;
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTP.TestConnection"));
    }
    Close(!result);
    return result;
}

QByteArray TkxHTTP::Post(const QString& Host, const QString& Path, const QByteArray& Data,
                         const QString& AcceptType)
{
    QByteArray result;
    try {
        // Just the scheme and host are taken from Host; the request goes to Path.
        const Target target(Host, false);
        if (!requestsRefused() && target.valid && openSession() && openConnection(target)
            && keep(request_,
                    SetTimeouts(HttpOpenRequest(connection_, QStringLiteral("POST"), Path, {AcceptType},
                                                kPostFlags, 1)))
            && HttpSendRequest(request_, "Content-Type: application/x-www-form-urlencoded", Data)) {
            readStatus();
            char buffer[kPieceBytes];
            DWORD got = 0;
            // Each piece is cut at its own first zero byte. When the program is closing, the piece
            // just read is dropped and the text gathered before it is returned.
            while (InternetReadFile(request_, buffer, kPieceBytes, got) && got > 0 && !closing())
                result += upToZero(buffer, got);
        }
    } catch (const std::exception&) {
        // The form data may carry credentials: it is left out of the log.
        LogError(QStringLiteral("Exception in HTTP-Post:") + Host + Path);
        result.clear();
    }
    Close(failed_);
    return result;
}

void TkxHTTP::Close(bool Failed)
{
    failed_ = Failed;
    HINTERNET handles[3];
    {
        std::lock_guard lock(handleMutex_);
        // Exchanging each slot for 0 means that when Close runs on two threads at once, one of
        // them gets the handle and it is closed a single time.
        handles[0] = request_.exchange(0);
        handles[1] = connection_.exchange(0);
        handles[2] = session_.exchange(0);
    }
    // Runs outside the lock, so a slow close does not hold up keep on another thread, and goes
    // from request to session, children before parents.
    for (const HINTERNET handle : handles) {
        if (handle != 0)
            InternetCloseHandle(handle);
    }
}

void TkxHTTP::Abort()
{
    {
        std::lock_guard lock(handleMutex_);
        // Set before the handles are closed, so a request still being opened cannot store a new
        // one afterwards. The block ends the lock because Close takes the same mutex.
        aborted_ = true;
    }
    // Closing the handles makes a read waiting on another thread fail, and ReadChunk there then
    // ends its loop as failed.
    Close(true);
}
