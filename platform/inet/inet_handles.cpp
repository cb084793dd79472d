// Handles, options, errors and the connected state.

#include "platform/inet/inet_handles.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <array>
#include <unordered_map>

namespace inet {

namespace detail {

namespace {

// Guards gTable and gNextHandle. It is never held together with a childMutex: addHandle and
// close() release the one before they take the other.
std::mutex gTableMutex;
// The table's strong reference is what keeps a handle alive between calls; children lists hold
// weak ones.
std::unordered_map<HINTERNET, std::shared_ptr<Handle>> gTable;
// Starts at 1 because 0 means no handle. Numbers only count up, so a closed handle's number does
// not come to mean a newer object.
HINTERNET gNextHandle = 1;

// WinInet's defaults: a minute to connect, half a minute without a byte.
std::atomic<DWORD> gConnectTimeoutMs {60000};
// Used only as a part of the request's overall deadline (send() in inet_transfer.cpp).
std::atomic<DWORD> gSendTimeoutMs {30000};
std::atomic<DWORD> gReceiveTimeoutMs {30000};

thread_local DWORD tLastError = 0;
thread_local QString tLastErrorText;

// One mutex for each kind of data libcurl can share, indexed by the kind it passes to the
// callbacks.
std::array<std::mutex, CURL_LOCK_DATA_LAST> gShareLocks;

// The access mode is ignored, so readers exclude each other too. The unlock callback is not told
// the mode, and a plain mutex does not need it.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*)
{
    gShareLocks[static_cast<size_t>(data)].lock();
}

void unlockShare(CURL*, curl_lock_data data, void*)
{
    gShareLocks[static_cast<size_t>(data)].unlock();
}

CURLSH* gShare = nullptr;

// The time-out's place in the handle, or the process-wide one for a null handle. Null means the
// option is no time-out, which InternetSetOption takes as the sign to try its other options.
std::atomic<DWORD>* timeoutSlot(Handle* handle, DWORD option)
{
    switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
        return handle ? &handle->connectTimeoutMs : &gConnectTimeoutMs;
    case INTERNET_OPTION_SEND_TIMEOUT:
        return handle ? &handle->sendTimeoutMs : &gSendTimeoutMs;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
        return handle ? &handle->receiveTimeoutMs : &gReceiveTimeoutMs;
    default:
        return nullptr;
    }
}

// Copies the value as it is now; changing the parent later does not reach handles that already
// exist.
DWORD inherited(const std::shared_ptr<Handle>& parent, DWORD option)
{
    return parent ? timeoutSlot(parent.get(), option)->load() : defaultTimeout(option);
}

}  // namespace

// Members are initialised in the order of their declaration, so parent must stay declared above
// the time-outs. They read the member because parentHandle has been moved from by then.
Handle::Handle(Kind handleKind, std::shared_ptr<Handle> parentHandle)
    : kind(handleKind), parent(std::move(parentHandle)),
      connectTimeoutMs(inherited(parent, INTERNET_OPTION_CONNECT_TIMEOUT)),
      sendTimeoutMs(inherited(parent, INTERNET_OPTION_SEND_TIMEOUT)),
      receiveTimeoutMs(inherited(parent, INTERNET_OPTION_RECEIVE_TIMEOUT))
{}

// Looks up the whole chain, so a request counts as closed as soon as its session's flag is set,
// even before close() has worked its way down to it.
bool Handle::isClosed() const
{
    for (const Handle* h = this; h; h = h->parent.get()) {
        if (h->closed.load())
            return true;
    }
    return false;
}

// The flag is set before wake(): a transfer woken first could find itself still open and go back
// to waiting.
void Handle::close()
{
    closed = true;
    // Strong references are collected under the lock and used after it is released, so no
    // childMutex is held while the children lock the table, close their own children or are
    // destroyed.
    std::vector<std::shared_ptr<Handle>> alive;
    {
        std::lock_guard lock(childMutex);
        for (const auto& weak : children) {
            if (auto child = weak.lock())
                alive.push_back(std::move(child));
        }
    }
    for (const auto& child : alive) {
        takeHandle(child->id);
        child->close();
    }
    wake();
}

// Only for the three time-out options; any other gives a null slot, which is dereferenced here.
DWORD defaultTimeout(DWORD option)
{
    return timeoutSlot(nullptr, option)->load();
}

HINTERNET addHandle(const std::shared_ptr<Handle>& handle)
{
    // Joining the parent's list is what lets close() on the parent find this handle.
    if (handle->parent) {
        std::lock_guard lock(handle->parent->childMutex);
        auto& siblings = handle->parent->children;
        // Drops entries of handles that are gone, so a long-lived session does not collect one for
        // each request it ever made.
        std::erase_if(siblings, [](const std::weak_ptr<Handle>& weak) { return weak.expired(); });
        siblings.push_back(handle);
    }
    std::lock_guard lock(gTableMutex);
    handle->id = gNextHandle++;
    gTable.emplace(handle->id, handle);
    return handle->id;
}

// The caller gets a strong reference: closing the handle meanwhile takes it out of the table, but
// the object lives until the call using it returns. On null the error is already set.
std::shared_ptr<Handle> findHandle(HINTERNET handle, Handle::Kind kind)
{
    std::shared_ptr<Handle> found;
    {
        std::lock_guard lock(gTableMutex);
        const auto it = gTable.find(handle);
        if (it != gTable.end())
            found = it->second;
    }
    if (!found) {
        setError(ERROR_INVALID_HANDLE, QStringLiteral("The handle is invalid"));
        return nullptr;
    }
    if (found->kind != kind) {
        setError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, QStringLiteral("The handle is of the wrong type"));
        return nullptr;
    }
    return found;
}

// Finding and erasing happen under one lock, so of two threads closing the same handle only one
// gets the object. The reference is returned, so the object is not destroyed while the table is
// locked.
std::shared_ptr<Handle> takeHandle(HINTERNET handle)
{
    std::lock_guard lock(gTableMutex);
    const auto it = gTable.find(handle);
    if (it == gTable.end())
        return nullptr;
    std::shared_ptr<Handle> taken = std::move(it->second);
    gTable.erase(it);
    return taken;
}

void setError(DWORD code, const QString& text)
{
    tLastError = code;
    tLastErrorText = text;
}

// call_once gives no result, so LoadCurl() is asked again at the end to tell each caller whether
// the library is there.
bool ensureCurl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!LoadCurl())
            return;
        const CurlLibrary& curl = Curl();
        curl.global_init(CURL_GLOBAL_ALL);
        gShare = curl.share_init();
        // Requests on different threads use the share at the same time, and libcurl leaves the
        // locking to these callbacks.
        curl.share_setopt(gShare, CURLSHOPT_LOCKFUNC, lockShare);
        curl.share_setopt(gShare, CURLSHOPT_UNLOCKFUNC, unlockShare);
        // Only cookies are shared; connections and resolved names stay with each request.
        curl.share_setopt(gShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    });
    return LoadCurl();
}

CURLSH* cookieShare()
{
    ensureCurl();
    return gShare;
}

}  // namespace detail

using namespace detail;

HINTERNET InternetOpen(const QString& agent, DWORD accessType, const QString& proxy, const QString& bypass,
                       DWORD flags)
{
    if (!bypass.isEmpty() || flags != 0
        || (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT
            && accessType != INTERNET_OPEN_TYPE_PROXY)) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("Unsupported session parameters"));
        return 0;
    }
    // Connections and requests descend from a session, so this check lets the later code use
    // Curl() without asking again.
    if (!ensureCurl()) {
        setError(ERROR_INTERNET_INTERNAL_ERROR,
                 QStringLiteral("The internet library libcurl could not be loaded"));
        return 0;
    }
    auto session = std::make_shared<Session>();
    session->agent = agent.toUtf8();
    session->accessType = accessType;
    if (accessType == INTERNET_OPEN_TYPE_PROXY)
        session->proxy = proxy.toUtf8();
    return addHandle(session);
}

HINTERNET InternetConnect(HINTERNET session, const QString& serverName, int port, const QString& userName,
                          const QString& password, DWORD service, DWORD /*flags*/, std::uintptr_t /*context*/)
{
    auto owner = findHandle(session, Handle::Kind::Session);
    if (!owner)
        return 0;
    if (service != INTERNET_SERVICE_HTTP || serverName.isEmpty() || port <= 0 || port > 65535) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("Unsupported connection parameters"));
        return 0;
    }
    auto connection = std::make_shared<Connection>(owner);
    connection->host = serverName.toUtf8();
    connection->port = port;
    connection->user = userName.toUtf8();
    connection->password = password.toUtf8();
    return addHandle(connection);
}

bool InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD bufferLength)
{
    std::shared_ptr<Handle> target;
    if (handle != 0) {
        // Looked up directly rather than with findHandle, because time-outs may be set on a handle
        // of any kind.
        std::lock_guard lock(gTableMutex);
        const auto it = gTable.find(handle);
        if (it != gTable.end())
            target = it->second;
    }
    if (handle != 0 && !target) {
        setError(ERROR_INVALID_HANDLE, QStringLiteral("The handle is invalid"));
        return false;
    }
    if (!buffer) {
        setError(ERROR_INVALID_PARAMETER, QStringLiteral("No option value"));
        return false;
    }
    if (std::atomic<DWORD>* slot = timeoutSlot(target.get(), option)) {
        if (bufferLength < sizeof(DWORD)) {
            setError(ERROR_INVALID_PARAMETER, QStringLiteral("Option value too short"));
            return false;
        }
        *slot = *static_cast<const DWORD*>(buffer);
        return true;
    }
    if (option == INTERNET_OPTION_PROXY && target && target->kind == Handle::Kind::Session) {
        const auto* info = static_cast<const INTERNET_PROXY_INFO*>(buffer);
        if (bufferLength < sizeof(INTERNET_PROXY_INFO) || info->lpszProxyBypass) {
            setError(ERROR_INVALID_PARAMETER, QStringLiteral("Unsupported proxy record"));
            return false;
        }
        // Takes effect for requests sent from now on, as configure() reads the session at the
        // moment of sending.
        auto& session = static_cast<Session&>(*target);
        session.accessType = info->dwAccessType;
        session.proxy = info->dwAccessType == INTERNET_OPEN_TYPE_PROXY && info->lpszProxy
            ? QByteArray(info->lpszProxy)
            : QByteArray();
        return true;
    }
    if ((option == INTERNET_OPTION_PROXY_USERNAME || option == INTERNET_OPTION_PROXY_PASSWORD) && target
        && target->kind == Handle::Kind::Connection) {
        auto& connection = static_cast<Connection&>(*target);
        // The length decides how many bytes are taken; no closing zero is looked for.
        const QByteArray value(static_cast<const char*>(buffer), static_cast<qsizetype>(bufferLength));
        (option == INTERNET_OPTION_PROXY_USERNAME ? connection.proxyUser : connection.proxyPassword) = value;
        return true;
    }
    setError(ERROR_INVALID_PARAMETER, QStringLiteral("Unsupported option %1").arg(option));
    return false;
}

bool InternetCloseHandle(HINTERNET handle)
{
    // Taken out of the table first, so new calls already fail with ERROR_INVALID_HANDLE while
    // close() wakes the blocked ones.
    const std::shared_ptr<Handle> taken = takeHandle(handle);
    if (!taken) {
        setError(ERROR_INVALID_HANDLE, QStringLiteral("The handle is invalid"));
        return false;
    }
    taken->close();
    return true;
}

bool InternetGetConnectedState(DWORD* flags, DWORD /*reserved*/)
{
    if (flags)
        *flags = 0;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        // Both flags are needed: an interface can be switched on (IFF_UP) without being
        // operational (IFF_RUNNING), as with an unplugged cable.
        const unsigned wanted = IFF_UP | IFF_RUNNING;
        up = (entry->ifa_flags & wanted) == wanted && !(entry->ifa_flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return up;
}

DWORD GetLastError()
{
    return tLastError;
}

QString LastErrorText()
{
    return tLastErrorText;
}

}  // namespace inet
