// The local-socket link between the processes of the user.
//
// Files in the runtime folder, per process: "proc-<pid>.lock" (held with flock while the
// process lives), "proc-<pid>.sock" (its listening socket) and "proc-<pid>.windows" (its
// windows, JSON). A reader that can lock a process's lock file knows that process is dead and
// clears its files.
//
// One message is one connection: a 48-byte header, then the WM_COPYDATA bytes; the sender
// closes its writing side, and for a send the receiver answers with the 8-byte result.

#include "platform/win/peer_link.h"

#include "platform/win/diagnostics.h"
#include "platform/win/messages.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/window_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace win::detail {

namespace {

constexpr std::uint32_t kMagic = 0x4D57565A;  // "ZVWM"
constexpr std::uint32_t kKindPost = 1;
constexpr std::uint32_t kKindSend = 2;
constexpr std::size_t kHeaderSize = 48;
// Nothing the programs exchange comes near this; a peer's claim beyond it is never allocated.
constexpr std::uint32_t kMaxData = 1 << 20;
constexpr qint64 kMaxWindowsFile = 4 << 20;
constexpr int kIncompleteFrameMs = 5000;
constexpr std::size_t kMaxConnections = 64;

struct Header {
    std::uint32_t magic = kMagic;
    std::uint32_t kind = 0;
    std::uint64_t hwnd = 0;
    std::uint32_t msg = 0;
    std::uint32_t dataSize = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint64_t dwData = 0;
};

template <typename T>
void put(char* at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

template <typename T>
T get(const char* at)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= std::uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
    return static_cast<T>(v);
}

QByteArray encode(const Header& h, const char* data)
{
    QByteArray frame(static_cast<qsizetype>(kHeaderSize + h.dataSize), '\0');
    char* p = frame.data();
    put(p + 0, h.magic);
    put(p + 4, h.kind);
    put(p + 8, h.hwnd);
    put(p + 16, h.msg);
    put(p + 20, h.dataSize);
    put(p + 24, h.wParam);
    put(p + 32, h.lParam);
    put(p + 40, h.dwData);
    if (h.dataSize)
        std::memcpy(p + kHeaderSize, data, h.dataSize);
    return frame;
}

Header decodeHeader(const char* p)
{
    Header h;
    h.magic = get<std::uint32_t>(p + 0);
    h.kind = get<std::uint32_t>(p + 4);
    h.hwnd = get<std::uint64_t>(p + 8);
    h.msg = get<std::uint32_t>(p + 16);
    h.dataSize = get<std::uint32_t>(p + 20);
    h.wParam = get<std::uint64_t>(p + 24);
    h.lParam = get<std::int64_t>(p + 32);
    h.dwData = get<std::uint64_t>(p + 40);
    return h;
}

QString procFile(const QString& folder, std::int64_t pid, const char* suffix)
{
    return folder + QStringLiteral("/proc-%1.%2").arg(pid).arg(QLatin1String(suffix));
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat a {
    }, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Closes the connection when the last holder lets go (the listener, or a handed send).
struct Connection {
    explicit Connection(int f) : fd(f) {}
    ~Connection() { ::close(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    int fd;
};

struct Pending {
    std::shared_ptr<Connection> conn;
    QByteArray bytes;
    std::chrono::steady_clock::time_point deadline;
};

class Link {
public:
    bool start();
    void stop();
    void publish();
    bool running() const { return mRunning; }
    const QString& folder() const { return mFolder; }

private:
    void serve();
    void accept();
    bool readFrom(Pending& p);  // false when the connection is finished with
    void handle(Pending& p);

    bool mRunning = false;
    QString mFolder;
    int mLockFd = -1;
    int mServerFd = -1;
    int mStopFd = -1;
    std::thread mThread;
    std::vector<Pending> mPending;
    std::mutex mPublishMutex;
};

std::mutex& gLinkMutex = *new std::mutex;  // never destroyed, see the window table
Link* gLink = nullptr;  // lives until the application object goes; never freed after a stop

bool Link::start()
{
    mFolder = RuntimeFolder();
    if (mFolder.isEmpty())
        return false;
    const std::int64_t pid = ::getpid();
    const QByteArray lockPath = QFile::encodeName(procFile(mFolder, pid, "lock"));
    // A reader clearing a dead process's files with our pid could unlink the file between our
    // open and our lock: hold a lock on the file that is really at the path.
    for (int attempt = 0; attempt < 100 && mLockFd < 0; ++attempt) {
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, lockPath)) {
            mLockFd = fd;
            break;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (mLockFd < 0)
        return false;

    const QByteArray sockPath = QFile::encodeName(procFile(mFolder, pid, "sock"));
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(sockPath.size()) >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, sockPath.constData(), static_cast<std::size_t>(sockPath.size()));
    ::unlink(sockPath.constData());
    mServerFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (mServerFd < 0 || ::bind(mServerFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(mServerFd, 64) != 0)
        return false;
    mStopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mStopFd < 0)
        return false;
    mRunning = true;
    mThread = std::thread([this] { serve(); });
    return true;
}

void Link::stop()
{
    if (!mRunning)
        return;
    mRunning = false;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(mStopFd, &one, sizeof one);
    mThread.join();
    mPending.clear();
    const std::int64_t pid = ::getpid();
    QFile::remove(procFile(mFolder, pid, "sock"));
    QFile::remove(procFile(mFolder, pid, "windows"));
    QFile::remove(procFile(mFolder, pid, "lock"));
    ::close(mServerFd);
    ::close(mStopFd);
    ::close(mLockFd);
}

void Link::publish()
{
    std::lock_guard lock(mPublishMutex);
    if (!mRunning)
        return;
    QJsonArray list;
    for (const WindowRecord& w : LocalWindows(false)) {
        QJsonObject o;
        o.insert(QStringLiteral("h"), QString::number(w.hwnd));
        o.insert(QStringLiteral("p"), QString::number(w.parent));
        o.insert(QStringLiteral("s"), static_cast<qint64>(w.style));
        o.insert(QStringLiteral("c"), w.className);
        o.insert(QStringLiteral("t"), w.text);
        list.append(o);
    }
    QSaveFile file(procFile(mFolder, ::getpid(), "windows"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

void Link::serve()
{
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({mStopFd, POLLIN, 0});
        fds.push_back({mServerFd, POLLIN, 0});
        for (const Pending& p : mPending)
            fds.push_back({p.conn->fd, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), 500);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        const auto now = std::chrono::steady_clock::now();
        std::vector<Pending> still;
        for (std::size_t i = 0; i < mPending.size(); ++i) {
            Pending& p = mPending[i];
            const bool readable = fds[i + 2].revents != 0;
            if (readable ? readFrom(p) : now < p.deadline)
                still.push_back(std::move(p));
            else if (!readable)
                ReportWarning(QStringLiteral("dropped an incomplete message from a peer"));
        }
        mPending = std::move(still);
        if (fds[1].revents)
            accept();
    }
}

void Link::accept()
{
    for (;;) {
        const int fd = ::accept4(mServerFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto conn = std::make_shared<Connection>(fd);
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
            ReportWarning(QStringLiteral("refused a message from a process of another user"));
            continue;
        }
        if (mPending.size() >= kMaxConnections) {
            ReportWarning(QStringLiteral("too many peers at once: a message was refused"));
            continue;
        }
        mPending.push_back(
            {std::move(conn),
             {},
             std::chrono::steady_clock::now() + std::chrono::milliseconds(kIncompleteFrameMs)});
    }
}

bool Link::readFrom(Pending& p)
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(p.conn->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            p.bytes.append(buffer, n);
            // A frame longer than any valid one is refused before it is stored.
            const std::size_t limit = kHeaderSize
                + (p.bytes.size() >= qsizetype(kHeaderSize)
                       ? std::min(decodeHeader(p.bytes.constData()).dataSize, kMaxData)
                       : kMaxData);
            if (static_cast<std::size_t>(p.bytes.size()) > limit) {
                ReportWarning(QStringLiteral("dropped an oversized message from a peer"));
                return false;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;  // more to come
        if (n == 0)
            handle(p);  // the peer finished writing: the frame is whole or malformed
        return false;
    }
}

void Link::handle(Pending& p)
{
    const auto malformed = [] { ReportWarning(QStringLiteral("dropped a malformed message from a peer")); };
    if (static_cast<std::size_t>(p.bytes.size()) < kHeaderSize)
        return malformed();
    const Header h = decodeHeader(p.bytes.constData());
    const bool isCopyData = h.msg == WM_COPYDATA;
    if (h.magic != kMagic || (h.kind != kKindPost && h.kind != kKindSend) || h.dataSize > kMaxData
        || static_cast<std::size_t>(p.bytes.size()) != kHeaderSize + h.dataSize
        || (h.dataSize != 0 && !isCopyData) || (isCopyData && h.kind != kKindSend))
        return malformed();

    if (h.kind == kKindPost) {
        if (h.hwnd == HWND_BROADCAST) {
            for (const WindowRecord& w : LocalWindows(true))
                PostMessage(w.hwnd, h.msg, h.wParam, h.lParam);
        } else if (IsLocalHandle(h.hwnd)) {
            PostMessage(h.hwnd, h.msg, h.wParam, h.lParam);
        }
        return;
    }
    WindowRecord w;
    if (!IsLocalHandle(h.hwnd) || !FindLocalWindow(h.hwnd, w))
        return;  // closing the connection tells the sender
    auto call = std::make_shared<HandedCall>();
    auto conn = p.conn;
    QByteArray data = p.bytes.mid(kHeaderSize);
    call->run = [conn, data, h] {
        COPYDATASTRUCT cds;
        cds.dwData = h.dwData;
        cds.cbData = h.dataSize;
        cds.lpData = data.constData();
        const LPARAM lParam = h.msg == WM_COPYDATA ? reinterpret_cast<LPARAM>(&cds) : h.lParam;
        const LRESULT result = CallWindowProcOf(h.hwnd, h.msg, h.wParam, lParam);
        char reply[8];
        put(reply, result);
        writeAll(conn->fd, reply, sizeof reply);
    };
    HandCall(w.owner, std::move(call));
}

Link* link()
{
    std::lock_guard lock(gLinkMutex);
    return gLink;
}

// Whether the process holds its lock file; a dead process's files are cleared.
bool isAlive(const QString& folder, std::int64_t pid)
{
    const QByteArray path = QFile::encodeName(procFile(folder, pid, "lock"));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool alive = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    if (!alive && sameFile(fd, path)) {
        QFile::remove(procFile(folder, pid, "sock"));
        QFile::remove(procFile(folder, pid, "windows"));
        ::unlink(path.constData());
    }
    ::close(fd);
    return alive;
}

// Live peers' pids, in order.
std::vector<std::int64_t> livePeers(const QString& folder)
{
    std::vector<std::int64_t> pids;
    const std::int64_t self = ::getpid();
    const QStringList locks = QDir(folder).entryList({QStringLiteral("proc-*.lock")}, QDir::Files);
    for (const QString& name : locks) {
        bool ok = false;
        const std::int64_t pid = name.mid(5, name.size() - 10).toLongLong(&ok);
        if (ok && pid != self && pid > 0 && isAlive(folder, pid))
            pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::vector<PublishedWindow> windowsOf(const QString& folder, std::int64_t pid)
{
    std::vector<PublishedWindow> result;
    QFile file(procFile(folder, pid, "windows"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWindowsFile)
        return result;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        PublishedWindow w;
        bool okH = false, okP = false;
        w.hwnd = o.value(QStringLiteral("h")).toString().toULongLong(&okH);
        w.parent = o.value(QStringLiteral("p")).toString().toULongLong(&okP);
        w.style = static_cast<std::uint32_t>(o.value(QStringLiteral("s")).toInteger());
        w.className = o.value(QStringLiteral("c")).toString();
        w.text = o.value(QStringLiteral("t")).toString();
        // A process publishes only its own handles.
        if (okH && okP && ProcessOfHandle(w.hwnd) == pid
            && (w.parent == 0 || ProcessOfHandle(w.parent) == pid))
            result.push_back(std::move(w));
    }
    return result;
}

int connectTo(const QString& folder, std::int64_t pid)
{
    const QByteArray path = QFile::encodeName(procFile(folder, pid, "sock"));
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof(addr.sun_path))
        return -1;
    std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    // A peer whose queue of connections is full answers EAGAIN: try again for at most a
    // second instead of blocking in connect for as long as the peer takes.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            timeval tv {1, 0};  // a peer that stops reading must not block a poster for long
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            return fd;
        }
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

bool postFrame(const QString& folder, std::int64_t pid, const QByteArray& frame)
{
    const int fd = connectTo(folder, pid);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, frame.constData(), static_cast<std::size_t>(frame.size()));
    ::close(fd);
    return ok;
}

}  // namespace

bool EnsurePeerLink()
{
    std::lock_guard lock(gLinkMutex);
    if (gLink)
        return gLink->running();
    gLink = new Link;
    if (!gLink->start()) {
        ReportWarning(QStringLiteral("window messaging between programs is unavailable"));
        return false;
    }
    // Stop serving while the window table and the application still exist.
    if (QCoreApplication::instance())
        qAddPostRoutine([] {
            if (Link* l = link())
                l->stop();
        });
    return true;
}

void PublishWindows()
{
    if (Link* l = link(); l && l->running())
        l->publish();
}

std::vector<PublishedWindow> PeerWindows()
{
    std::vector<PublishedWindow> result;
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return result;
    for (std::int64_t pid : livePeers(folder)) {
        auto windows = windowsOf(folder, pid);
        std::move(windows.begin(), windows.end(), std::back_inserter(result));
    }
    return result;
}

bool FindPeerWindow(HWND hwnd, PublishedWindow& out)
{
    const QString folder = RuntimeFolder();
    const std::int64_t pid = ProcessOfHandle(hwnd);
    if (folder.isEmpty() || pid <= 0 || pid == ::getpid() || !isAlive(folder, pid))
        return false;
    for (const PublishedWindow& w : windowsOf(folder, pid)) {
        if (w.hwnd == hwnd) {
            out = w;
            return true;
        }
    }
    return false;
}

bool PostToPeer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return false;
    Header h;
    h.kind = kKindPost;
    h.hwnd = hwnd;
    h.msg = msg;
    h.wParam = wParam;
    h.lParam = lParam;
    const QByteArray frame = encode(h, nullptr);
    if (hwnd == HWND_BROADCAST) {
        for (std::int64_t pid : livePeers(folder))
            postFrame(folder, pid, frame);
        return true;
    }
    return postFrame(folder, ProcessOfHandle(hwnd), frame);
}

bool SendToPeer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return false;
    Header h;
    h.kind = kKindSend;
    h.hwnd = hwnd;
    h.msg = msg;
    h.wParam = wParam;
    h.lParam = lParam;
    const char* data = nullptr;
    if (msg == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds || cds->cbData > kMaxData || (cds->cbData && !cds->lpData))
            return false;
        h.lParam = 0;
        h.dwData = cds->dwData;
        h.dataSize = cds->cbData;
        data = static_cast<const char*>(cds->lpData);
    }
    const QByteArray frame = encode(h, data);
    const int fd = connectTo(folder, ProcessOfHandle(hwnd));
    if (fd < 0)
        return false;
    Connection conn(fd);
    if (!writeAll(fd, frame.constData(), static_cast<std::size_t>(frame.size())))
        return false;
    ::shutdown(fd, SHUT_WR);

    // Wait for the answer, serving what is sent to this thread meanwhile.
    char reply[8];
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ServeHandedCalls();
        int slice = 10;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            slice = static_cast<int>(std::min<long long>(left, slice));
        }
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, slice) <= 0)
            continue;
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;  // the peer dropped the message or ended
        got += static_cast<std::size_t>(n);
        if (got == sizeof reply) {
            if (result)
                *result = get<std::int64_t>(reply);
            return true;
        }
    }
}

}  // namespace win::detail
