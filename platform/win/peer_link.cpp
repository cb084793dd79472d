// The local-socket link between the processes of the user.
//
// Files in the runtime folder, per process: "proc-<pid>.lock" (held with flock while the
// process lives), "proc-<pid>.sock" (its listening socket) and "proc-<pid>.windows" (its
// windows, JSON). A reader that can lock a process's lock file knows that process is dead and
// clears its files.
//
// The window list is runtime state, never needed after a crash: it is replaced atomically (a
// "proc-<pid>.windows-new" renamed over it) without syncing it to disk, and written by the link's
// thread, once for each burst of window changes (a start-up creates and names a dozen windows at
// once). Before a message leaves for another process the list is brought up to date, so a peer
// that looks up the sender's windows on receipt finds them: the sending thread writes it
// itself ("proc-<pid>.windows-flush") unless a list holding every change before the message is
// in place already, even while the link's thread is still writing one (which then, being
// older, is not put in place).
//
// Each published window carries its handle, parent, style, class and text, and when set its
// owner ("o", a top-level window of the same process) and the time it became the process's
// active window ("a", milliseconds since the epoch): the foreground window of the desktop is
// the one activated last among the windows active now.
//
// A connection carries frames: a 48-byte header (little-endian: magic "ZVWM", kind, window,
// message, data size, wParam, lParam, dwData), then the WM_COPYDATA bytes. The receiver
// writes one byte, kAccepted, on every connection it takes, before it reads from it; one it
// refuses (another user's, or one too many from a process) is closed without that byte. So a
// sender holding the byte knows that every whole frame it writes there will be read.
//
// Posts: a process keeps one connection to each peer it posts to and writes its posts there
// back to back; the peer reads frames as they come and queues each at once, so posts arrive
// in the order each sender wrote them. A post is either delivered or reported as not sent, and
// a peer that does not read never holds its senders up:
// - a post waits for room at most kPostTimeoutMs, and only while the peer reads: once a wait
//   has run out (a peer that is stopped or hung), every post that finds no room is dropped and
//   fails at once, until the peer takes a frame again, so a sender's burst to a stopped peer
//   costs it one wait in all, not one a post;
// - a post does not wait for kAccepted on a new connection: its frame goes in at once (the
//   peer reads it once it takes the connection), and the byte is looked for, without waiting,
//   at the next post. Only a connection the peer refuses (another user's, or one too many
//   from this process, neither of which the layer's own senders make) loses the posts written
//   before the refusal was seen.
// A send takes a connection of its own: one frame, then the sender closes its writing side
// and reads kAccepted and the 8-byte result.
//
// A frame's header must be whole within kHeaderDeadlineMs of the frame's start (the accept for
// a connection's first frame, its first byte for a later one), the frame within
// kFrameDeadlineMs; between frames a posting connection may stay idle. A process may hold at
// most kMaxConnectionsPerPeer connections (by SO_PEERCRED pid), so a peer that opens
// connections and sends nothing never shuts the others out.

#include "platform/win/peer_link.h"

#include "platform/win/diagnostics.h"
#include "platform/win/messages.h"
#include "platform/win/peer_messages.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/unique_fd.h"
#include "platform/win/window_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <atomic>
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

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::uint32_t kMagic = 0x4D57565A;  // "ZVWM"
constexpr std::uint32_t kKindPost = 1;
constexpr std::uint32_t kKindSend = 2;
constexpr std::size_t kHeaderSize = 48;
constexpr char kAccepted = 'A';
// Nothing the programs exchange comes near this; a peer's claim beyond it is never allocated.
constexpr std::uint32_t kMaxData = 1 << 20;
constexpr qint64 kMaxWindowsFile = 4 << 20;
constexpr int kHeaderDeadlineMs = 1000;
constexpr int kFrameDeadlineMs = 5000;
constexpr int kPostTimeoutMs = 2000;
constexpr int kReplyTimeoutMs = 1000;
constexpr std::size_t kMaxConnections = 256;
// A sender holds one posting connection to us and one per thread that sends at that moment.
constexpr std::size_t kMaxConnectionsPerPeer = 8;
// Reads per connection and wake-up, so that one busy sender cannot starve the others.
constexpr int kReadsPerWake = 16;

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
    qToLittleEndian<T>(value, at);
}

template <typename T>
T get(const char* at)
{
    return qFromLittleEndian<T>(at);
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

// Only WM_COPYDATA has bytes, and it is only ever sent.
bool isWellFormed(const Header& h)
{
    const bool isCopyData = h.msg == WM_COPYDATA;
    return h.magic == kMagic && (h.kind == kKindPost || h.kind == kKindSend) && h.dataSize <= kMaxData
        && (h.dataSize == 0 || isCopyData) && (!isCopyData || h.kind == kKindSend);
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

// Clock::time_point::max() is "no deadline".
int msUntil(Clock::time_point deadline)
{
    if (deadline == Clock::time_point::max())
        return -1;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

// True when `fd` is ready for `events` (or in error) before the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p {fd, events, 0};
        const int timeout = msUntil(deadline);
        const int n = ::poll(&p, 1, timeout);
        if (n > 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || timeout == 0 || Clock::now() >= deadline)
            return false;
    }
}

enum class Written { Whole, Nothing, Broken };

// Writes all bytes before the deadline. Nothing: the peer took none of them in time, and the
// connection can still carry whole frames. Broken: it cannot (closed, or a frame cut short).
Written writeBefore(int fd, const char* data, std::size_t size, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const bool full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (full && waitFor(fd, POLLOUT, deadline))
            continue;
        return (full && done == 0) ? Written::Nothing : Written::Broken;
    }
    return Written::Whole;
}

// Closes the connection when the last holder lets go (the listener, or a handed send).
struct Connection {
    explicit Connection(UniqueFd f) : fd(std::move(f)) {}
    UniqueFd fd;
};

// A connection the listener reads: the start of its next frame and when that frame began.
struct Incoming {
    std::shared_ptr<Connection> conn;
    std::int64_t pid = 0;
    QByteArray bytes;
    Clock::time_point started;
    bool idle = false;  // between two frames of a posting connection: no deadline runs

    // When the frame begun must have come further; max() while idle.
    Clock::time_point due() const
    {
        if (idle)
            return Clock::time_point::max();
        const bool hasHeader = static_cast<std::size_t>(bytes.size()) >= kHeaderSize;
        return started + milliseconds(hasHeader ? kFrameDeadlineMs : kHeaderDeadlineMs);
    }
};

class Link {
public:
    bool start();
    void stop();
    // Asks the link's thread to write the window list (cheap: many calls give one write).
    void publish();
    // Returns once the file holds every publish asked for before the call; called by threads
    // other than the link's. It writes the list itself when needed rather than wait for a
    // write of the link's thread.
    void flushPublish();
    bool running() const { return running_; }
    const QString& folder() const { return folder_; }

private:
    // Whether the file holds every publish asked for so far.
    bool listWritten();
    // Writes the window list through the temporary file of this suffix, unless a write of a
    // later list has replaced the file meanwhile.
    void writeWindows(const char* tempSuffix);
    void serve();
    int pollTimeoutMs() const;
    void accept();
    std::size_t connectionsOf(std::int64_t pid) const;
    bool readFrom(Incoming& in);  // false when the connection is finished with
    bool takeFrames(Incoming& in);
    void deliverPost(const Header& h);
    void answerSend(const std::shared_ptr<Connection>& conn, const Header& h, const QByteArray& data);

    // Read by the link's thread before each write of the window list, cleared by stop().
    std::atomic<bool> running_ {false};
    QString folder_;
    UniqueFd lockFd_;
    UniqueFd serverFd_;
    UniqueFd stopFd_;
    UniqueFd publishFd_;
    std::atomic<std::uint64_t> publishes_ {0};  // asked for so far
    std::thread thread_;
    std::vector<Incoming> incoming_;
    RateLimitedWarnings warnings_;  // the listener thread's
    // Guards the three counts below; held to take a list and to put its file in place, never
    // while a file is written.
    std::mutex publishMutex_;
    std::uint64_t listsTaken_ = 0;
    std::uint64_t listInPlace_ = 0;  // the number of the list the file holds
    std::uint64_t publishesInPlace_ = 0;  // publishes asked for before that list was taken
    // Writers other than the link's thread take turns on their temporary file.
    std::mutex flushMutex_;
};

std::mutex& gLinkMutex = *new std::mutex;  // never destroyed, see the window table
Link* gLink = nullptr;  // lives until the application object goes; never freed after a stop

// The lock that marks this process alive, held on the file that is really at the path: a
// reader clearing a dead process's files with our pid could unlink it between open and lock.
UniqueFd lockProcessFile(const QByteArray& lockPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        UniqueFd fd(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!fd.valid())
            return {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && sameFile(fd.get(), lockPath))
            return fd;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return {};
}

bool socketAddress(const QByteArray& path, sockaddr_un& addr)
{
    addr = {};
    addr.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

bool Link::start()
{
    folder_ = RuntimeFolder();
    if (folder_.isEmpty())
        return false;
    const std::int64_t pid = ::getpid();
    UniqueFd lockFd = lockProcessFile(QFile::encodeName(procFile(folder_, pid, "lock")));
    if (!lockFd.valid())
        return false;
    const QByteArray sockPath = QFile::encodeName(procFile(folder_, pid, "sock"));
    sockaddr_un addr;
    if (!socketAddress(sockPath, addr))
        return false;
    ::unlink(sockPath.constData());
    UniqueFd serverFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!serverFd.valid() || ::bind(serverFd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(serverFd.get(), 64) != 0)
        return false;
    UniqueFd stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    UniqueFd publishFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!stopFd.valid() || !publishFd.valid())
        return false;
    {
        // A link that moved to another folder has no list there yet.
        std::lock_guard lock(publishMutex_);
        publishesInPlace_ = 0;
    }
    lockFd_ = std::move(lockFd);
    serverFd_ = std::move(serverFd);
    stopFd_ = std::move(stopFd);
    publishFd_ = std::move(publishFd);
    running_ = true;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void Link::stop()
{
    if (!running_)
        return;
    running_ = false;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopFd_.get(), &one, sizeof one);
    thread_.join();
    incoming_.clear();
    // A flush on another thread puts its list in place before the files go.
    std::lock_guard flushing(flushMutex_);
    const std::int64_t pid = ::getpid();
    QFile::remove(procFile(folder_, pid, "sock"));
    QFile::remove(procFile(folder_, pid, "windows"));
    QFile::remove(procFile(folder_, pid, "windows-new"));
    QFile::remove(procFile(folder_, pid, "windows-flush"));
    QFile::remove(procFile(folder_, pid, "lock"));
    serverFd_.reset();
    stopFd_.reset();
    publishFd_.reset();
    lockFd_.reset();
}

void Link::publish()
{
    ++publishes_;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(publishFd_.get(), &one, sizeof one);
}

bool Link::listWritten()
{
    std::lock_guard lock(publishMutex_);
    return publishesInPlace_ >= publishes_.load();
}

void Link::flushPublish()
{
    if (listWritten())
        return;
    // The link's thread may be writing the list the caller needs, but its write may take long
    // (a slow disk): the caller's own write does not wait for it.
    std::lock_guard flushing(flushMutex_);
    if (!listWritten())
        writeWindows("windows-flush");
}

// Each write takes the window table as it is then and a number, under the mutex; a list is put
// in place only over an older one, so the file always ends with the latest list written.
void Link::writeWindows(const char* tempSuffix)
{
    QJsonArray list;
    std::uint64_t number = 0;
    std::uint64_t publishes = 0;
    {
        std::lock_guard lock(publishMutex_);
        if (!running_)
            return;
        // Counted before the table is read: every publish counted is in the list.
        publishes = publishes_.load();
        number = ++listsTaken_;
        for (const WindowRecord& w : LocalWindows(false)) {
            QJsonObject o;
            o.insert(QStringLiteral("h"), QString::number(w.hwnd));
            o.insert(QStringLiteral("p"), QString::number(w.parent));
            o.insert(QStringLiteral("s"), static_cast<qint64>(w.style));
            o.insert(QStringLiteral("c"), w.className);
            o.insert(QStringLiteral("t"), w.text);
            if (w.ownerWindow != 0)
                o.insert(QStringLiteral("o"), QString::number(w.ownerWindow));
            if (w.activeSince != 0)
                o.insert(QStringLiteral("a"), static_cast<qint64>(w.activeSince));
            list.append(o);
        }
    }
    const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);
    const QByteArray path = QFile::encodeName(procFile(folder_, ::getpid(), "windows"));
    const QByteArray temp = QFile::encodeName(procFile(folder_, ::getpid(), tempSuffix));
    UniqueFd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid())
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::write(fd.get(), bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool written = done == bytes.size();
    fd.reset();
    std::lock_guard lock(publishMutex_);
    if (!written || number < listInPlace_ || ::rename(temp.constData(), path.constData()) != 0) {
        ::unlink(temp.constData());
        return;
    }
    listInPlace_ = number;
    publishesInPlace_ = publishes;
}

void Link::serve()
{
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({stopFd_.get(), POLLIN, 0});
        fds.push_back({serverFd_.get(), POLLIN, 0});
        fds.push_back({publishFd_.get(), POLLIN, 0});
        for (const Incoming& in : incoming_)
            fds.push_back({in.conn->fd.get(), POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), pollTimeoutMs());
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        if (fds[2].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(publishFd_.get(), &count, sizeof count);
            if (!listWritten())
                writeWindows("windows-new");
        }
        std::vector<Incoming> still;
        for (std::size_t i = 0; i < incoming_.size(); ++i) {
            Incoming& in = incoming_[i];
            bool keep = fds[i + 3].revents == 0 || readFrom(in);
            if (keep && Clock::now() > in.due()) {
                warnings_.report(
                    QStringLiteral("dropped a connection of process %1 that stalled in a message")
                        .arg(in.pid));
                keep = false;
            }
            if (keep)
                still.push_back(std::move(in));
        }
        incoming_ = std::move(still);
        if (fds[1].revents)
            accept();
    }
}

// Until the next deadline of a connection in the middle of a frame.
int Link::pollTimeoutMs() const
{
    auto next = Clock::time_point::max();
    for (const Incoming& in : incoming_)
        next = std::min(next, in.due());
    return next == Clock::time_point::max() ? -1 : msUntil(next) + 1;
}

std::size_t Link::connectionsOf(std::int64_t pid) const
{
    return static_cast<std::size_t>(std::count_if(incoming_.begin(), incoming_.end(),
                                                  [pid](const Incoming& in) { return in.pid == pid; }));
}

void Link::accept()
{
    for (;;) {
        UniqueFd fd(::accept4(serverFd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.valid())
            return;
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
            warnings_.report(QStringLiteral("refused a connection of a process of another user"));
            continue;
        }
        if (incoming_.size() >= kMaxConnections || connectionsOf(cred.pid) >= kMaxConnectionsPerPeer) {
            warnings_.report(
                QStringLiteral("refused a connection of process %1: too many at once").arg(cred.pid));
            continue;
        }
        // A fresh connection's buffer is empty: the byte always fits. It fails only when the
        // sender has closed its end already: a program that posted and ended before this thread
        // came round (a loaded machine, a process just starting). Its frames are still there
        // to read, so the connection is taken all the same.
        [[maybe_unused]] const ssize_t sent = ::send(fd.get(), &kAccepted, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        Incoming in;
        in.conn = std::make_shared<Connection>(std::move(fd));
        in.pid = cred.pid;
        in.started = Clock::now();
        incoming_.push_back(std::move(in));
    }
}

bool Link::readFrom(Incoming& in)
{
    char buffer[16384];
    for (int reads = 0; reads < kReadsPerWake; ++reads) {
        const ssize_t n = ::recv(in.conn->fd.get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            if (in.idle) {
                in.idle = false;
                in.started = Clock::now();
            }
            in.bytes.append(buffer, n);
            if (!takeFrames(in))
                return false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;  // more to come
        if (n == 0 && !in.bytes.isEmpty())
            warnings_.report(QStringLiteral("dropped an incomplete message of process %1").arg(in.pid));
        return false;  // the peer closed the connection, or it failed
    }
    return true;
}

// Hands on every whole frame; false when the connection is finished with (a malformed frame
// leaves no way to find the next one; a send's connection now belongs to the send).
bool Link::takeFrames(Incoming& in)
{
    while (static_cast<std::size_t>(in.bytes.size()) >= kHeaderSize) {
        const Header h = decodeHeader(in.bytes.constData());
        if (!isWellFormed(h)) {
            warnings_.report(QStringLiteral("dropped a malformed message of process %1").arg(in.pid));
            return false;
        }
        const std::size_t size = kHeaderSize + h.dataSize;
        if (static_cast<std::size_t>(in.bytes.size()) < size)
            return true;
        const QByteArray data = in.bytes.mid(kHeaderSize, h.dataSize);
        in.bytes.remove(0, static_cast<qsizetype>(size));
        in.started = Clock::now();
        in.idle = in.bytes.isEmpty();
        if (!CrossesProcesses(h.msg)) {
            warnings_.report(
                QStringLiteral("refused message %1 of process %2: it does not travel between programs")
                    .arg(h.msg)
                    .arg(in.pid));
            if (h.kind == kKindSend)
                return false;  // closing tells the sender
            continue;
        }
        if (h.kind == kKindSend) {
            answerSend(in.conn, h, data);
            return false;
        }
        deliverPost(h);
    }
    return true;
}

void Link::deliverPost(const Header& h)
{
    if (h.hwnd == HWND_BROADCAST) {
        for (const WindowRecord& w : LocalWindows(true))
            PostMessage(w.hwnd, h.msg, h.wParam, h.lParam);
    } else if (IsLocalHandle(h.hwnd)) {
        PostMessage(h.hwnd, h.msg, h.wParam, h.lParam);
    }
}

void Link::answerSend(const std::shared_ptr<Connection>& conn, const Header& h, const QByteArray& data)
{
    WindowRecord w;
    if (!IsLocalHandle(h.hwnd) || !FindLocalWindow(h.hwnd, w))
        return;  // closing the connection tells the sender
    auto call = std::make_shared<HandedCall>();
    call->run = [conn, data, h] {
        COPYDATASTRUCT cds;
        cds.dwData = h.dwData;
        cds.cbData = h.dataSize;
        cds.lpData = data.constData();
        const LPARAM lParam = h.msg == WM_COPYDATA ? reinterpret_cast<LPARAM>(&cds) : h.lParam;
        const LRESULT result = CallWindowProcOf(h.hwnd, h.msg, h.wParam, lParam);
        char reply[8];
        put(reply, result);
        writeBefore(conn->fd.get(), reply, sizeof reply, Clock::now() + milliseconds(kReplyTimeoutMs));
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
    const UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    const bool alive = ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0;
    if (!alive && sameFile(fd.get(), path)) {
        QFile::remove(procFile(folder, pid, "sock"));
        QFile::remove(procFile(folder, pid, "windows"));
        QFile::remove(procFile(folder, pid, "windows-new"));
        QFile::remove(procFile(folder, pid, "windows-flush"));
        ::unlink(path.constData());
    }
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
        w.ownerWindow = o.value(QStringLiteral("o")).toString().toULongLong();
        w.activeSince = o.value(QStringLiteral("a")).toInteger();
        // A process publishes only its own handles.
        if (okH && okP && ProcessOfHandle(w.hwnd) == pid
            && (w.parent == 0 || ProcessOfHandle(w.parent) == pid)
            && (w.ownerWindow == 0 || ProcessOfHandle(w.ownerWindow) == pid))
            result.push_back(std::move(w));
    }
    return result;
}

UniqueFd connectTo(const QString& folder, std::int64_t pid, Clock::time_point deadline)
{
    sockaddr_un addr;
    if (!socketAddress(QFile::encodeName(procFile(folder, pid, "sock")), addr))
        return {};
    // A peer whose queue of connections is full answers EAGAIN: try again until the deadline
    // instead of blocking in connect for as long as the peer takes.
    for (;;) {
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd.valid())
            return {};
        if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        if (errno != EAGAIN || Clock::now() >= deadline)
            return {};
        std::this_thread::sleep_for(milliseconds(1));
    }
}

// This process's posting connection to one peer; its lock keeps the posts of all threads to
// that peer in one order.
struct PostChannel {
    std::mutex mutex;
    UniqueFd fd;
    bool accepted = false;  // the peer's kAccepted has been read
    bool stalled = false;  // a wait for room ran out, and the peer has taken nothing since
};

// Whether the connection may carry the next post: the peer has taken it, or has not looked at
// it yet (a peer that is stopped or busy); false when the peer closed it or refused it.
bool stillUsable(PostChannel& channel)
{
    if (channel.accepted)
        return true;
    char byte = 0;
    ssize_t n = 0;
    do
        n = ::recv(channel.fd.get(), &byte, 1, MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;
    channel.accepted = n == 1 && byte == kAccepted;
    return channel.accepted;
}

// Never destroyed: worker threads may still post while the process exits.
struct PostChannels {
    std::mutex mutex;
    std::map<std::int64_t, std::shared_ptr<PostChannel>> byPid;
};
PostChannels& gPostChannels = *new PostChannels;

}  // namespace

void ReleasePostChannels()
{
    // A connection the peer has not taken yet holds posts it has not read: they are delivered
    // once it takes it, which the close must not get ahead of (bounded, as a post's wait).
    const auto deadline = Clock::now() + milliseconds(kPostTimeoutMs);
    for (const auto& [pid, channel] : gPostChannels.byPid) {
        std::lock_guard lock(channel->mutex);
        while (channel->fd.valid() && !channel->accepted && Clock::now() < deadline) {
            pollfd p {channel->fd.get(), POLLIN, 0};
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0 || !stillUsable(*channel))
                break;
        }
    }
    // Closes the connections to the other programs.
    delete &gPostChannels;
    delete &gLinkMutex;
}

namespace {

std::shared_ptr<PostChannel> postChannelTo(std::int64_t pid)
{
    std::lock_guard lock(gPostChannels.mutex);
    auto& channel = gPostChannels.byPid[pid];
    if (!channel)
        channel = std::make_shared<PostChannel>();
    return channel;
}

// A dead peer's channel goes when a post finds it broken; a peer never posted to again keeps
// its closed connection until then.
void forgetChannel(std::int64_t pid, const std::shared_ptr<PostChannel>& channel)
{
    std::lock_guard lock(gPostChannels.mutex);
    if (auto it = gPostChannels.byPid.find(pid); it != gPostChannels.byPid.end() && it->second == channel)
        gPostChannels.byPid.erase(it);
}

bool postFrame(const QString& folder, std::int64_t pid, const QByteArray& frame)
{
    const auto channel = postChannelTo(pid);
    std::lock_guard lock(channel->mutex);
    const auto now = Clock::now();
    const auto size = static_cast<std::size_t>(frame.size());
    if (channel->fd.valid() && stillUsable(*channel)) {
        // A post frame is smaller than the unit in which the kernel takes a write, so a write
        // that finds no room has written nothing and the connection stays usable.
        Written written = writeBefore(channel->fd.get(), frame.constData(), size, now);
        if (written == Written::Nothing && !channel->stalled) {
            written
                = writeBefore(channel->fd.get(), frame.constData(), size, now + milliseconds(kPostTimeoutMs));
            channel->stalled = written == Written::Nothing;
        }
        switch (written) {
        case Written::Whole:
            channel->stalled = false;
            return true;
        case Written::Nothing:
            return false;  // the peer does not read: this post is dropped
        case Written::Broken:
            break;  // the peer ended, or closed the connection: connect anew
        }
    }
    channel->fd.reset();
    channel->accepted = false;
    channel->stalled = false;
    UniqueFd fd = connectTo(folder, pid, now + milliseconds(kPostTimeoutMs));
    if (!fd.valid() || writeBefore(fd.get(), frame.constData(), size, now) != Written::Whole) {
        forgetChannel(pid, channel);
        return false;
    }
    channel->fd = std::move(fd);
    return true;
}

}  // namespace

bool EnsurePeerLink()
{
    std::lock_guard lock(gLinkMutex);
    if (gLink && gLink->running()) {
        // The runtime folder follows XDG_RUNTIME_DIR, as the registered names and the named
        // mutexes do: a process given another one moves there, or its peers, which look for it
        // there, would not find it.
        if (gLink->folder() == RuntimeFolder())
            return true;
        gLink->stop();
        if (!gLink->start()) {
            ReportWarning(QStringLiteral("window messaging between programs is unavailable"));
            return false;
        }
        gLink->publish();
        return true;
    }
    if (gLink)
        return false;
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

void FlushPublishedWindows()
{
    if (Link* l = link(); l && l->running())
        l->flushPublish();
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
    if (folder.isEmpty() || !CrossesProcesses(msg))
        return false;
    FlushPublishedWindows();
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
    if (folder.isEmpty() || !CrossesProcesses(msg))
        return false;
    FlushPublishedWindows();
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
    const auto deadline = timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + milliseconds(timeoutMs);
    const UniqueFd fd = connectTo(folder, ProcessOfHandle(hwnd), deadline);
    if (!fd.valid()
        || writeBefore(fd.get(), frame.constData(), static_cast<std::size_t>(frame.size()), deadline)
            != Written::Whole)
        return false;
    ::shutdown(fd.get(), SHUT_WR);

    // Wait for kAccepted and the answer, serving what is sent to this thread meanwhile.
    char reply[1 + 8];
    std::size_t got = 0;
    for (;;) {
        ServeHandedCalls();
        const int left = msUntil(deadline);
        if (left == 0)
            return false;
        pollfd p {fd.get(), POLLIN, 0};
        if (::poll(&p, 1, left < 0 ? 10 : std::min(left, 10)) <= 0)
            continue;
        const ssize_t n = ::recv(fd.get(), reply + got, sizeof reply - got, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0 || reply[0] != kAccepted)
            return false;  // refused, dropped by the peer, or the peer ended
        got += static_cast<std::size_t>(n);
        if (got == sizeof reply) {
            if (result)
                *result = get<std::int64_t>(reply + 1);
            return true;
        }
    }
}

}  // namespace win::detail
