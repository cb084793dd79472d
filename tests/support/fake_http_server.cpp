/*
 * Runs a real HTTP server on a loopback port in a thread of its own, so that clients can be tested
 * against scripted replies. One handler takes each GET or POST: it logs the request, checks the
 * demanded credentials, picks a reply by path, waits out its delay and sends the body whole, in
 * trickles, cut short or stalled. The server's threads and the test share the fixtures, log and
 * counters under one mutex, which is not held while a reply sleeps or is sent. Stalled replies
 * must be released before the server is stopped, or its threads could not end.
 */
#include "tests/support/fake_http_server.h"

#include <httplib.h>

#include <QDir>
#include <QMap>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

namespace zv::test {

namespace {

// Tests open more connections at once than the server library's fixed listen backlog of 5: the
// kernel drops the surplus connection requests and the client sends them again only a second
// later, so requests that should overlap ran one after another. Listening again on the bound
// socket (found by its port) raises the backlog.
void widenBacklog(int port)
{
    // Each open descriptor appears here under its number. A socket's link points to no real file,
    // and QDir lists such entries only with the System flag.
    const QStringList fds
        = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files);
    for (const QString& name : fds) {
        const int fd = name.toInt();
        sockaddr_in address {};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        // getsockname fails for descriptors that are not sockets. Accepted connections share the
        // server's local port, so SO_ACCEPTCONN is needed to pick out the one that listens.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0
            && address.sin_family == AF_INET && ntohs(address.sin_port) == port
            && ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 && listening) {
            ::listen(fd, 128);
            return;
        }
    }
}

// Enough threads that stalled and slow replies never keep a test's other requests waiting.
constexpr size_t kServerThreads = 48;

QByteArray toBytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// "example.com:8080" becomes "example.com", so that requests are counted by host whatever their
// port.
QByteArray withoutPort(const QByteArray& hostAndPort)
{
    const qsizetype colon = hostAndPort.indexOf(':');
    return colon < 0 ? hostAndPort : hostAndPort.left(colon);
}

}  // namespace

// What the handler threads and the test both use. The mutex guards every field declared after it
// except the condition variable; the server, thread and port are set up by the constructor.
struct FakeHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released;
    // Stays true once set, so a reply that would stall later goes straight through.
    bool stallsReleased = false;
    QMap<QByteArray, FakeReply> fixtures;
    QList<LoggedRequest> log;
    QMap<QByteArray, int> running;
    // The highest value `running` has reached for each host.
    QMap<QByteArray, int> maxRunning;
    QByteArray expectedProxyAuth;
    QByteArray expectedAuth;

    LoggedRequest record(const httplib::Request& request);
    void answer(const httplib::Request& request, httplib::Response& response);
    void sendBody(const FakeReply& reply, httplib::Response& response);
    void stall();
};

LoggedRequest FakeHttpServer::State::record(const httplib::Request& request)
{
    LoggedRequest entry;
    entry.method = toBytes(request.method);
    entry.target = toBytes(request.target);
    entry.cookie = toBytes(request.get_header_value("Cookie"));
    entry.proxyAuthorization = toBytes(request.get_header_value("Proxy-Authorization"));
    entry.authorization = toBytes(request.get_header_value("Authorization"));
    entry.userAgent = toBytes(request.get_header_value("User-Agent"));
    entry.accept = toBytes(request.get_header_value("Accept"));
    entry.contentType = toBytes(request.get_header_value("Content-Type"));
    entry.body = toBytes(request.body);
    QByteArray target = entry.target;
    for (const char* scheme : {"http://", "https://"}) {
        if (target.startsWith(scheme)) {
            entry.proxyForm = true;
            target = target.mid(qstrlen(scheme));
            const qsizetype slash = target.indexOf('/');
            entry.host = withoutPort(slash < 0 ? target : target.left(slash));
            target = slash < 0 ? QByteArray("/") : target.mid(slash);
        }
    }
    if (!entry.proxyForm)
        entry.host = withoutPort(toBytes(request.get_header_value("Host")));
    entry.path = target;
    // Locked only for the append; the caller gets its own copy and can read it without the lock.
    std::lock_guard lock(mutex);
    log.append(entry);
    return entry;
}

void FakeHttpServer::State::stall()
{
    std::unique_lock lock(mutex);
    // The condition covers both a wakeup without cause and a release that came before the wait
    // began.
    released.wait(lock, [this] { return stallsReleased; });
}

// The first kind that applies wins: trickled, cut or stalled, without a length, plain.
void FakeHttpServer::State::sendBody(const FakeReply& reply, httplib::Response& response)
{
    const std::string contentType = "application/octet-stream";
    // The providers run after this function has returned and the reply is gone, so they share
    // ownership of the body.
    const auto body = std::make_shared<std::string>(toStd(reply.body));
    // A negative value means not set. With both set, cutAfter decides how much is sent, and the
    // stall still follows.
    const qint64 limit = reply.cutAfter >= 0 ? reply.cutAfter : reply.stallAfter;
    if (reply.trickleMs > 0) {
        response.set_chunked_content_provider(
            contentType, [body, pause = reply.trickleMs](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                // One byte goes out per call, so a body of 100 bytes with a pause of 5 ms takes at
                // least half a second.
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                return sink.write(body->data() + offset, 1);
            });
    } else if (limit >= 0) {
        // Announces the full size but sends less: of a 100-byte body with a limit of 40, the
        // client gets 40 bytes and then a stall or the close.
        response.set_content_provider(body->size(), contentType,
                                      [this, body, limit, stalls = reply.stallAfter >= 0](
                                          size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0 && limit > 0)
                                              sink.write(body->data(),
                                                         std::min(body->size(), static_cast<size_t>(limit)));
                                          if (stalls)
                                              stall();
                                          return false;  // closes the connection before the announced end
                                      });
    } else if (reply.noLength) {
        // The close is what ends such a body; ending the provider with false is what makes the
        // server close the connection at once instead of keeping it for another request.
        response.set_content_provider(contentType, [body](size_t offset, httplib::DataSink& sink) {
            if (offset == 0 && !body->empty())
                sink.write(body->data(), body->size());
            return false;
        });
    } else if (!reply.body.isEmpty()) {
        response.body = *body;
    }
}

void FakeHttpServer::State::answer(const httplib::Request& request, httplib::Response& response)
{
    // Logged before any check, so refused and unknown requests appear in the log too.
    const LoggedRequest entry = record(request);
    FakeReply reply;
    bool found = false;
    {
        std::lock_guard lock(mutex);
        // The proxy's demand comes first, as on a real route: a request lacking both credentials
        // gets 407, not 401.
        if (!expectedProxyAuth.isEmpty() && entry.proxyAuthorization != expectedProxyAuth) {
            reply.status = 407;
            reply.addHeader("Proxy-Authenticate", "Basic realm=\"fake\"");
            reply.body = "proxy authentication required";
            found = true;
        } else if (!expectedAuth.isEmpty() && entry.authorization != expectedAuth) {
            reply.status = 401;
            reply.addHeader("WWW-Authenticate", "Basic realm=\"fake\"");
            reply.body = "authentication required";
            found = true;
        } else {
            const QByteArray bare = entry.path.left(entry.path.indexOf('?'));
            // The path with its query is tried first, so a fixture for "/a?x=1" beats one for
            // "/a", which answers the other queries.
            for (const QByteArray& key : {entry.path, bare}) {
                if (!found && fixtures.contains(key)) {
                    reply = fixtures.value(key);
                    found = true;
                }
            }
        }
        // A request counts as running until its delay is over, so overlaps show up reliably only
        // for replies that have one.
        const int now = ++running[entry.host];
        maxRunning[entry.host] = std::max(maxRunning.value(entry.host), now);
    }
    if (!found) {
        reply.status = 404;
        reply.body = "not found";
    }
    if (reply.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    {
        std::lock_guard lock(mutex);
        // Lowered before the reply goes out. Otherwise a client that sends its next request on
        // getting this one could be counted twice, and the peak would read too high.
        --running[entry.host];
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(toStd(name), toStd(value));
    sendBody(reply, response);
}

FakeHttpServer::FakeHttpServer() : state_(std::make_shared<State>())
{
    State* state = state_.get();
    state->server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Captures a plain pointer, since a shared one would make the state own itself and never be
    // freed. The destructor joins the thread before it lets go of the state.
    const auto handler = [state](const httplib::Request& request, httplib::Response& response) {
        state->answer(request, response);
    };
    state->server.Get(".*", handler);
    state->server.Post(".*", handler);
    state->port = state->server.bind_to_any_port("127.0.0.1");
    // Has to follow the bind, which gives the port to search for.
    widenBacklog(state->port);
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
    // Returns only once the server runs, so a test can send requests at once and the destructor
    // has a running server to stop.
    while (!state->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer()
{
    // A handler still waiting in stall() would keep the server's thread from ending, and the join
    // below would hang.
    releaseStalls();
    state_->server.stop();
    if (state_->thread.joinable())
        state_->thread.join();
}

int FakeHttpServer::port() const
{
    return state_->port;
}

QString FakeHttpServer::proxyHost()
{
    return QStringLiteral("127.0.0.1");
}

QString FakeHttpServer::localUrl(const QByteArray& path) const
{
    // Nothing is put between port and path, so the path must begin with a slash.
    return QStringLiteral("http://localhost:%1").arg(state_->port) + QString::fromUtf8(path);
}

void FakeHttpServer::serve(const QByteArray& path, const FakeReply& reply)
{
    std::lock_guard lock(state_->mutex);
    // Replaces an earlier reply for the same path, also while the server is running.
    state_->fixtures.insert(path, reply);
}

void FakeHttpServer::serve(const QByteArray& path, const QByteArray& body)
{
    FakeReply reply;
    reply.body = body;
    serve(path, reply);
}

void FakeHttpServer::requireProxyAuth(const QByteArray& user, const QByteArray& password)
{
    std::lock_guard lock(state_->mutex);
    // Holds the complete header value, so the check is a plain comparison: user "a" with password
    // "b" gives "Basic YTpi".
    state_->expectedProxyAuth = "Basic " + (user + ':' + password).toBase64();
}

void FakeHttpServer::requireAuth(const QByteArray& user, const QByteArray& password)
{
    std::lock_guard lock(state_->mutex);
    state_->expectedAuth = "Basic " + (user + ':' + password).toBase64();
}

QList<LoggedRequest> FakeHttpServer::requests() const
{
    std::lock_guard lock(state_->mutex);
    // Copied under the lock, so the caller's list does not change as more requests come in.
    return state_->log;
}

int FakeHttpServer::requestCount() const
{
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->log.size());
}

int FakeHttpServer::maxConcurrent(const QByteArray& host) const
{
    std::lock_guard lock(state_->mutex);
    // Gives 0 for a host that was not asked for; the name is looked up without a port.
    return state_->maxRunning.value(host);
}

void FakeHttpServer::releaseStalls()
{
    {
        std::lock_guard lock(state_->mutex);
        // Set under the lock, so a thread between checking the flag and going to sleep cannot miss
        // the notice. All are woken, as several replies may be stalled.
        state_->stallsReleased = true;
    }
    state_->released.notify_all();
}

}  // namespace zv::test
