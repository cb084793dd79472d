// What a receiver does with peers that misbehave: connections that send nothing, frames cut
// short or malformed, messages that must not cross between processes; and a process whose link
// could not start.

#include "platform/win/diagnostics.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/platform/win/raw_peer.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace win;
using zv::test::kRawPost;
using zv::test::kRawSend;
using zv::test::Peer;
using zv::test::pumpUntil;
using zv::test::RawConnection;
using zv::test::rawHeader;

namespace {

// A window of this process that records what reaches it.
struct GuardRecorder {
    std::vector<UINT> messages;
    // The bytes of each WM_COPYDATA, kept apart from messages, so received(WM_COPYDATA) is false
    // even after one came.
    std::vector<QByteArray> copied;
    HWND hwnd = 0;

    explicit GuardRecorder(const QString& cls)
    {
        hwnd = CreateWindow(cls, QStringLiteral("recorder"),
                            [this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
                                if (msg == WM_COPYDATA) {
                                    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
                                    // A deep copy, so the bytes can be compared after the sender's
                                    // buffer is gone.
                                    copied.emplace_back(static_cast<const char*>(cds->lpData), cds->cbData);
                                    // An arbitrary answer that the sending program prints, which
                                    // proves that the reply came from this procedure.
                                    return 77;
                                }
                                messages.push_back(msg);
                                return 0;
                            });
    }
    ~GuardRecorder() { DestroyWindow(hwnd); }
    bool received(UINT msg) const
    {
        return std::find(messages.begin(), messages.end(), msg) != messages.end();
    }
};

// Pumps events while the process runs, because the process may be waiting for a window of this one
// to answer. Returns false if it is still running at the limit.
bool runToEnd(QProcess& process)
{
    return pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000);
}

// The raw connections go to this process's own link and stay open in the vector until the test
// ends, so the sender has to get through while all 100 are held.
TEST(PeerGuards, IdleConnectionsOfOneProcessDoNotShutOutOthers)
{
    GuardRecorder recorder(QStringLiteral("TPatient"));
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(std::make_unique<RawConnection>(::getpid()));

    QProcess sender;
    sender.start(zv::test::programPath("zv-winpeer"),
                 {QStringLiteral("post"), QStringLiteral("TPatient"), QStringLiteral("ZvPeer-Hello"),
                  QStringLiteral("7")});
    ASSERT_TRUE(runToEnd(sender));
    EXPECT_EQ(sender.exitCode(), 0);
    const UINT hello = RegisterWindowMessage(QStringLiteral("ZvPeer-Hello"));
    // The sender may end before its post is dispatched here, so arrival is waited for separately.
    EXPECT_TRUE(pumpUntil([&] { return recorder.received(hello); }));
}

TEST(PeerGuards, ConnectionThatNeverSendsAHeaderIsClosed)
{
    GuardRecorder recorder(QStringLiteral("TWaiting"));
    RawConnection silent(::getpid());
    ASSERT_TRUE(silent.connected());
    RawConnection halfHeader(::getpid());
    // Only the first 20 bytes of a header: a peer that has begun to write must run out of time
    // just like one that stays silent.
    ASSERT_TRUE(halfHeader.write(rawHeader(kRawPost, recorder.hwnd, 0xC123).left(20)));
    EXPECT_TRUE(silent.waitClosed(15000));
    EXPECT_TRUE(halfHeader.waitClosed(15000));
}

// A way for a peer to stop in the middle of a message's data.
struct CutShort {
    const char* name;
    bool finishWriting;  // or leave the connection open, stalled
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CutShort& c, std::ostream* os)
{
    *os << c.name;
}

class CopyDataCutShort : public testing::TestWithParam<CutShort> {};

TEST_P(CopyDataCutShort, IsDroppedWhileOtherPeersAreServed)
{
    GuardRecorder recorder(QStringLiteral("TShortChanged"));
    RawConnection liar(::getpid());
    // The header announces 1000 bytes of data and 10 follow, so the receiver is left waiting for
    // 990.
    ASSERT_TRUE(liar.write(rawHeader(kRawSend, recorder.hwnd, WM_COPYDATA, 1000) + QByteArray(10, 'x')));
    // Finished, the stream ends and the receiver can see at once that the data is short. Stalled,
    // nothing more happens on the connection and only a time limit can end it.
    if (GetParam().finishWriting)
        liar.finishWriting();

    QProcess honest;
    honest.start(zv::test::programPath("zv-winpeer"),
                 {QStringLiteral("copydata"), QStringLiteral("TShortChanged"), QStringLiteral("300")});
    // Runs before the wait for the liar's closing, so in the stalled case the honest peer must be
    // answered while the other connection is still pending.
    ASSERT_TRUE(runToEnd(honest));
    EXPECT_EQ(honest.readAllStandardOutput().trimmed(), QByteArray("answer 77"));
    EXPECT_TRUE(liar.waitClosed(15000));
    // The predicate is never true, so this pumps for the whole time and gives a wrongly delivered
    // short message the chance to show up.
    pumpUntil([] { return false; }, 50);
    // Exactly one: the honest 300 bytes arrived and the 10 from the liar did not, not even padded
    // or in part.
    ASSERT_EQ(recorder.copied.size(), 1u);
    EXPECT_EQ(recorder.copied[0], QByteArray(300, 'Z'));
}

INSTANTIATE_TEST_SUITE_P(PeerGuards, CopyDataCutShort,
                         testing::Values(CutShort {"WriterFinished", true},
                                         CutShort {"WriterStalled", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct Crossing {
    const char* name;
    UINT msg;
    // Whether the receiver must deliver this number when it comes from another process.
    bool crosses;
};

void PrintTo(const Crossing& c, std::ostream* os)
{
    *os << c.name;
}

// Sent by a peer directly onto the wire, as a faulty or hostile program would.
class MessageFromAPeer : public testing::TestWithParam<Crossing> {};

TEST_P(MessageFromAPeer, ArrivesOnlyWhenItMayCrossProcesses)
{
    GuardRecorder recorder(QStringLiteral("TGuarded"));
    const UINT marker = RegisterWindowMessage(QStringLiteral("ZvPeer-Marker"));
    RawConnection peer(::getpid());
    // The lParam 0x1000 stands in for a pointer of the sender's, which would mean nothing in this
    // process.
    ASSERT_TRUE(peer.write(rawHeader(kRawPost, recorder.hwnd, GetParam().msg, 0, 0, 0x1000)));
    ASSERT_TRUE(peer.write(rawHeader(kRawPost, recorder.hwnd, marker)));
    // Posts of one connection arrive in order: once the marker is in, the first had its turn.
    ASSERT_TRUE(pumpUntil([&] { return recorder.received(marker); }));
    EXPECT_EQ(recorder.received(GetParam().msg), GetParam().crosses);
}

// The cases sit on the edges of what may cross: WM_USER + 10 and + 14 pass while + 1 and + 15 do
// not, and 0xC000 and 0xFFFF pass while 0x8FFF and 0x10000 do not. Among the system messages,
// WM_CLOSE and WM_QUIT pass, WM_TIMER and WM_DESTROY do not.
INSTANTIATE_TEST_SUITE_P(
    PeerGuards, MessageFromAPeer,
    testing::Values(Crossing {"WorkerResult", WM_USER + 250, false},
                    Crossing {"PrivateUser", WM_USER + 1, false}, Crossing {"Synchronize", 0x8FFF, false},
                    Crossing {"Timer", WM_TIMER, false}, Crossing {"Destroy", WM_DESTROY, false},
                    Crossing {"BeyondCdArt", WM_USER + 15, false},
                    Crossing {"AboveRegistered", 0x10000, false}, Crossing {"Close", WM_CLOSE, true},
                    Crossing {"Quit", WM_QUIT, true}, Crossing {"CdArtCommand", WM_USER + 10, true},
                    Crossing {"CdArtVolume", WM_USER + 14, true}, Crossing {"Registered", 0xC000, true},
                    Crossing {"LastRegistered", 0xFFFF, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PeerGuards, PrivateMessageIsNeitherPostedNorSentToAnotherProcess)
{
    Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("TPrivate"), QStringLiteral("private")));
    int object = 0;
    // An address is valid only in the process that made it, so a peer that got this message would
    // hold a pointer it must not follow. Here the sending side has to refuse, before the
    // receiver's own check comes into play.
    const auto pointer = reinterpret_cast<LPARAM>(&object);
    EXPECT_FALSE(PostMessage(peer.hwnd, WM_USER + 250, 24, pointer));
    EXPECT_FALSE(SendMessageTimeout(peer.hwnd, WM_USER + 250, 24, pointer, 5000, nullptr));
}

TEST(PeerGuards, RefusedSendIsAnsweredByClosing)
{
    GuardRecorder recorder(QStringLiteral("TRefusing"));
    RawConnection peer(::getpid());
    ASSERT_TRUE(peer.write(rawHeader(kRawSend, recorder.hwnd, WM_USER + 250, 0, 24, 0x1000)));
    peer.finishWriting();
    // A sender waits for an answer, so a refusal must not leave it hanging: the closed connection
    // is what tells it that none will come.
    EXPECT_TRUE(peer.waitClosed(15000));
    pumpUntil([] { return false; }, 50);
    EXPECT_FALSE(recorder.received(WM_USER + 250));
}

// Global because the sink is a plain function that receives nothing but the line, and atomic so
// that it may be called on any thread.
std::atomic<int> gWarningLines {0};

void countLine(const QString&)
{
    ++gWarningLines;
}

TEST(PeerGuards, FloodOfMalformedFramesLogsABoundedNumberOfLines)
{
    GuardRecorder recorder(QStringLiteral("TFloodedWithJunk"));
    SetWarningSink(&countLine);
    // Reset once the sink is in place, so only lines from the junk below are counted.
    gWarningLines = 0;
    constexpr int kJunk = 1000;
    for (int i = 0; i < kJunk; ++i) {
        RawConnection junk(::getpid());
        junk.write(QByteArray(48, '\xFF'));
        junk.finishWriting();
        // Waiting for each connection to close means that all 1000 frames have been dealt with
        // before the lines are counted.
        ASSERT_TRUE(junk.waitClosed(15000));
    }
    SetWarningSink(nullptr);
    // A burst per window and one summary line, over at most a few windows.
    EXPECT_LE(gWarningLines.load(), 3 * (RateLimitedWarnings::kBurst + 1));
}

TEST(PeerGuards, ProcessWhoseLinkCannotStartHoldsNoLock)
{
    // A runtime folder whose socket path does not fit a socket address.
    const QString runtime = zv::test::TempEnv::root() + QLatin1Char('/') + QString(100, QLatin1Char('r'));
    // The folder name alone has 100 letters and "/zorvane/proc-" adds 14, which is already more
    // than the 108 bytes that Linux allows for a socket path.
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Owner-only access, as the XDG rules demand of a runtime folder, so that its length is the
    // only thing wrong with it.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Peer peer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Only the child gets this folder, and it must be set before start; this process keeps its
    // own.
    peer.process.setProcessEnvironment(env);
    ASSERT_TRUE(peer.start(QStringLiteral("TUnlinked"), QStringLiteral("unlinked")));

    const QByteArray lockPath
        = QFile::encodeName(runtime + QStringLiteral("/zorvane/proc-%1.lock").arg(peer.process.processId()));
    // Opened without O_CREAT, so a valid descriptor also shows that the peer did create its lock
    // file.
    const UniqueFd lock(::open(lockPath.constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(lock.valid());
    // Held, the lock would tell every other program that a reachable peer lives there.
    EXPECT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
}

}  // namespace
