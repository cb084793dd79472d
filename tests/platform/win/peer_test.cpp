// Messaging between two real processes: this test process and zv-winpeer.

#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/window.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win;

namespace {

using zv::test::Peer;
using zv::test::pumpUntil;

// Its window goes with it, so a test that stops early never leaves a window whose procedure
// writes into an inbox that is gone.
struct Inbox {
    std::vector<UINT> messages;
    // Runs parallel to messages: entry i of both belongs to the same message. WM_COPYDATA goes
    // into neither.
    std::vector<LPARAM> lParams;
    QByteArray copied;
    HWND window = 0;
    Inbox() = default;
    // The window procedure keeps the address of this object, so a copy would not receive anything,
    // yet would destroy the same window a second time.
    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;
    ~Inbox() { DestroyWindow(window); }
    HWND create(const QString& cls, HWND parent = 0)
    {
        window = CreateWindow(
            cls, QStringLiteral("inbox"),
            [this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
                if (msg == WM_COPYDATA) {
                    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
                    // A deep copy, because the sender's data need not outlive the call. A later
                    // WM_COPYDATA replaces it.
                    copied = QByteArray(static_cast<const char*>(cds->lpData), cds->cbData);
                    // The peer program prints this answer, which is how the tests see that it
                    // travelled back.
                    return 77;
                }
                messages.push_back(msg);
                lParams.push_back(l);
                return 0;
            },
            parent);
        return window;
    }
};

// Runs zv-winpeer to its end and returns its exit code, or -1 if it did not finish, so that a hang
// cannot pass for the 0 that callers expect.
int runPeer(const QStringList& args)
{
    zv::test::ProgramRun peer(zv::test::programPath("zv-winpeer"), args);
    return peer.finished() ? peer.process().exitCode() : -1;
}

TEST(Peers, WindowsOfAnotherProcessCanBeReadAndEnumerated)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio")));
    EXPECT_EQ(GetClassName(peer.hwnd), QStringLiteral("TfZorvane"));
    EXPECT_EQ(GetWindowText(peer.hwnd), QStringLiteral("Zorvane - Studio"));
    EXPECT_TRUE(IsWindowVisible(peer.hwnd));
    EXPECT_FALSE(IsIconic(peer.hwnd));
    bool seen = false;
    EnumWindows(
        [&](HWND h, LPARAM) {
            // Collected with "or" and the enumeration goes on, so windows listed after the peer's
            // do not reset the result.
            seen |= h == peer.hwnd;
            return true;
        },
        0);
    EXPECT_TRUE(seen);
}

TEST(Peers, PostRoundTripAndRegisteredNumbersAgree)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TPeer"), QStringLiteral("peer")));
    Inbox inbox;
    const HWND mine = inbox.create(QStringLiteral("TMine"));
    // The wParam carries this window's handle, so the peer knows where to send its reply; 1234
    // comes back in lParam.
    ASSERT_TRUE(PostMessage(peer.hwnd, RegisterWindowMessage(QStringLiteral("ZvPeer-Echo")), mine, 1234));
    ASSERT_TRUE(pumpUntil([&] { return !inbox.messages.empty(); }));
    // The peer registered this name by itself, so the comparison holds only if both processes get
    // the same number for one name.
    EXPECT_EQ(inbox.messages[0], RegisterWindowMessage(QStringLiteral("ZvPeer-Echoed")));
    EXPECT_EQ(inbox.lParams[0], 1234);

    // The peer registers the name on its own and posts it to this process's window.
    inbox.messages.clear();
    EXPECT_EQ(runPeer({QStringLiteral("post"), QStringLiteral("TMine"), QStringLiteral("Zorvane-ShowTheater"),
                       QStringLiteral("0")}),
              0);
    ASSERT_TRUE(pumpUntil([&] { return !inbox.messages.empty(); }));
    EXPECT_EQ(inbox.messages[0], RegisterWindowMessage(QStringLiteral("Zorvane-ShowTheater")));
    DestroyWindow(mine);
}

// The runtime folder follows XDG_RUNTIME_DIR, as it changes for each test of one process: the
// link moves with it, so a peer that meets this process in the new folder finds its window, and
// the old folder keeps nothing of this process.
TEST(Peers, AProcessGivenAnotherRuntimeFolderServesThereAndLeavesTheOldOne)
{
    Inbox before;
    const HWND first = before.create(QStringLiteral("TBefore"));
    const QString oldFolder = RuntimeFolder();
    // Matches all files of this process in a runtime folder, both the socket and the lock.
    const QString ownFiles = QStringLiteral("proc-%1.*").arg(::getpid());
    // Makes the final check meaningful: the old folder has files of this process now, so finding
    // none later means they were removed.
    ASSERT_FALSE(QDir(oldFolder).entryList({ownFiles}, QDir::Files).isEmpty());

    zv::test::TempEnv::setUp();
    // Without a real change of folder the rest of the test would pass without showing anything.
    ASSERT_NE(RuntimeFolder(), oldFolder);
    Inbox inbox;
    const HWND mine = inbox.create(QStringLiteral("TMoved"));
    // The peer starts after the change and so looks in the new folder; exit code 0 means that it
    // found the window there.
    EXPECT_EQ(runPeer({QStringLiteral("post"), QStringLiteral("TMoved"),
                       QStringLiteral("Zorvane-ShowTheater"), QStringLiteral("0")}),
              0);
    ASSERT_TRUE(pumpUntil([&] { return !inbox.messages.empty(); }));
    EXPECT_EQ(inbox.messages[0], RegisterWindowMessage(QStringLiteral("Zorvane-ShowTheater")));
    EXPECT_EQ(QDir(oldFolder).entryList({ownFiles}, QDir::Files), QStringList());
    DestroyWindow(mine);
    DestroyWindow(first);
}

TEST(Peers, BroadcastReachesTopLevelWindowsOfEveryProcess)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TPeer"), QStringLiteral("peer")));
    Inbox one, two, child;
    const HWND a = one.create(QStringLiteral("TOne"));
    const HWND b = two.create(QStringLiteral("TTwo"));
    // A child of the first window: broadcasts go to top-level windows only, so this inbox has to
    // stay empty.
    child.create(QStringLiteral("TChild"), a);
    const UINT msg = RegisterWindowMessage(QStringLiteral("Zorvane-ShowStudio"));
    ASSERT_TRUE(PostMessage(HWND_BROADCAST, msg, 0, 0));
    ASSERT_TRUE(pumpUntil([&] { return one.messages.size() == 1 && two.messages.size() == 1; }));
    // The peer prints each message as "msg", number, wParam and lParam, so its own window got the
    // broadcast as well.
    EXPECT_TRUE(peer.waitForOutput(QByteArray("msg ") + QByteArray::number(msg) + " 0 0"));
    // Time for a stray message to reach the child; without it the check below could pass merely by
    // being early.
    pumpUntil([] { return false; }, 50);
    EXPECT_TRUE(child.messages.empty());
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Peers, CopyDataCarriesItsBytesWholeBothWays)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TPeer"), QStringLiteral("peer")));
    // Mostly zero bytes, so a transfer that stopped at the first zero, as with a C string, would
    // come out far too short.
    QByteArray record(15492, '\0');
    record[0] = 'Q';
    record[15491] = 'E';
    COPYDATASTRUCT cds;
    cds.cbData = static_cast<std::uint32_t>(record.size());
    cds.lpData = record.constData();
    LRESULT answer = 0;
    ASSERT_TRUE(SendMessageTimeout(peer.hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), 5000, &answer));
    // The peer answers with the number of bytes it received.
    EXPECT_EQ(answer, 15492);
    // The size and then the first byte as a number: 'Q' is 81.
    EXPECT_TRUE(peer.waitForOutput("copydata 15492 81"));

    Inbox inbox;
    const HWND mine = inbox.create(QStringLiteral("TReceiver"));
    zv::test::ProgramRun sender(
        zv::test::programPath("zv-winpeer"),
        {QStringLiteral("copydata"), QStringLiteral("TReceiver"), QStringLiteral("300")});
    // The sender ends only after the inbox has answered, so this process has to go on serving its
    // window during the wait.
    ASSERT_TRUE(sender.finished(10000));
    EXPECT_EQ(sender.process().exitCode(), 0);
    EXPECT_EQ(sender.output().trimmed(), QByteArray("answer 77"));
    EXPECT_EQ(inbox.copied, QByteArray(300, 'Z'));
    DestroyWindow(mine);
}

TEST(Peers, SendToAHungReceiverTimesOut)
{
    Inbox inbox;
    const HWND mine = inbox.create(QStringLiteral("THung"));
    zv::test::ProgramRun sender(zv::test::programPath("zv-winpeer"),
                                {QStringLiteral("copydata"), QStringLiteral("THung"), QStringLiteral("10")});
    // This thread neither runs its event loop nor serves: the receiver hangs.
    ASSERT_TRUE(sender.process().waitForFinished(20000));
    // The peer program reports an unanswered send with exit code 1, so it gave up by itself
    // instead of waiting for ever.
    EXPECT_EQ(sender.process().exitCode(), 1);
    // Lets whatever the sender left behind arrive while the inbox and its window still exist.
    pumpUntil([] { return false; }, 50);
    DestroyWindow(mine);
}

TEST(Peers, KilledPeerDisappearsAndCannotBeReached)
{
    auto peer = std::make_unique<Peer>();
    ASSERT_TRUE(peer->start(QStringLiteral("TDoomed"), QStringLiteral("doomed")));
    const HWND gone = peer->hwnd;
    ::kill(static_cast<pid_t>(peer->process.processId()), SIGKILL);
    // The kill only sends the signal. Waiting for the end makes sure that the checks below meet a
    // dead process and not one still going down.
    peer->process.waitForFinished(5000);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(PostMessage(gone, RegisterWindowMessage(QStringLiteral("ZvPeer-Echo")), 0, 0));
    bool seen = false;
    EnumWindows(
        [&](HWND h, LPARAM) {
            seen |= h == gone;
            return true;
        },
        0);
    EXPECT_FALSE(seen);
}

// A stopped peer is not waited for: the first post goes into a connection it has not taken
// yet, posts go on until its connection is full, and each one after that is dropped and
// reported as not sent. Once continued, the peer receives exactly the posts reported as sent,
// in order, and none of the dropped ones; a post after it has read them arrives again.
TEST(Peers, AStoppedPeerGetsExactlyThePostsReportedAsSent)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TStopped"), QStringLiteral("stopped")));
    const UINT counted = RegisterWindowMessage(QStringLiteral("ZvPeer-Counted"));
    const auto pid = static_cast<pid_t>(peer.process.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    siginfo_t info {};
    // kill returns before the peer has necessarily stopped, so this waits until the stop is
    // reported. WNOWAIT leaves the child's state to be collected again, so QProcess still learns
    // of its end.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);

    WPARAM sent = 0;
    int refused = 0;
    // The numbers sent run from 0 without gaps, since sent grows only on success. The cap ends the
    // loop if no post is ever refused, and the check for one refusal then fails.
    while (sent < 1000000 && refused == 0) {
        if (PostMessage(peer.hwnd, counted, sent, 0))
            ++sent;
        else
            ++refused;
    }
    ASSERT_GT(sent, 0u);
    ASSERT_EQ(refused, 1);
    constexpr WPARAM kDropped = 1000;
    int laterSent = 0;
    // Numbers start after the refused one, so each attempt stays recognisable. With 500 sent, 0 to
    // 499 were accepted, 500 was refused and 501 to 1500 are tried here.
    for (WPARAM i = 0; i < kDropped; ++i)
        laterSent += PostMessage(peer.hwnd, counted, sent + 1 + i, 0) ? 1 : 0;
    EXPECT_EQ(laterSent, 0);

    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    const QByteArray prefix = "msg " + QByteArray::number(counted) + ' ';
    // Waits for the last accepted number, so the connection has been read empty before the marker
    // is posted; otherwise the marker could be refused too.
    ASSERT_TRUE(peer.waitForOutput(prefix + QByteArray::number(sent - 1) + " 0\n"));
    // One past the last dropped number, 1501 in the same example, so it cannot be mistaken for any
    // of them.
    const WPARAM marker = sent + kDropped + 1;
    ASSERT_TRUE(PostMessage(peer.hwnd, counted, marker, 0));
    ASSERT_TRUE(peer.waitForOutput(prefix + QByteArray::number(marker) + " 0\n"));
    std::vector<WPARAM> arrived;
    // Keeps the wParam of each counted message in the order printed. Comparing whole lists finds a
    // lost, repeated, reordered or wrongly delivered post alike.
    for (const QByteArray& line : peer.output.split('\n')) {
        if (line.startsWith(prefix))
            arrived.push_back(line.mid(prefix.size()).split(' ').first().toULongLong());
    }
    std::vector<WPARAM> expected(sent);
    for (WPARAM i = 0; i < sent; ++i)
        expected[i] = i;
    expected.push_back(marker);
    EXPECT_EQ(arrived, expected);
}

// A program that posts and ends at once (the quit and terminate tools do) may be gone before
// the receiver, busy or just starting, takes its connection: the post is still delivered.
TEST(Peers, APostFromAProgramThatEndedBeforeThePeerTookItArrives)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TLate"), QStringLiteral("late")));
    const auto pid = static_cast<pid_t>(peer.process.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    siginfo_t info {};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);
    // The posting program runs and ends entirely while the peer is stopped, so its post must
    // outlast it.
    const int posted = runPeer({QStringLiteral("post"), QStringLiteral("TLate"),
                                QStringLiteral("Zorvane-ShowTheater"), QStringLiteral("3")});
    // Continued before the result is checked, so a failed check does not leave the peer stopped.
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_EQ(posted, 0);
    const UINT msg = RegisterWindowMessage(QStringLiteral("Zorvane-ShowTheater"));
    EXPECT_TRUE(peer.waitForOutput("msg " + QByteArray::number(msg) + " 3 0\n"));
}

TEST(Peers, MalformedMessageIsDroppedAndThePeerKeepsServing)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TSturdy"), QStringLiteral("sturdy")));
    const QByteArray path
        = (RuntimeFolder() + QStringLiteral("/proc-%1.sock").arg(peer.process.processId())).toLocal8Bit();
    // Three kinds of junk: fewer bytes than a header, a header-sized block of nonsense, and far
    // more than a header.
    for (const QByteArray& junk : {QByteArray("short"), QByteArray(48, '\xFF'), QByteArray(100000, 'x')}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // The peer may close while bytes are still being written, so the result does not matter,
        // and MSG_NOSIGNAL keeps a broken connection from ending the test with SIGPIPE.
        [[maybe_unused]] auto n
            = ::send(fd, junk.constData(), static_cast<std::size_t>(junk.size()), MSG_NOSIGNAL);
        ::close(fd);
    }
    Inbox inbox;
    const HWND mine = inbox.create(QStringLiteral("TAfter"));
    ASSERT_TRUE(PostMessage(peer.hwnd, RegisterWindowMessage(QStringLiteral("ZvPeer-Echo")), mine, 5));
    // The echo needs the peer to read a post and send one back, so it shows that both directions
    // still work after the junk.
    EXPECT_TRUE(pumpUntil([&] { return !inbox.messages.empty(); }));
    DestroyWindow(mine);
}

}  // namespace
