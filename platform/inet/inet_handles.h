#pragma once

// The objects behind the handles of inet.h, shared by its two units (handles and options;
// transfers). Not for use outside platform/inet.

#include "platform/inet/inet.h"

#include "platform/inet/curl_library.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace inet::detail {

using Clock = std::chrono::steady_clock;

struct Handle {
    enum class Kind { Session, Connection, Request };

    Handle(Kind handleKind, std::shared_ptr<Handle> parentHandle);
    virtual ~Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // This handle or one it was made from has been closed.
    bool isClosed() const;
    // Marks the handle and everything made from it closed, takes them out of the handle table
    // and wakes their transfers.
    void close();
    virtual void wake() {}

    const Kind kind;
    const std::shared_ptr<Handle> parent;
    HINTERNET id = 0;
    std::atomic<bool> closed {false};
    std::atomic<DWORD> connectTimeoutMs;
    std::atomic<DWORD> sendTimeoutMs;
    std::atomic<DWORD> receiveTimeoutMs;

    std::mutex childMutex;
    std::vector<std::weak_ptr<Handle>> children;
};

struct Session : Handle {
    Session() : Handle(Kind::Session, nullptr) {}
    QByteArray agent;
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    QByteArray proxy;  // "host:port"
};

struct Connection : Handle {
    explicit Connection(std::shared_ptr<Handle> session) : Handle(Kind::Connection, std::move(session)) {}
    QByteArray host;
    int port = INTERNET_DEFAULT_HTTP_PORT;
    QByteArray user;
    QByteArray password;
    QByteArray proxyUser;
    QByteArray proxyPassword;
};

// One transfer. Everything but `closed` and wake() belongs to the thread that drives it.
struct Request : Handle {
    Request(std::shared_ptr<Handle> owner, Session& session, Connection* connection);
    ~Request() override;
    void wake() override;

    Session& session;
    Connection* connection;  // none for an address opened whole
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headerList = nullptr;
    curl_slist* resolveList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    QByteArray url;
    QByteArray verb = "GET";
    QByteArray accept;
    DWORD flags = 0;

    bool sent = false;
    bool finished = false;
    CURLcode result = CURLE_OK;
    // The headers of the reply that ends the transfer have all arrived.
    bool headersDone = false;
    long status = 0;
    QList<QByteArray> headerLines;  // of the latest reply, without line ends
    bool blockHasLocation = false;
    QByteArray blockLocation;  // the Location header of the latest reply
    // The first address is not internal: neither may any address it redirects to be.
    bool screensRedirects = false;
    bool redirectRefused = false;
    // An address a name resolved to was refused (connect_screening.h).
    bool addressRefused = false;
    int proxyChallenges = 0;
    int serverChallenges = 0;

    QByteArray pending;
    qsizetype pendingPos = 0;
    bool paused = false;
    std::int64_t received = 0;
    bool overCap = false;
    bool connected = false;
    Clock::time_point lastActivity;
    Clock::time_point deadline;  // the whole request, from sending to the body's end

    qsizetype available() const { return pending.size() - pendingPos; }
};

// Handle table.
HINTERNET addHandle(const std::shared_ptr<Handle>& handle);
std::shared_ptr<Handle> findHandle(HINTERNET handle, Handle::Kind kind);
std::shared_ptr<Handle> takeHandle(HINTERNET handle);

// The process-wide time-outs a new session starts with.
DWORD defaultTimeout(DWORD option);

// Records the calling thread's last failure.
void setError(DWORD code, const QString& text = {});

// libcurl loaded and set up once for the process; false when it cannot be loaded. The shared
// in-memory cookie jar.
bool ensureCurl();
CURLSH* cookieShare();

}  // namespace inet::detail
