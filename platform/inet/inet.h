#pragma once

// The internet calls the HTTP client makes, on libcurl. Handles are small numbers: a session
// (InternetOpen) carries the agent, the proxy and the time-outs; a connection (InternetConnect)
// a host, a port and credentials; a request (HttpOpenRequest, or InternetOpenUrl for a whole
// address) one transfer, which runs on the thread that sends and reads it.
//
// - Only http and https addresses are opened; redirects are followed (to http and https only);
//   the body comes as the server sent it (no content decoding); TLS certificates are verified.
// - A request whose address is not internal (internal_hosts.h) follows no redirect to an
//   internal host: at each hop the target is checked before it is asked, and a refused one
//   fails the request with ERROR_HTTP_REDIRECT_FAILED. Nor does it connect to an internal
//   address that a name resolves to (connect_screening.h): on the first request that fails it
//   with ERROR_INTERNET_CANNOT_CONNECT, on a redirect with ERROR_HTTP_REDIRECT_FAILED. A page
//   on the web can thus never make the program fetch from this machine or its local network.
// - An error page is a reply like any other: its status is read with HttpQueryInfo.
// - A body past kMaxBodyBytes fails the read, so memory stays bounded however many requests run.
// - Cookies: unless a request carries INTERNET_FLAG_NO_COOKIES it shares the process's one
//   in-memory cookie jar, which is never written anywhere.
// - Time-outs (milliseconds): connect, and an idle receive time-out (no byte arrived for that
//   long). A session takes the process-wide values set with a null handle when it is opened;
//   connections and requests take their parent's when they are made.
// - Each request also has an overall deadline, so that a server sending a byte now and then
//   cannot hold it for ever: connect + send + 4 x receive time-out, counted from sending it.
//   Past it, waiting for the reply or its body fails with ERROR_INTERNET_TIMEOUT (bytes that
//   have arrived are still handed over first).
// - InternetCloseHandle may be called from any thread while another thread is blocked in a call
//   on that handle (or on a child of it): the blocked call returns false at once with
//   ERROR_INTERNET_OPERATION_CANCELLED. Every other call on a handle comes from one thread at a time.
// - Failures return false or 0; GetLastError and LastErrorText tell the calling thread why.
//   Credentials never appear in an error text.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace inet {

using DWORD = std::uint32_t;
using HINTERNET = std::uintptr_t;  // 0: none

constexpr std::int64_t kMaxBodyBytes = 32 * 1024 * 1024;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;  // the system's settings (proxy variables)
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

constexpr int INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr int INTERNET_DEFAULT_HTTPS_PORT = 443;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;
constexpr DWORD INTERNET_FLAG_RESYNCHRONIZE = 0x00000800;
constexpr DWORD INTERNET_FLAG_NO_UI = 0x00000200;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;

constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_SEND_TIMEOUT = 5;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_PROXY = 38;
constexpr DWORD INTERNET_OPTION_PROXY_USERNAME = 43;
constexpr DWORD INTERNET_OPTION_PROXY_PASSWORD = 44;

constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
constexpr DWORD ERROR_HTTP_REDIRECT_FAILED = 12156;

// The option INTERNET_OPTION_PROXY: with INTERNET_OPEN_TYPE_PROXY the proxy as "host:port";
// the bypass list is not supported and must be null.
struct INTERNET_PROXY_INFO {
    DWORD dwAccessType = INTERNET_OPEN_TYPE_PRECONFIG;
    const char* lpszProxy = nullptr;
    const char* lpszProxyBypass = nullptr;
};

// A session. proxy: "host:port" for INTERNET_OPEN_TYPE_PROXY (empty otherwise); the bypass list
// is not supported (must be empty); no flags are defined.
HINTERNET InternetOpen(const QString& agent, DWORD accessType, const QString& proxy, const QString& bypass,
                       DWORD flags);

// A connection of the session to a host name (no port, no user or path part in it). User name and
// password are sent to the server when it asks (they never go into the address).
HINTERNET InternetConnect(HINTERNET session, const QString& serverName, int port, const QString& userName,
                          const QString& password, DWORD service, DWORD flags, std::uintptr_t context);

// A request for the object (a path beginning with "/", query included; empty means "/") on the
// connection, by http, or https with INTERNET_FLAG_SECURE. Verbs "GET" and "POST".
HINTERNET HttpOpenRequest(HINTERNET connection, const QString& verb, const QString& objectName,
                          const QStringList& acceptTypes, DWORD flags, std::uintptr_t context);

// Sends the request (extra header lines separated by CR LF, and a body for POST) and returns when
// the reply's status and headers have arrived, or on failure.
bool HttpSendRequest(HINTERNET request, const QByteArray& headers, const QByteArray& body);

// Opens a whole http or https address on the session (a port in it is allowed) and sends a GET,
// as HttpSendRequest does; the request handle, or 0.
HINTERNET InternetOpenUrl(HINTERNET session, const QString& url, const QByteArray& headers, DWORD flags,
                          std::uintptr_t context);

// How many bytes of the body can be read now; waits for some (or the end: 0) within the idle
// receive time-out.
bool InternetQueryDataAvailable(HINTERNET request, DWORD& bytesAvailable, DWORD flags,
                                std::uintptr_t context);

// Reads toRead bytes of the body, fewer only at its end; bytesRead 0 with true means the body
// has ended. A failure after some bytes gives them first and shows at the next call.
bool InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD& bytesRead);

// A field of the reply (the last one, after redirects): the status code or the Content-Length
// header as sent. As text: its bytes and a zero byte, length in and out (without the zero);
// with HTTP_QUERY_FLAG_NUMBER a DWORD. ERROR_HTTP_HEADER_NOT_FOUND when the header is missing,
// ERROR_INSUFFICIENT_BUFFER (length = what is needed) when it does not fit. `index` must be null.
bool HttpQueryInfo(HINTERNET request, DWORD infoLevel, void* buffer, DWORD& bufferLength, DWORD* index);

// Time-outs (a DWORD in milliseconds) on a handle, or the process-wide values with handle 0;
// INTERNET_OPTION_PROXY on a session; INTERNET_OPTION_PROXY_USERNAME / _PASSWORD (bytes of the
// text) on a connection.
bool InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD bufferLength);

// Closes the handle and every handle made from it (any thread; see above).
bool InternetCloseHandle(HINTERNET handle);

// Whether the machine has a network interface other than loopback that is up.
bool InternetGetConnectedState(DWORD* flags, DWORD reserved);

// Why the calling thread's last failed call failed, as a code and as text.
DWORD GetLastError();
QString LastErrorText();

// Entries "name:port:address" that requests made from now on resolve by, before the system's
// resolver, so that a test can give a public-looking name to its loopback server. Empty ends them.
void ResolveForTests(const QList<QByteArray>& entries);

}  // namespace inet
