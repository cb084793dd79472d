#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace zv::test {

// What the fake answers for one path. The headers go out byte for byte as given (so a test can
// send "Content-Length: 00"); a Content-Length the fake computes itself is added only when the
// fixture sets none and the body is sent whole.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    void addHeader(const QByteArray& name, const QByteArray& value) { headers.append({name, value}); }
    // Waits this long before answering, counted as a running request of its host.
    int delayMs = 0;
    // Announces the whole body but closes the connection after this many bytes of it.
    qint64 cutAfter = -1;
    // Sends no Content-Length: the body ends when the connection closes.
    bool noLength = false;
    // Sends the headers and this many bytes of the body, then nothing until the server stops
    // (or releaseStalls).
    qint64 stallAfter = -1;
    // Sends the body chunked, one byte at a time with this pause before each: a reply that is
    // never idle for long yet takes as long as the body is long.
    int trickleMs = 0;
};

// One request as the fake saw it. For a request in proxy form ("GET http://host/path") the
// target keeps that form, and host and path are taken from it.
struct LoggedRequest {
    QByteArray method;
    QByteArray target;
    QByteArray host;  // without the port
    QByteArray path;  // with its query
    bool proxyForm = false;
    QByteArray cookie;  // the Cookie header, empty when none
    QByteArray proxyAuthorization;
    QByteArray authorization;  // the Authorization header, empty when none
    QByteArray userAgent;
    QByteArray accept;
    QByteArray contentType;
    QByteArray body;
};

// A web server on 127.0.0.1 with a port the system chooses, for tests that must never reach the
// network. It answers fixtures by path (the query included; a fixture for the bare path also
// answers every query), 404 for anything else, for GET, HEAD and POST alike. It also acts as an HTTP
// proxy: a client whose proxy setting points at proxyHost():port() reaches it with the real host
// names, and the fixture is found by the path alone. It keeps a log of the requests and counts,
// per host, how many requests run at once. Fixtures may be set from the test thread while the
// server runs; the server's threads answer.
class FakeHttpServer {
public:
    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const;
    // "127.0.0.1", the address to give as the proxy.
    static QString proxyHost();
    // "http://localhost:<port>" followed by the path.
    QString localUrl(const QByteArray& path) const;

    void serve(const QByteArray& path, const FakeReply& reply);
    void serve(const QByteArray& path, const QByteArray& body);

    // Answers every request that lacks "Proxy-Authorization: Basic <user:password>" with a 407
    // challenge for Basic authentication.
    void requireProxyAuth(const QByteArray& user, const QByteArray& password);

    // Answers every request that lacks "Authorization: Basic <user:password>" with a 401
    // challenge for Basic authentication.
    void requireAuth(const QByteArray& user, const QByteArray& password);

    QList<LoggedRequest> requests() const;
    int requestCount() const;
    // The most requests of the host that ran at the same time so far.
    int maxConcurrent(const QByteArray& host) const;
    // Lets every stalled reply end (the connection is then closed).
    void releaseStalls();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zv::test
